/*
 * Carries what the arena bosses share: start-up from the statistics, movement toward the player,
 * contact damage, the hurt flash, the intro fade and the death sequence. Start comes before the
 * moves, since it sets the player they follow. An action is kept in para and shown through the
 * animator's "Para", which a request drops to 0 and a timed routine later sets from para. The hurt
 * flash runs on hurtTime_ and swaps only the sprite, keeping the covered frame in underneath_.
 */
#include "play/bosses/ABBoss.h"

#include <cmath>

#include <fmt/format.h>

#include "core/foundation/TyResourcesEffect.h"
#include "core/foundation/TypeResourcesTag.h"
#include "core/services/AudioEdit.h"
#include "core/services/AudioManager.h"
#include "core/services/GameManager.h"
#include "core/services/IPlayerHub.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "play/bosses/DamageSenderOfBoss.h"
#include "play/camera/CameraFollowPlayer.h"
#include "play/combat/IDamageReceiver.h"
#include "play/combat/SkillManager.h"
#include "play/items/IDuty.h"
#include "play/items/ItemReward.h"
#include "play/world/Gate.h"

namespace game {

void ABBoss::Fields(FieldSet& f) {
  f("allowMove", allowMove);
  f("gate", gate);
  f("damageSenderOfBoss", damageSenderOfBoss);
  f("audioEdit", audioEdit);
  f("damage", damage);
  f("rigidbody2d", rigidbody2d);
  f("animator", animator);
  f("distanceDamage", distanceDamage);
  f("para", para);
  f("speedMove", speedMove);
  f("player", player);
}

void ABBoss::OnLoaded(LoadContext& ctx) {
  if (!damageSenderOfBoss) {
    ctx.Error("damageSenderOfBoss", "names no health holder, so the boss can never be hurt");
    return;
  }
  const BossInfor* infor = damageSenderOfBoss->bossInfor.get();
  // Start asks the statistics for one damage per entry of the damage list, so a list of 3 against
  // 2 statistics is reported here, while spare statistics are accepted.
  if (infor && infor->damages.size() < damage.size())
    ctx.Error("damage", fmt::format("has {} contact kinds but the statistics '{}' give only {} damages",
                                    damage.size(), infor->assetName, infor->damages.size()));
  if (!rigidbody2d) ctx.Error("rigidbody2d", "names no body, so the boss cannot move");
}

void ABBoss::Start() {
  // The holder's statistics were checked at load; a holder without them reports itself.
  const BossInfor* infor = damageSenderOfBoss ? damageSenderOfBoss->bossInfor.get() : nullptr;
  if (infor) {
    speedMove = infor->Speed();
    // The size loaded from data decides how many contact kinds exist; only the values are
    // replaced. Without statistics the loaded speed and damages stay.
    for (std::size_t i = 0; i < damage.size(); ++i) damage[i] = infor->GetDamage(static_cast<int>(i));
  }
  GameManager* flow = flow_.Get(*this, "taking the player");
  player = flow ? flow->player.get() : nullptr;
  animator = GetComponent<Animator>();
}

void ABBoss::OnDisable() {
  StopAllRoutines();
  EndHurt();
}

void ABBoss::SetGate(Gate* g) { gate = g; }

void ABBoss::Shake() {
  if (CameraFollowPlayer* camera = CameraFollowPlayer::Instance()) camera->strengthShakeCameraCurrent = kShake;
}

// A missing gate or component skips only its own steps, so the loot and the mission report still
// go through without a gate. The holder is disabled and the body stopped before the exit opens.
void ABBoss::ActiveAnimationBossDeath() {
  Gate* arena = gate.get();
  if (!arena)
    Log::Error("{} on '{}': no gate wrote itself into this boss; its death skips the gate's sound and exit",
               TypeName(), name());
  if (IDuty* duty = GetComponent<IDuty>()) duty->Execute();
  if (arena) arena->SpawnAudioEnemyDeath();
  if (AudioManager* sound = AudioManager::Instance()) sound->StopAudioBackground();
  if (ItemReward* loot = GetComponent<ItemReward>()) loot->GetItem(transform()->position());
  if (DamageSenderOfBoss* holder = damageSenderOfBoss.get()) holder->SetEnabled(false);
  if (Rigidbody2D* body = rigidbody2d.get()) body->SetVelocity({0, 0});
  if (arena) arena->ExistDoor();
}

// ---- the hurt display ----

const AnimationClip* ABBoss::HurtClip() const {
  // A clip without frames counts as no clip, which lets LateUpdate index the frames without a
  // further check.
  const Animator* a = animator.get();
  const AnimatorController* c = a ? a->controller() : nullptr;
  const AnimationClip* hurt = c ? c->ClipNamed(kHurtClip) : nullptr;
  return hurt && !hurt->frames.empty() ? hurt : nullptr;
}

bool ABBoss::IsHurtFrame(const Sprite* sprite) const {
  const AnimationClip* hurt = HurtClip();
  if (!hurt) return false;
  for (const SpriteFrame& frame : hurt->frames)
    if (frame.sprite.get() == sprite) return true;
  return false;
}

void ABBoss::ShowHurt() {
  if (!HurtClip() || hurtShowing()) return;
  if (auto* sprite = GetComponent<SpriteRenderer>()) underneath_ = sprite->sprite;
  hurtTime_ = 0;
}

void ABBoss::EndHurt() {
  if (!hurtShowing()) return;
  hurtTime_ = -1;
  if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->sprite = underneath_;
}

// After the animation phase: a frame the animator changed to since is the one to come back to.
void ABBoss::LateUpdate() {
  if (!hurtShowing()) return;
  const AnimationClip* hurt = HurtClip();
  auto* sprite = GetComponent<SpriteRenderer>();
  // Must come before the hurt frame is drawn below. A sprite from outside the hurt clip was set by
  // something else since the last step, so it becomes the one to restore; a hurt frame is this
  // method's own drawing and is not saved.
  if (sprite && !IsHurtFrame(sprite->sprite.get())) underneath_ = sprite->sprite;
  if (!hurt || !sprite || hurtTime_ >= hurt->length - kHurtEpsilon) {
    EndHurt();
    return;
  }
  // Drawn before the time advances, so the flash begins with the frame at time 0.
  sprite->sprite = hurt->frames[static_cast<size_t>(hurt->FrameAt(hurtTime_))].sprite;
  hurtTime_ += Time::deltaTime;
}

// ---- the "Para" protocol ----

void ABBoss::RequestPara(int n, float delay) {
  if (n == para) return;
  para = n;
  SetParaParameter(0);
  QueueParaWrite(delay);
}

void ABBoss::SetParaNow(int n) {
  para = n;
  SetParaParameter(n);
}

void ABBoss::SetParaParameter(int value) {
  if (Animator* a = animator.get()) a->SetInteger(kPara, value);
}

void ABBoss::QueueParaWrite(float delay) { StartRoutine(SetAnimation(delay)); }

void ABBoss::TurnAndRequestPara(int n, float delay) {
  if (n == para) return;
  FacePlayer();
  RequestPara(n, delay);
}

// Earlier writes are never cancelled by a later request: each writes what
// `para` holds when it expires.
Routine ABBoss::SetAnimation(float delay) {
  // With RequestPara(1, 0.5) and, 0.2 seconds later, RequestPara(2, 0.5), the first write expires
  // at 0.5 and already sends 2; the second sends 2 again at 0.7. Action 2 thus goes out 0.3
  // seconds after its request.
  co_await WaitSeconds(delay);
  SetParaParameter(para);
}

// ---- shared moves ----

void ABBoss::FacePlayer() {
  const Transform* target = player ? player->transform() : nullptr;
  if (!target) return;
  const float x = target->position().x < transform()->position().x ? -1.0f : 1.0f;
  transform()->SetLocalScale({x, 1, 1});
}

void ABBoss::MoveTowardPlayer(float floorY, float speed) {
  Rigidbody2D* body = rigidbody2d.get();
  const Transform* target = player ? player->transform() : nullptr;
  if (!body || !target) return;
  const Vector3 at = transform()->position();
  const Vector3 d = Vector3{target->position().x, floorY, 0} - at;
  const float length = d.Magnitude();
  // Keeps the division below away from a zero length. Beyond it, an offset of (3, 4, 0) at speed
  // 10 has length 5 and gives the velocity (6, 8).
  if (length <= kStill) {
    body->SetVelocity({0, 0});
    return;
  }
  body->SetVelocity({d.x / length * speed, d.y / length * speed});
}

float ABBoss::ContactDamage(int nSkill, bool super) const {
  // Skill 1 reads entry 0, skill 2 entry 1 and any other number entry 2; an entry the list lacks
  // gives 0. A damage of 20 becomes 30 in super mode.
  const std::size_t kind = nSkill == 1 ? 0 : nSkill == 2 ? 1 : 2;
  const float amount = kind < damage.size() ? damage[kind] : 0;
  return super ? amount * kSuperFactor : amount;
}

void ABBoss::PlaceOnFloor(float floorY) {
  const Vector3 at = transform()->position();
  transform()->SetPosition({at.x, floorY, 0});
}

void ABBoss::SendContactDamage(Collider2D& other, float amount) {
  if (!other.CompareTag(ToString(TypeResourcesTag::Player))) return;
  if (auto* receiver = other.gameObject()->GetComponent<IDamageReceiver>())
    receiver->GetDamage(amount, true, transform()->position());
}

void ABBoss::GivePlayerControl() {
  GameManager* flow = flow_.Get(*this, "giving the player control back");
  GameObject* hero = flow ? flow->player.get() : nullptr;
  if (IPlayerHub* hub = hero ? hero->GetComponent<IPlayerHub>() : nullptr) hub->ActivePlayer(true, false);
}

void ABBoss::MoveAlongFloorTowardPlayer(float speed) {
  Rigidbody2D* body = rigidbody2d.get();
  const Transform* target = player ? player->transform() : nullptr;
  if (!body || !target) return;
  const float dx = target->position().x - transform()->position().x;
  // copysign takes only the size of speed and the sign of dx: speed 3 with dx at -0.5 gives -3.
  body->SetVelocity({std::fabs(dx) <= kStill ? 0 : std::copysign(speed, dx), 0});
}

void ABBoss::SpawnSkillObject(int index, Vector3 position) {
  SpawnSkillObject(index, position, transform()->localScale());
}

void ABBoss::SpawnSkillObject(int index, Vector3 position, Vector3 scale) {
  if (SkillManager* pool = SkillManager::Instance())
    pool->SpawnGameObject(index, position, Quaternion::identity(), scale);
  else
    Log::Error("{} on '{}': no skill pool in this scene; skill object {} not spawned", TypeName(), name(), index);
}

void ABBoss::PlaySound(int index) {
  if (AudioEdit* bank = audioEdit.get()) bank->PlayAudio(index, true);
}

// ---- intro and death ----

Routine ABBoss::FadeIn(Color colour) {
  auto* sprite = GetComponent<SpriteRenderer>();
  float alpha = 0;
  colour.a = alpha;
  if (sprite) sprite->color = colour;
  while (alpha < 1) {
    alpha += kAppearAlphaStep;  // in float steps: 51 of them reach 1
    colour.a = alpha;
    if (sprite) sprite->color = colour;
    Shake();
    co_await WaitSeconds(kAppearStep);
  }
  // The last step overshoots to about 1.02, so the alpha is set to exactly 1 here. The 51 waits of
  // 0.05 seconds make the fade last about 2.55 game seconds.
  colour.a = 1;
  if (sprite) sprite->color = colour;
}

void ABBoss::DieShowing(int death) {
  // The qualified name bypasses the override: a boss whose own ActiveAnimationBossDeath calls
  // DieShowing would otherwise call itself without end.
  ABBoss::ActiveAnimationBossDeath();
  allowMove = false;
  para = death;
  StopAllRoutines();
  // Written at once and after the stop, so no older delayed write is left to act during the death
  // clip.
  SetParaParameter(death);
}

void ABBoss::HideAfterDeath() {
  StopAllRoutines();
  gameObject()->SetActive(false);
  if (DamageSenderOfBoss* holder = damageSenderOfBoss.get()) holder->DisableSlider();
}

}  // namespace game
