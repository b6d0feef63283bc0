#pragma once
// What a shop cell does after its item was bought.
namespace game {

class IBought {
 public:
  virtual ~IBought() = default;
  virtual void ExecuteUIItem() = 0;
};

}  // namespace game
