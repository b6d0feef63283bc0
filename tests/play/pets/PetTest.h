#pragma once
// _Sample with a planted pet: the slot's resources name it, so the scene's
// start equips it through the player hub, as a returning player finds it.
#include <string>

#include "core/save/UIResourcesData.h"
#include "play/pets/PetManager.h"
#include "play/pets/PetMove.h"
#include "tests/play/PlayTest.h"

namespace game::test {

class PetTest : public PlayTest {
 protected:
  // Starts _Sample with `pet` saved as equipped, the spikes out of the way.
  void StartWith(TypeResourcesItemData pet, float hp = 100, float mana = 100) {
    UIResourcesData planted;
    planted.typeResourcesItemDataPet = pet;
    planted.hp = hp;
    planted.mana = mana;
    planted.start = false;  // a returning player: the first-play guide is behind them
    PlantRecord(TypeResourcesKey::Key_Resources, planted);
    StartSample();
    TakeAwaySpikes();
  }
  static PetManager& Pets() { return *PetManager::Instance(); }
  static GameObject& Pet(const std::string& name) {
    return *Pets().transform()->Find(name)->gameObject();
  }
  template <typename T>
  static T& Power(const std::string& name) {
    return *Pet(name).GetComponent<T>();
  }
  static PetMove& Move(const std::string& name) { return Power<PetMove>(name); }
  // One frame of exactly one physics step.
  void StepFixed(int steps = 1) { Step(steps, engine::Time::fixedDeltaTime); }
};

}  // namespace game::test
