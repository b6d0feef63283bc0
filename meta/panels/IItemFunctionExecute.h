#pragma once
// The effect of a used consumable, on an effect template: acts on the player
// once, then goes.
namespace game {

class IItemFunctionExecute {
 public:
  virtual ~IItemFunctionExecute() = default;
  virtual void Execute() = 0;
};

}  // namespace game
