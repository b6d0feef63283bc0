/*
 * Decides what a hit does to the hero: absorbed, ignored, hurtful or deadly. GetDamage asks the
 * hub's hook, then the allowReceiveDamage gate, then takes health and goes on to Die or Hurt. Hurt
 * starts the red blink, whose end reopens the gate and switches the colliders again, and, if there
 * is a knock-back, a separate stun timer, whose end returns control. Die starts neither, so the
 * gate stays closed while FixedUpdate holds the body.
 */
#include "play/player/DamageReceiverOfPlayer.h"

#include "core/services/ResourcesUIManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tween.h"
#include "play/camera/CameraFollowPlayer.h"
#include "play/input/InputManager.h"
#include "play/player/ADSDie.h"
#include "play/player/PlayerAnimation.h"
#include "play/player/PlayerAudio.h"
#include "play/player/PlayerController.h"
#include "play/player/PlayerInfor.h"

namespace game {
namespace {

// The animator's mark of a death: no state is left once it is set.
constexpr const char* kDeathParameter = "death";

}  // namespace

void DamageReceiverOfPlayer::Fields(FieldSet& f) {
  f("allowReceiveDamage", allowReceiveDamage);
  f("death", death);
  f("immuneDamage", immuneDamage);
  f("playerController", playerController);
  f("collider2D_1", collider2D_1);
  f("collider2D_2", collider2D_2);
  f("spriteRendererPlayer", spriteRendererPlayer);
  f("nChangeColor", nChangeColor);
  f("timeChangeColor", timeChangeColor);
  f("timeDisable", timeDisable);
  f("velocityGetDamage", velocityGetDamage);
  f("strengthShake", strengthShake);
}

void DamageReceiverOfPlayer::OnLoaded(LoadContext& ctx) {
  if (!playerController) ctx.Error("playerController", "names no player hub");
  if (!collider2D_1 || !collider2D_2) ctx.Error("collider2D_1", "the collider pair needs two colliders");
  if (!spriteRendererPlayer) ctx.Error("spriteRendererPlayer", "names no SpriteRenderer");
  if (nChangeColor < 0) ctx.Error("nChangeColor", "must not be negative");
}

void DamageReceiverOfPlayer::FixedUpdate() {
  // The death hold, before each physics step until the scene ends.
  if (death) playerController->ResetVelocityAndForce();
}

void DamageReceiverOfPlayer::GetDamage(float damage, bool direction, Vector3 position) {
  PlayerController& hub = *playerController;
  if (hub.checkAllowGetDamage.InvokeUntilTrue(damage)) {
    // Absorbed: the pair switches once, two seconds after the last absorbed hit.
    StopRoutine(absorbSwitch_);
    absorbSwitch_ = StartRoutine(SwitchAfterAbsorb());
    return;
  }
  // The hook comes before this gate, so it is asked about hits during the blink as well.
  if (!allowReceiveDamage) return;
  allowReceiveDamage = false;
  PlayerInfor& infor = *hub.playerInfor;
  // With immuneDamage at 0.25 a hit of 20 costs 15 health; at 0 it costs the full 20.
  infor.SubHP((1 - immuneDamage) * damage);
  if (ResourcesUIManager* counters = ResourcesUIManager::Instance())
    counters->UpDateResourcesItem(TypeResourcesItem::HP, 0, infor.health / infor.healthMax);
  if (infor.health <= 0) Die();
  else Hurt(direction, position);
}

void DamageReceiverOfPlayer::Die() {
  PlayerController& hub = *playerController;
  hub.ResetDataPlayer();
  // A stun still pending would give control back and end the death clip.
  StopStun();
  hub.SetEnabled(false);
  death = true;
  hub.ResetVelocityAndForce();
  if (PlayerAudio* audio = hub.playerAudio.get()) audio->PlayAudio(TypeResourcesAudio::Death);
  PlayerAnimation& anim = *hub.playerAnimation;
  anim.SetAnimator(PlayerAnimation::kSkill, kSkillDeath);
  if (anim.animator) anim.animator->SetBool(kDeathParameter, true);
  if (ADSDie* panel = ADSDie::Instance()) panel->ActivePanel(true);
}

void DamageReceiverOfPlayer::Hurt(bool direction, Vector3 position) {
  PlayerController& hub = *playerController;
  InputManager* input = InputManager::Instance();
  // No knock-back with control off, nor while a skill is aimed, so the aim is not broken.
  if (hub.enabled() && !(input && input->Drag())) GetForces(direction, position);
  if (CameraFollowPlayer* camera = CameraFollowPlayer::Instance()) camera->GetShakeCamera(strengthShake);
  if (PlayerAudio* audio = hub.playerAudio.get()) audio->PlayAudio(TypeResourcesAudio::Hurt);
  SwitchColliders();
  hub.SaveDataInfor();
  // With 6 passes of 0.1 s the gate stays closed for about 0.6 s, whatever the length of the stun.
  Tween::ColorTo(spriteRendererPlayer.get(), Color{1, 0, 0, 1}, timeChangeColor)
      .SetLoops(nChangeColor, LoopType::Yoyo)
      .OnComplete(this, [this] { EndGetDamage(); });
}

void DamageReceiverOfPlayer::GetForces(bool changeDirection, Vector3 position) {
  PlayerController& hub = *playerController;
  hub.SetEnabled(false);
  hub.playerAnimation->SetAnimator(PlayerAnimation::kSkill, kSkillHurt);
  // A new knock-back replaces the stun of the last one.
  StopRoutine(stun_);
  stun_ = StartRoutine(Stun());
  hub.ResetFreeze();
  hub.ResetVelocityAndForce();
  Transform& self = *transform();
  if (changeDirection) self.SetLocalScale({position.x > self.position().x ? 1.0f : -1.0f, 1, 1});
  // After a turn the hero faces the source, so a negative velocityGetDamage.x pushes it away: with
  // x at -5, a source on the right gives scale 1 and force -5, to the left; a source on the left
  // gives scale -1 and force 5. Without changeDirection the present facing decides.
  hub.AddForce({velocityGetDamage.x * self.localScale().x, velocityGetDamage.y});
}

// Undoes GetForces: the hurt pose and what is left of the push are cleared before control returns,
// so the hero does not slide on into its first controlled moment.
Routine DamageReceiverOfPlayer::Stun() {
  co_await WaitSeconds(timeDisable);
  PlayerController& hub = *playerController;
  hub.playerAnimation->SetAnimator(PlayerAnimation::kSkill, 0);
  hub.ResetVelocityAndForce();
  hub.SetEnabled(true);
  hub.playerAnimation->ActiveAnimator(true);
}

// Leaves the hurt pose alone, unlike StopEnablePlayerController, since Die sets the death pose
// afterwards.
void DamageReceiverOfPlayer::StopStun() {
  if (stun_.IsRunning()) StopRoutine(stun_);
}

void DamageReceiverOfPlayer::StopEnablePlayerController() {
  if (!stun_.IsRunning()) return;
  StopRoutine(stun_);
  PlayerAnimation& anim = *playerController->playerAnimation;
  // Only the hurt pose is cleared; a pose that something else has set in the meantime is kept.
  if (anim.GetParameterAnimator(PlayerAnimation::kSkill) == kSkillHurt) anim.SetAnimator(PlayerAnimation::kSkill, 0);
}

void DamageReceiverOfPlayer::EndGetDamage() {
  allowReceiveDamage = true;
  SwitchColliders();
}

void DamageReceiverOfPlayer::SwitchColliders() {
  if (!collider2D_1 || !collider2D_2) return;
  // Both new states come from the first collider alone, so exactly one is enabled afterwards, and
  // a second call brings the first choice back.
  bool first = collider2D_1->enabled();
  collider2D_1->SetEnabled(!first);
  collider2D_2->SetEnabled(first);
}

Routine DamageReceiverOfPlayer::SwitchAfterAbsorb() {
  co_await WaitSeconds(kAbsorbSwitchSeconds);
  SwitchColliders();
}

void DamageReceiverOfPlayer::NotGetDamage() {
  allowReceiveDamage = false;
  // This stops every tween, not just the blink. The blink may halt anywhere between white and red,
  // so the colour is set by hand below.
  Tween::StopAll();
  if (spriteRendererPlayer) spriteRendererPlayer->color = Color{1, 1, 1, 1};
}

}  // namespace game
