#pragma once
// An inventory cell that follows the inventory: re-reads what the slot holds.
namespace game {

class IUIExecuteUse {
 public:
  virtual ~IUIExecuteUse() = default;
  virtual void ActiveItem() = 0;
};

}  // namespace game
