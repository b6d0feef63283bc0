#pragma once
// What the healing pets share: every `timeRecover` game seconds the pet
// plays its skill clip, and `timeGet` seconds into it the hero gets back
// `rate` of its maximum health or mana, with the pet's sound. Unequipping
// stops both waits.
#include <string>

#include "core/foundation/TypeResourcesItem.h"
#include "core/services/AudioEdit.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Behaviour.h"
#include "play/pets/IPet.h"

namespace game {
using namespace engine;

class PetRecovery : public Behaviour, public IPet {
 public:
  Ref<AudioEdit> m_Edit;  // entry 0: the credit's sound
  Ref<Animator> animator;
  std::string nameAnimatorSkill = "Skill";

  void OnLoaded(LoadContext& ctx) override;
  void Start() override;
  void Execute() override;
  void Remove() override;

 protected:
  explicit PetRecovery(TypeResourcesItem item) : item_(item) {}
  float timeRecover_ = 0;  // seconds between passes
  float timeGet_ = 0;      // seconds from the clip to the credit
  float rate_ = 0;         // share of the maximum credited

 private:
  Routine Recover();
  Routine Get();
  TypeResourcesItem item_;
};

}  // namespace game
