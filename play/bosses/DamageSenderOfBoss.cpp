/*
 * Keeps a boss's health and passes each change on to the boss, its bar, the camera and the
 * effects. Start fills hpCurrent from bossInfor; from then on GetDamage lowers it and calls either
 * ShowHurt or, once, the death animation on the boss. Setting deathRun_ makes that end final.
 */
#include "play/bosses/DamageSenderOfBoss.h"

#include <cmath>

#include <fmt/format.h>

#include "core/foundation/TyResourcesEffect.h"
#include "core/services/EffectManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "play/bosses/ABBoss.h"
#include "play/camera/CameraFollowPlayer.h"

namespace game {

void DamageSenderOfBoss::Fields(FieldSet& f) {
  f("hpCurrent", hpCurrent);
  f("aBBoss", aBBoss);
  f("bossInfor", bossInfor);
  f("sliderHP", sliderHP);
}

void DamageSenderOfBoss::OnLoaded(LoadContext& ctx) {
  if (!aBBoss) ctx.Error("aBBoss", "names no boss, so its death could never run");
  if (!bossInfor)
    ctx.Error("bossInfor", "names no statistics, so the boss has no health");
  else if (bossInfor->heath <= 0)
    ctx.Error("bossInfor", fmt::format("'{}' gives heath {}; a boss needs more than 0", bossInfor->assetName,
                                       bossInfor->heath));
}

void DamageSenderOfBoss::Start() {
  if (bossInfor) hpCurrent = bossInfor->Heath();
  if (Slider* bar = sliderHP.get()) bar->gameObject()->SetActive(true);
  ShowBar();
}

float DamageSenderOfBoss::HealthAfter(float hp, float damage) {
  // Halves go to the even neighbour: 10 - 8.5 leaves 2, 10 - 9.5 leaves 0.
  return std::nearbyint(hp - damage);
}

void DamageSenderOfBoss::GetDamage(float damage, bool, Vector3) {
  if (deathRun_) return;
  // A hit of 0.4 on 10 rounds back to 10: it costs no health but still brings the shake, the hurt
  // frame and the effect.
  hpCurrent = HealthAfter(hpCurrent, damage);
  if (CameraFollowPlayer* camera = CameraFollowPlayer::Instance()) camera->strengthShakeCameraCurrent = kHitShake;
  ABBoss* boss = aBBoss.get();
  if (hpCurrent <= 0) {
    // A hit of 5 at 3 health gives -2; raising it to 0 here lets ShowBar set an empty bar.
    hpCurrent = 0;
    deathRun_ = true;
    if (boss) {
      boss->EndHurt();
      boss->ActiveAnimationBossDeath();
    }
  } else if (boss) {
    boss->ShowHurt();
  }
  ShowBar();
  if (EffectManager* effects = EffectManager::Instance())
    effects->SpawnParticle(TyResourcesEffect::Hit, transform()->position() + Vector3{0, Position(), 0}, 1);
}

// The height above this object at which GetDamage places the hit effect, 0 without a boss.
float DamageSenderOfBoss::Position() {
  const ABBoss* boss = aBBoss.get();
  return boss ? boss->distanceDamage : 0;
}

void DamageSenderOfBoss::DisableSlider() {
  if (Slider* bar = sliderHP.get()) bar->gameObject()->SetActive(false);
}

void DamageSenderOfBoss::ShowBar() {
  Slider* bar = sliderHP.get();
  // The check on heath keeps the division from running with a maximum of 0.
  if (bar && bossInfor && bossInfor->heath > 0) bar->SetValue(hpCurrent / bossInfor->heath);
}

}  // namespace game
