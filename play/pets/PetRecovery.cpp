/*
 * Runs one endless routine while the pet is equipped, which starts a separate short routine for
 * each credit.
 */
#include "play/pets/PetRecovery.h"

#include "engine/data/TypeRegistry.h"
#include "play/pets/PetPlayer.h"

namespace game {

void PetRecovery::OnLoaded(LoadContext& ctx) {
  // Pet_4 and Pet_5 load the same fields under different keys, so the error names the key of the
  // pet's own data.
  if (timeRecover_ <= 0) ctx.Error(item_ == TypeResourcesItem::HP ? "timeRecoverHP" : "timeRecoverMana",
                                   "must be more than 0 s, or the pet credits every frame");
  if (timeGet_ < 0) ctx.Error(item_ == TypeResourcesItem::HP ? "timeGetHP" : "timeGetMana", "must not be negative");
  if (!animator) ctx.Error("animator", "names no Animator, so the skill clip never plays");
}

void PetRecovery::Start() {
  if (!m_Edit) m_Edit = GetComponent<AudioEdit>();
}

void PetRecovery::Execute() {
  // A routine cannot start on a hidden object, and the pet is shown only after this.
  gameObject()->SetActive(true);
  StartRoutine(Recover());
}

// This also ends a Get still waiting, so a clip already playing brings no credit.
void PetRecovery::Remove() { StopAllRoutines(); }

Routine PetRecovery::Recover() {
  while (true) {
    co_await WaitSeconds(timeRecover_);
    if (Animator* a = animator.get()) a->SetTrigger(nameAnimatorSkill);
    // Not awaited, so the delay before the credit does not lengthen the period: with 10 s and 0.5
    // s, clips play at 10 and 20 s and credits come at 10.5 and 20.5 s.
    StartRoutine(Get());
  }
}

Routine PetRecovery::Get() {
  co_await WaitSeconds(timeGet_);
  if (!m_Edit) m_Edit = GetComponent<AudioEdit>();
  if (AudioEdit* bank = m_Edit.get()) bank->PlayAudio(0, true);
  if (PlayerController* hub = PetPlayer(*this, "the credit")) hub->GetItem(item_, 0, rate_);
}

}  // namespace game
