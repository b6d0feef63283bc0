/*
 * Runs the hero's frame as a chain: the probes are stored first, the parts act on them in turn,
 * and the body's constraints are chosen last from what the parts left behind. While control is
 * off, Update rests and SetVelocityOfPlayer moves the body instead. Resources flow from the save
 * store into PlayerInfor and the bars, and a pickup writes them back. After death, DelayDie waits
 * for the answer on the continue panel, saves what is restored and only then loads a scene,
 * because the next scene start reads that save.
 */
#include "play/player/PlayerController.h"

#include <cmath>

#include "core/save/DataManager.h"
#include "core/services/AudioManager.h"
#include "core/services/EffectManager.h"
#include "core/services/GameManager.h"
#include "core/services/ResourcesUIManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Physics2D.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "play/combat/SkillManager.h"
#include "play/pets/PetManager.h"
#include "play/player/ADSDie.h"
#include "play/player/DamageReceiverOfPlayer.h"
#include "play/player/PlayerAnimation.h"
#include "play/player/PlayerAudio.h"
#include "play/player/PlayerEffect.h"
#include "play/player/PlayerInfor.h"
#include "play/player/PlayerJump.h"
#include "play/player/PlayerMovement.h"
#include "play/player/PlayerSkill.h"

namespace game {
namespace {

constexpr float kSurfaceProbeRadius = 0.2f;
constexpr float kWallSideWidth = 0.1f;  // the slab that tells which side the wall is on
constexpr float kFallStepSeconds = 0.05f;  // game time between steps of the fall without control
constexpr float kFallPullFactor = 5;       // the fall without control pulls harder than play
const Vector3 kRecoverEffectOffset{0, -0.4f, 0};

}  // namespace

void PlayerController::Fields(FieldSet& f) {
  f("direction", direction);
  f("rigid", rigid);
  f("playerMovement", playerMovement);
  f("playerJump", playerJump);
  f("playerSkill", playerSkill);
  f("playerAnimation", playerAnimation);
  f("playerEffect", playerEffect);
  f("playerAudio", playerAudio);
  f("playerInfor", playerInfor);
  f("damageReceiverOfPlayer", damageReceiverOfPlayer);
  f("checkGround", checkGround);
  f("layerIndex", layerIndex);
  f("checkWall", checkWall);
  f("boxCollider2D_Ch", boxCollider2D_Ch);
  f("ground", ground);
  f("sizeJump", sizeJump);
  f("layerMaskJump", layerMaskJump);
  f("wall", wall);
  f("sizeWallSlide", sizeWallSlide);
  f("layerMaskWallSlide", layerMaskWallSlide);
  f("layerMasks", layerMasks);
}

void PlayerController::Methods(MethodSet& m) { m("ReloadScene", &PlayerController::ReloadScene); }

// The skill, effect, audio and damage parts raise no error because they may be absent, so code
// that uses them must test for null first.
void PlayerController::OnLoaded(LoadContext& ctx) {
  // The hub cannot run a frame without any of these.
  if (!direction) ctx.Error("direction", "names no object");
  if (!rigid) ctx.Error("rigid", "names no Rigidbody2D");
  if (!playerMovement) ctx.Error("playerMovement", "names no PlayerMovement");
  if (!playerJump) ctx.Error("playerJump", "names no PlayerJump");
  if (!playerAnimation) ctx.Error("playerAnimation", "names no PlayerAnimation");
  if (!playerInfor) ctx.Error("playerInfor", "names no PlayerInfor");
  if (!boxCollider2D_Ch) ctx.Error("boxCollider2D_Ch", "names no BoxCollider2D");
  if (!ground) ctx.Error("ground", "names no object");
  if (!wall) ctx.Error("wall", "names no object");
}

void PlayerController::Awake() {
  if (GameManager* flow = GameManager::Instance()) flow->SetPlayer(rigid->transform());
  else Log::Error("PlayerController on {}: no GameManager in the scene, so nothing finds the player", gameObject()->name);
}

// Regaining control ends the fall that ActivePlayer started. It would end a running DelayDie too,
// hence the refusal of a dead hero there.
void PlayerController::OnEnable() { StopAllRoutines(); }

// SetMoveFreeze no longer runs once the hub is off, so a body left frozen here could not drop to
// the ground.
void PlayerController::OnDisable() {
  ResetFreeze();
  StopAllRoutines();
}

// The probes come first so that the later steps share one answer per frame. The jump step only
// writes the air value to the animation table, so Animation must follow it. The effect step runs
// before both and sees the air value left by the previous frame or by a jump or collision since.
// The freeze reads the final values and therefore closes the frame.
void PlayerController::Update() {
  checkGround = IsGround();
  layerIndex = IndexLayerMasksIsWalking();
  checkWall = IsWall();
  if (playerEffect) playerEffect->GetEffect();
  playerMovement->Move();
  playerJump->CheckConditionAnimationInAir();
  playerAnimation->Animation();
  if (playerSkill) playerSkill->CheckConditionSkill();
  SetMoveFreeze();
}

// ---- probes ----

Vector2 PlayerController::Point(const Ref<GameObject>& probe) const {
  Vector3 p = probe->transform()->position();
  return {p.x, p.y};
}

bool PlayerController::IsGround() const { return Physics2D::OverlapBox(Point(ground), sizeJump, 0, layerMaskJump); }

// The first mask that passes both tests wins, so the order of layerMasks decides where surfaces
// overlap. The circle reaches 0.2 below the foot point, while the default ground box reaches only
// 0.02, so a surface can be found before the hero stands on it; the touch test rules that out.
int PlayerController::IndexLayerMasksIsWalking() const {
  for (size_t i = 0; i < layerMasks.size(); ++i) {
    Collider2D* found = Physics2D::OverlapCircle(Point(ground), kSurfaceProbeRadius, layerMasks[i]);
    if (found && Physics2D::IsTouching(*boxCollider2D_Ch, *found)) return static_cast<int>(i);
  }
  return -1;
}

bool PlayerController::IsWall() const { return Physics2D::OverlapBox(Point(wall), sizeWallSlide, 0, layerMaskWallSlide); }

// Shifts a thin slab to one edge of the wall box. With the probe at x = 2 and a box 0.8 wide, the
// right slab is centred at 2.4 and the left one at 1.6.
bool PlayerController::IsWallRight(bool right) const {
  Vector2 p = Point(wall);
  float half = sizeWallSlide.x / 2;
  Vector2 centre{right ? p.x + half : p.x - half, p.y};
  return Physics2D::OverlapBox(centre, {kWallSideWidth, sizeWallSlide.y}, 0, layerMaskWallSlide);
}

bool PlayerController::IsGroundTopAndBot() const {
  if (!IsGround()) return false;
  // The foot point mirrored above the body's origin.
  Vector2 feet = Point(ground);
  // The local y is negative for a foot point below the origin, so subtracting it twice moves up:
  // feet at world y 2 with local y -0.8 put the head box at 3.6. A hit at both ends means the hero
  // is squeezed, and PlayerJump then refuses to jump.
  Vector2 head{feet.x, feet.y - 2 * ground->transform()->localPosition().y};
  return Physics2D::OverlapBox(head, sizeJump, 0, layerMaskJump);
}

// ---- the body ----

void PlayerController::ResetVelocityAndForce() {
  rigid->SetVelocity({0, 0});
  rigid->SetTotalForce({0, 0});
}

void PlayerController::AddForce(Vector2 force) { rigid->AddForce(force); }

void PlayerController::SetAllFreeze() { rigid->SetConstraints(RigidbodyConstraints2D::FreezeAll); }

void PlayerController::SetXFreeze() {
  rigid->SetConstraints(RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation);
}

void PlayerController::ResetFreeze() { rigid->SetConstraints(RigidbodyConstraints2D::FreezeRotation); }

void PlayerController::SetMoveFreeze() {
  // Keeps an idle hero from sliding down a slope.
  PlayerAnimation& anim = *playerAnimation;
  // Without input, a grounded hero is frozen fully and an airborne one only sideways, so it still
  // falls. Skills and wall contact need a free body. The enabled test matters because the fall
  // without control also needs one.
  if (playerMovement->MoveX() == 0 && anim.GetParameterAnimator(PlayerAnimation::kSkill) == 0 && !checkWall &&
      enabled()) {
    if (checkGround && anim.GetParameterAnimator(PlayerAnimation::kMove) == 0 &&
        anim.GetParameterAnimator(PlayerAnimation::kAir) == 0) {
      SetAllFreeze();
      return;
    }
    if (anim.GetParameterAnimator(PlayerAnimation::kAir) > 0) {
      SetXFreeze();
      return;
    }
  }
  // Anything else, an idle hero whose floor went away included, moves freely.
  ResetFreeze();
}

// ---- control ----

bool PlayerController::Dead() const { return damageReceiverOfPlayer && damageReceiverOfPlayer->Death(); }

void PlayerController::ActivePlayer(bool active, bool activeAnimator) {
  // Death is final for the scene: no fade-in, boss entry or dialogue's end
  // gives control back, nor ends the continue running here.
  if (active && Dead()) return;
  if (damageReceiverOfPlayer) damageReceiverOfPlayer->StopEnablePlayerController();
  // The switch must come before StartRoutine below: OnDisable stops all routines and would end the
  // new fall at once.
  SetEnabled(active);
  rigid->SetTotalForce({0, 0});
  if (activeAnimator) playerAnimation->ActiveAnimator(active);
  if (active) {
    // The current state pushes its entry to the animator again.
    if (State* state = playerAnimation->currentState()) state->Enter();
    // Drops the speed gathered by the fall without control, so that it does not carry over into
    // play.
    rigid->SetVelocity({0, 0});
    return;
  }
  playerMovement->moveX = 0;
  playerMovement->SetAnimationMovement();
  if (playerEffect) playerEffect->StopAllEffect();
  StartRoutine(SetVelocityOfPlayer());
}

Routine PlayerController::SetVelocityOfPlayer() {
  // Lets a hero without control drop to the ground.
  while (true) {
    rigid->SetTotalForce({0, 0});
    // The loop goes on after landing and holds the hero still every step. If the floor goes away
    // while control is still off, the fall starts again.
    if (IsGround()) {
      playerAnimation->DisableAnimation();
      rigid->SetVelocity({0, 0});
    } else {
      PlayerMovement& m = *playerMovement;
      // The factor sits under the root, so 5 makes the pull about 2.24 times as strong. A gravity
      // product of 20 gives sqrt(100) = 10. The pull is added to the current velocity, so the fall
      // speeds up and sideways motion is kept.
      float pull = std::sqrt(m.GravityDefault() * m.GravityMulti() * kFallPullFactor);
      rigid->SetVelocity(rigid->velocity() + Vector2{0, -1} * pull * Time::deltaTime);
    }
    if (enabled()) co_return;
    co_await WaitSeconds(kFallStepSeconds);
  }
}

// ---- resources ----

void PlayerController::ShowBar(TypeResourcesItem type, float fraction, bool update) {
  ResourcesUIManager* counters = counters_.Get(*this, "the health and mana bars");
  if (!counters) return;
  // GetItem asks for an update after a change in play, SetPlayerInfor for the plain fill at load.
  // Both pass a share of the maximum, such as 50 of 200 as 0.25.
  if (update) counters->UpDateResourcesItem(type, 0, fraction);
  else counters->SetResourcesItem(type, -1, fraction);
}

// Saved values are assigned directly, past the rounding and caps of AddHP and AddMana, and the
// fields are set before the bars that read them.
void PlayerController::SetPlayerInfor() {
  DataManager* store = DataManager::Instance();
  if (!store) {
    Log::Error("PlayerController on {}: no save store, so the hero keeps its authored resources", gameObject()->name);
    return;
  }
  const UIResourcesData& saved = store->uIResourcesData;
  PlayerInfor& infor = *playerInfor;
  infor.health = saved.hp;
  ShowBar(TypeResourcesItem::HP, infor.health / infor.healthMax, false);
  infor.mana = saved.mana;
  ShowBar(TypeResourcesItem::Mana, infor.mana / infor.manaMax, false);
  infor.damageMulti = saved.damage;
  if (SkillManager* skills = SkillManager::Instance()) skills->SetSkill(saved.typeResourcesItemData);
  if (AudioManager* sound = AudioManager::Instance()) sound->SetAudioSkill(saved.typeResourcesItemData);
  if (PetManager* pets = PetManager::Instance()) pets->UpdatePet(saved.typeResourcesItemDataPet);
  else if (saved.typeResourcesItemDataPet != TypeResourcesItemData::No_Item)
    Log::Error("PlayerController on {}: no PetManager in the scene, so the saved pet {} stays away", gameObject()->name,
               static_cast<int>(saved.typeResourcesItemDataPet));
}

void PlayerController::GetItem(TypeResourcesItem type, int count, float rate) {
  if (AudioManager* sound = AudioManager::Instance()) sound->SpawnAudio(TypeResourcesAudio::Recover);
  PlayerInfor& infor = *playerInfor;
  Vector3 at = rigid->transform()->position() + kRecoverEffectOffset;
  EffectManager* effects = EffectManager::Instance();
  // A count wins over the rate.
  if (type == TypeResourcesItem::Mana) {
    // With manaMax 80, a count of 0 and a rate of 0.25 add 20, while a count of 30 adds 30
    // whatever the rate.
    infor.AddMana(count != 0 ? static_cast<float>(count) : infor.manaMax * rate);
    if (effects) effects->SpawnParticle(TyResourcesEffect::RecoverMana, at, 1);
    ShowBar(TypeResourcesItem::Mana, infor.mana / infor.manaMax, true);
  } else if (type == TypeResourcesItem::HP) {
    infor.AddHP(count != 0 ? static_cast<float>(count) : infor.healthMax * rate);
    if (effects) effects->SpawnParticle(TyResourcesEffect::RecoverHP, at, 1);
    ShowBar(TypeResourcesItem::HP, infor.health / infor.healthMax, true);
  } else {
    // Every type other than mana and health ends up here. The count is ignored, and the rate is
    // added to the multiplier as it is.
    if (effects) effects->SpawnParticle(TyResourcesEffect::IncreaseDamage, at, 1);
    infor.AddDamageMulti(rate);
  }
  SaveDataInfor();
}

void PlayerController::SaveDataInfor() {
  if (DataManager* store = DataManager::Instance())
    store->SaveDataUIResources(-1, playerInfor->health, playerInfor->mana, playerInfor->damageMulti);
}

// Tests for at least the maximum, not equality, because loaded values and SetHP are not capped.
bool PlayerController::CheckFullHP() const { return playerInfor->health >= playerInfor->healthMax; }

bool PlayerController::CheckFullMana() const { return playerInfor->mana >= playerInfor->manaMax; }

void PlayerController::SetSpeedMove(float n) {
  playerAnimation->speedMultix = n;
  playerMovement->speedMultiDefault = n + 1;
}

void PlayerController::SetSpeedAttack(float n) {
  playerAnimation->speedAttack = n;
  if (playerSkill) playerSkill->timeAttackMulti = n;
}

void PlayerController::SetDefense(float n) {
  if (damageReceiverOfPlayer) damageReceiverOfPlayer->immuneDamage = n;
}

void PlayerController::NotGetDamage() {
  if (damageReceiverOfPlayer) damageReceiverOfPlayer->NotGetDamage();
}

// ---- death and continue ----

void PlayerController::ResetDataPlayer() {
  // Writes only to the store. The live PlayerInfor keeps its values until SetPlayerInfor reads the
  // save again, and a SaveDataInfor before that would overwrite the restore.
  if (DataManager* store = DataManager::Instance()) store->SaveDataUIResources(-1, hpResetADS, ManaResetADS, damageReset);
}

void PlayerController::ReloadScene() { StartRoutine(DelayDie()); }

namespace {

// The scenes a hero can continue in: of the build, and neither the lobby nor the empty one.
bool IsGameplaySceneOfBuild(TypeResourcesScenes scene) {
  return scene != TypeResourcesScenes::No_Scene && scene != TypeResourcesScenes::Empty &&
         scene != TypeResourcesScenes::Lobby && GameManager::IsSceneOfBuild(std::string(ToString(scene)));
}

}  // namespace

Routine PlayerController::DelayDie() {
  // A handle: a panel gone with its scene counts as none.
  Ref<ADSDie> panel(ADSDie::Instance());
  if (!panel) Log::Error("PlayerController on {}: no continue panel in the scene, so the full restore stands", gameObject()->name);
  while (panel && !panel->continueGame) co_await NextFrame();
  // The answer is read before the panel is closed. Without a panel the hero gets the full 100
  // health and mana; a continue with watchADS false lowers the earlier full save to 50 each.
  const bool full = !panel || panel->watchADS;
  // A late answer is no answer: the panel goes as the continue proceeds.
  if (panel) panel->ActivePanel(false);
  const float health = full ? hpResetADS : hpReset;
  const float mana = full ? ManaResetADS : ManaReset;
  DataManager* store = DataManager::Instance();
  if (store) store->SaveDataUIResources(-1, health, mana, damageReset);
  GameManager* flow = GameManager::Instance();
  if (!flow) co_return;
  // With no store the scene is No_Scene, which fails the test below, so the hero continues in the
  // game manager's current scene. The same happens for a lobby checkpoint.
  TypeResourcesScenes scene = store ? store->positionPlayer.typeResourcesScenes : TypeResourcesScenes::No_Scene;
  if (!IsGameplaySceneOfBuild(scene)) {
    Log::Error("PlayerController on {}: the checkpoint names '{}', not a gameplay scene of the build, so the hero "
               "continues in {}", gameObject()->name, ToString(scene), ToString(flow->typeResourcesScenes));
    scene = flow->typeResourcesScenes;
  }
  flow->EnableImageLoad(std::string(ToString(scene)));
}

}  // namespace game
