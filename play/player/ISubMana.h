#pragma once
// What a cast skill costs. The hero asks the template in the cast slot
// itself, before any object is made from it.
namespace game {

class ISubMana {
 public:
  virtual ~ISubMana() = default;
  // The mana one cast of this skill takes.
  virtual float SubMana() = 0;
};

}  // namespace game
