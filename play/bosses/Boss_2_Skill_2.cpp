/*
 * Runs one routine per activation: OnEnable starts it at the first part, and it ends by switching
 * its own object off.
 */
#include "play/bosses/Boss_2_Skill_2.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "play/bosses/ABBoss.h"
#include "play/camera/CameraFollowPlayer.h"

namespace game {

void Boss_2_Skill_2::Fields(FieldSet& f) {
  f("index", index);
  f("timeLoop", timeLoop);
  f("skills", skills);
}

void Boss_2_Skill_2::OnLoaded(LoadContext& ctx) {
  if (timeLoop < 0) ctx.Error("timeLoop", "must not be negative");
  for (const auto& part : skills)
    if (!part) ctx.Error("skills", "names a part that is no object");
}

void Boss_2_Skill_2::OnEnable() {
  // A full run leaves index at skills.size(); without this reset a reused object would show no
  // part and hide at once.
  index = 0;
  StartRoutine(UpdateSkill());
}

void Boss_2_Skill_2::OnDisable() { StopAllRoutines(); }

Routine Boss_2_Skill_2::UpdateSkill() {
  while (index < static_cast<int>(skills.size())) {
    if (GameObject* part = skills[static_cast<size_t>(index)].get()) part->SetActive(true);
    if (CameraFollowPlayer* camera = CameraFollowPlayer::Instance())
      camera->strengthShakeCameraCurrent = ABBoss::kShake;
    index += 1;
    // With three parts and timeLoop 0.5, the parts show at 0, 0.5 and 1 second, and all hide at
    // 1.5.
    co_await WaitSeconds(timeLoop);
  }
  for (const auto& part : skills)
    if (part) part->SetActive(false);
  gameObject()->SetActive(false);
}

}  // namespace game
