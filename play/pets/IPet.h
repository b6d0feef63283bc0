#pragma once
// The power of a pet: started when the pet is equipped, undone when it is
// unequipped. Every pet template carries exactly one component with it.
namespace game {

class IPet {
 public:
  virtual ~IPet() = default;
  virtual void Execute() = 0;  // the pet is being equipped: start its power
  virtual void Remove() = 0;   // the pet is being unequipped: undo it
};

}  // namespace game
