/*
 * Runs a boss door from its prompt to its exit as a chain of timed routines. Start looks up
 * whether this scene's boss is already beaten; if not, trigger contacts choose a prompt, OpenDoor
 * starts DoorSequence, and the boss later calls ExistDoor, which starts ExitSequence. Both
 * sequences raise the door through RaiseDoor, and `open` and exited_ stop either from being
 * started again. The door's lowered height, taken in Start, is what StageFight uses to place the
 * player and close the door.
 */
#include "play/world/Gate.h"

#include <algorithm>
#include <string>

#include "core/foundation/TypeResourcesTag.h"
#include "core/save/DataManager.h"
#include "core/services/AudioEdit.h"
#include "core/services/AudioManager.h"
#include "core/services/GameManager.h"
#include "core/services/IPlayerHub.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Log.h"
#include "play/camera/CameraFollowPlayer.h"
#include "play/pets/PetManager.h"
#include "play/world/IGateBoss.h"

namespace game {
namespace {

bool IsPlayer(const Collider2D& other) { return other.gameObject()->CompareTag(ToString(TypeResourcesTag::Player)); }

void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

void ShakeCamera(float strength) {
  if (CameraFollowPlayer* camera = CameraFollowPlayer::Instance()) camera->GetShakeCamera(strength);
}

void PlaySound(TypeResourcesAudio sound) {
  if (AudioManager* audio = AudioManager::Instance()) audio->SpawnAudioOneShot(sound);
}

}  // namespace

void Gate::Fields(FieldSet& f) {
  f("boss", boss);
  f("UICanvas", UICanvas);
  f("UICanvasOff", UICanvasOff);
  f("textCountStone", textCountStone);
  f("positions", positions);
  f("positionNext", positionNext);
  f("direction", direction);
  f("gameObjectOpen", gameObjectOpen);
  f("positionDefault", positionDefault);
  f("positionYTarget", positionYTarget);
  f("speed", speed);
  f("rigidbody2d", rigidbody2d);
  f("audioEdit", audioEdit);
  f("speedDissolve", speedDissolve);
  f("open", open);
}

void Gate::Methods(MethodSet& m) { m("OpenDoor", &Gate::OpenDoor); }

void Gate::OnLoaded(LoadContext& ctx) {
  if (!rigidbody2d) ctx.Error("rigidbody2d", "names no door body, so the gate can never move");
  if (!positionNext) ctx.Error("positionNext", "names no landing point inside the arena");
  if (!UICanvas || !UICanvasOff || !textCountStone)
    ctx.Error("UICanvas", "the open prompt, the counter prompt and the counter's text must all be set");
  if (speed <= 0) ctx.Error("speed", "the door must rise at more than 0 units a second");
}

void Gate::Start() {
  GameObject* door = rigidbody2d ? rigidbody2d->gameObject() : gameObject();
  // Read before SetDoorY below can move the door, because StageFight later needs the lowered
  // height.
  positionDefault = door->transform()->position();
  ShowPrompts(false, false);
  DataManager* store = DataManager::Instance();
  GameManager* flow = GameManager::Instance();
  const TypeResourcesScenes scene = flow ? flow->typeResourcesScenes : TypeResourcesScenes::No_Scene;
  // The conditional yields a temporary vector, either a copy or an empty one, and the const
  // reference keeps it alive until Start ends.
  const auto& beaten = store ? store->bossData.typeResourcesScenes : std::vector<TypeResourcesScenes>{};
  open = std::find(beaten.begin(), beaten.end(), scene) != beaten.end();
  if (open) {
    SetDoorY(positionYTarget);
  } else if (flow) {
    // Only a closed gate registers a handler. OpenDoor itself ignores the call unless this gate's
    // open prompt is active, so the handler needs no check of its own.
    flow->AddCheckPoint(this, [this] { OpenDoor(); });
  }
  if (flow) speedDissolve = flow->speedDissolve;
  // A missing boss is reported only for a closed gate, since a beaten one no longer needs it to
  // open.
  if (IGateBoss* b = Boss()) b->SetGate(this);
  else if (!open) Log::Error("Gate on '{}': boss names no object with a boss, so the gate never opens", name());
}

IGateBoss* Gate::Boss() const { return boss ? boss->GetComponent<IGateBoss>() : nullptr; }

// ---- the prompts ----

void Gate::OnTriggerEnter2D(Collider2D& other) {
  // Without a boss neither prompt appears, which also keeps OpenDoor from ever getting past its
  // own checks.
  if (open || !IsPlayer(other) || !Boss()) return;
  const int held = StonesHeld();
  if (held >= kStonesToOpen) {
    ShowPrompts(true, false);
    return;
  }
  if (Text* text = textCountStone.get()) text->text = std::to_string(held) + "/" + std::to_string(kStonesToOpen);
  ShowPrompts(false, true);
}

void Gate::OnTriggerExit2D(Collider2D& other) {
  if (!open && IsPlayer(other)) ShowPrompts(false, false);
}

void Gate::ShowPrompts(bool openPrompt, bool counter) {
  Show(UICanvas, openPrompt);
  Show(UICanvasOff, counter);
}

int Gate::StonesHeld() const {
  const DataManager* store = DataManager::Instance();
  if (!store) return 0;
  for (const auto& tab : store->uIItemData.listItemDatas) {
    if (tab.typeResourcesUIItem != TypeResourcesUIItem::Other) continue;
    // The first stone entry found in a matching tab decides the count. A tab without one lets the
    // search go on, and no entry at all counts as 0.
    for (const auto& item : tab.elementTypeResourcesItemData)
      if (item.typeResourcesItemData == TypeResourcesItemData::ItemStone) return item.count;
  }
  return 0;
}

// ---- opening and the fight ----

void Gate::OpenDoor() {
  // The active prompt stands in for the stone count: within this class only OnTriggerEnter2D shows
  // it, and only with at least three stones held, so the count is not read again here.
  if (open || !UICanvas || !UICanvas->activeSelf() || !Boss()) return;
  GameManager* flow = GameManager::Instance();
  if (!flow) {
    Log::Error("Gate on '{}': no scene-flow hub in this scene, so the gate stays shut", name());
    return;
  }
  Show(gameObjectOpen, false);
  // Set before the sequence starts, so a second press returns early during the long opening.
  // OnTriggerExit2D does nothing from now on either, which is why the prompt is hidden here by
  // hand.
  open = true;
  flow->ActiveImageA();
  PlaySound(TypeResourcesAudio::Click);
  Show(UICanvas, false);
  if (GameObject* player = flow->player.get()) {
    if (auto* hub = player->GetComponent<IPlayerHub>()) hub->ActivePlayer(false, false);
    if (auto* renderer = player->GetComponent<SpriteRenderer>()) renderer->sprite = flow->sprite;
  }
  StartRoutine(DoorSequence());
}

Routine Gate::DoorSequence() {
  if (AudioManager* audio = AudioManager::Instance()) audio->StopAudioBackground();
  co_await WaitSeconds(kMusicStopSeconds);
  // The wait comes before each torch: after the 0.5 s for the music, three torches are all lit at
  // about 1.25 s. They go dark together one second later, before the door moves.
  for (const Ref<GameObject>& torch : positions) {
    co_await WaitSeconds(kTorchSeconds);
    PlaySound(TypeResourcesAudio::Light);
    Show(torch, true);
  }
  co_await WaitSeconds(kTorchesLitSeconds);
  for (const Ref<GameObject>& torch : positions) Show(torch, false);
  co_await RaiseDoor();
  co_await WaitSeconds(kBeforeDarkSeconds);
  // Both fades change this variable by reference. It lives in this routine's frame, which outlasts
  // them because each is awaited here.
  float a = 0;
  co_await FadeToBlack(a);
  // Runs while the screen is fully black, so the jump of player, door and boss is not seen.
  StageFight();
  co_await WaitSeconds(kInTheDarkSeconds);
  co_await FadeBack(a);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioFight(true);
  // The boss's own entry gives the control back.
  if (auto* behaviour = dynamic_cast<Behaviour*>(Boss())) behaviour->SetEnabled(true);
}

Routine Gate::RaiseDoor() {
  if (AudioEdit* bank = audioEdit.get()) bank->PlayAudio(kAudioDoor, true);
  if (Rigidbody2D* body = rigidbody2d.get()) body->SetVelocity({0, speed});
  // The height is polled every 0.05 s, so at speed 2 the door can pass the target by about 0.1
  // before it is corrected. The reference is tested again after each wait, in case the body has
  // gone meanwhile.
  while (rigidbody2d && rigidbody2d->transform()->position().y <= positionYTarget) {
    ShakeCamera(kShakeStrength);
    co_await WaitSeconds(kShakeStepSeconds);
  }
  // The body is stopped before the height is set; otherwise its velocity would carry the door on
  // past the target.
  if (Rigidbody2D* body = rigidbody2d.get()) body->SetVelocity({0, 0});
  SetDoorY(positionYTarget);
  if (AudioEdit* bank = audioEdit.get()) bank->PlayAudio(kAudioDoor, false);
}

Routine Gate::FadeToBlack(float& a) {
  GameManager* flow = GameManager::Instance();
  while (a < 1) {
    // With speedDissolve at 1 each step adds 0.05, so the fade takes about 20 steps, roughly one
    // second. The loop ends only if speedDissolve is above 0.
    a += speedDissolve * kFadeStepAmount;
    if (flow) flow->SetColorImageUI(Color{0, 0, 0, a});
    co_await WaitSeconds(kFadeStepSeconds);
  }
  // The colour is whole black; `a` keeps its overshoot for the way back.
  if (flow) flow->SetColorImageUI(Color{0, 0, 0, 1});
}

Routine Gate::FadeBack(float& a) {
  GameManager* flow = GameManager::Instance();
  while (a > 0) {
    a -= speedDissolve * kFadeStepAmount;
    if (flow) flow->SetColorImageUI(Color{0, 0, 0, a});
    co_await WaitSeconds(kFadeStepSeconds);
  }
  if (flow) {
    // The last step can leave `a` below 0, so the colour is set to exactly clear before the image
    // is switched off.
    flow->SetColorImageUI(Color{0, 0, 0, 0});
    flow->ActiveImage(false);
  }
}

void Gate::StageFight() {
  GameManager* flow = GameManager::Instance();
  Transform* player = flow ? flow->GetPlayer() : nullptr;
  // The landing point is a child of the door, which is still raised here, so its world height is
  // too high by this lift. With the door lowered at 2 and raised at 7, a point read at 8 becomes
  // 3. The door must therefore come down only after the player is placed.
  const float lift = positionYTarget - positionDefault.y;
  if (player && positionNext) {
    const Vector3 next = positionNext->transform()->position();
    player->SetPosition({next.x, next.y - lift, 0});
    player->SetLocalScale({direction, 1, 1});
  }
  SetDoorY(positionDefault.y);
  if (GameObject* b = boss.get()) {
    // Measured from the player's place after the move above: with direction -1 the boss stands 5
    // units toward negative x, on the side the player faces.
    if (player) b->transform()->SetPosition(player->position() + Vector3{kBossOffset * direction, 0, 0});
    if (IGateBoss* fighter = Boss()) fighter->SetPositionDefault();
    b->SetActive(true);
  }
  SnapPet();
}

void Gate::SnapPet() {
  if (PetManager* pets = PetManager::Instance()) pets->ResetPosition();
}

void Gate::SetDoorY(float y) {
  GameObject* door = rigidbody2d ? rigidbody2d->gameObject() : nullptr;
  if (!door) return;
  const Vector3 at = door->transform()->position();
  door->transform()->SetPosition({at.x, y, 0});
}

// ---- the boss beaten ----

void Gate::SpawnAudioEnemyDeath() {
  if (AudioEdit* bank = audioEdit.get()) bank->PlayAudio(kAudioBossDeath, true);
}

void Gate::ExistDoor() {
  if (exited_) return;  // the stones go and the boss is recorded once
  exited_ = true;
  Show(gameObjectOpen, true);
  DataManager* store = DataManager::Instance();
  GameManager* flow = GameManager::Instance();
  // Both hubs are needed, as the store records the boss under the scene the flow hub names, the
  // same value Start looks up. If either is absent the exit still opens for this visit.
  if (store && flow) {
    store->SaveDataBoss(flow->typeResourcesScenes);
    store->SaveDataUIItem(TypeResourcesUIItem::Other, TypeResourcesItemData::ItemStone, kStonesToOpen, false);
    store->InvokeActionChest(TypeResourcesUIItem::Other);
  } else {
    Log::Error("Gate on '{}': no save store or scene-flow hub, so the beaten boss is not recorded", name());
  }
  StartRoutine(ExitSequence());
}

Routine Gate::ExitSequence() {
  co_await WaitSeconds(kBeforeExitSeconds);
  // StageFight lowered the door behind the player, so the same raise works a second time; nothing
  // lowers it afterwards.
  co_await RaiseDoor();
  co_await WaitSeconds(kAfterExitSeconds);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioFight(false);
}

}  // namespace game
