#pragma once
// The attacking companion's gun: its attack clip calls SpawnSkill, which
// makes a new projectile at the muzzle, turned by the pet's aim whether or
// not the pet itself turns, under the skill pool's object.
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace game {
using namespace engine;

class Pet_6;

class SkillPet : public Behaviour {
 public:
  Ref<Pet_6> pet_6;               // on the same object, taken at start
  Ref<GameObject> positionAttack;  // the muzzle point
  Ref<GameObject> skill;           // the projectile's template

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;
  // Clip event.
  void SpawnSkill();
};

}  // namespace game
