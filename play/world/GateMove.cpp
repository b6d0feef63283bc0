/*
 * Links a trigger prompt to the teleport map through callbacks. Start registers three handlers
 * with GameManager; Move passes on this object's instance ID and position and freezes time if the
 * map opens, and EnableMove or EnableEffect later lets time run again. IsMine compares the ID
 * GameManager holds with this object's own, so the other posts ignore the call.
 */
#include "play/world/GateMove.h"

#include "core/foundation/TypeResourcesTag.h"
#include "core/services/AudioManager.h"
#include "core/services/GameManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/runtime/Time.h"
#include "play/input/InputManager.h"
#include "play/player/PlayerController.h"

namespace game {
namespace {

bool IsPlayer(const Collider2D& other) { return other.gameObject()->CompareTag(ToString(TypeResourcesTag::Player)); }

}  // namespace

void GateMove::Fields(FieldSet& f) {
  f("UIGameObject", UIGameObject);
  f("GameObjectEffect", GameObjectEffect);
}

void GateMove::Methods(MethodSet& m) {
  m("Move", &GateMove::Move);
  m("ActiveUIGameObject", &GateMove::ActiveUIGameObject);
}

void GateMove::OnLoaded(LoadContext& ctx) {
  if (!UIGameObject) ctx.Error("UIGameObject", "names no prompt, so the post can never be used");
}

void GateMove::Start() {
  ActiveUIGameObject(false);
  if (GameManager* flow = GameManager::Instance())
    flow->AddTelePost(
        this, [this] { EnableMove(); }, [this] { EnableEffect(); }, [this] { return CheckActiveButton(); });
}

void GateMove::OnTriggerEnter2D(Collider2D& other) {
  if (IsPlayer(other)) ActiveUIGameObject(true);
}

void GateMove::OnTriggerExit2D(Collider2D& other) {
  if (IsPlayer(other)) ActiveUIGameObject(false);
}

void GateMove::Move() {
  GameManager* flow = GameManager::Instance();
  GameObject* player = flow ? flow->player.get() : nullptr;
  auto* control = player ? player->GetComponent<PlayerController>() : nullptr;
  if (!control || !control->enabled()) return;
  if (AudioManager* sound = AudioManager::Instance()) sound->SpawnAudioOneShot(TypeResourcesAudio::Click);
  ActiveUIGameObject(false);
  const Vector3 at = transform()->position();
  // `flow` cannot be null here, because `control` was reached through it and has been checked
  // above.
  if (flow->EnableTelePost(gameObject()->GetInstanceID(), {at.x, at.y})) {
    Time::timeScale = 0;  // the map holds the game still
  } else {
    ActiveUIGameObject(true);  // recorded, but nothing opened: the player stays at the post
  }
}

void GateMove::ActiveUIGameObject(bool active) {
  if (GameObject* prompt = UIGameObject.get()) prompt->SetActive(active);
}

bool GateMove::IsMine() const {
  const GameManager* flow = GameManager::Instance();
  return flow && flow->GetIDTelePost() == gameObject()->GetInstanceID();
}

void GateMove::EnableMove() {
  if (!IsMine()) return;
  // Move hid the prompt, and a player still standing in the trigger causes no new entry, so it has
  // to be shown again here.
  ActiveUIGameObject(true);
  Time::timeScale = 1;
}

void GateMove::EnableEffect() {
  if (!IsMine()) return;
  if (GameObject* effect = GameObjectEffect.get()) effect->SetActive(true);
  // Undoes the freeze from Move even when no effect is set; otherwise the game would stay stopped
  // after the departure.
  Time::timeScale = 1;
}

bool GateMove::CheckActiveButton() {
  GameObject* prompt = UIGameObject.get();
  if (!prompt || !prompt->activeSelf()) return false;
  if (InputManager* input = InputManager::Instance()) input->OffAllPanel();
  Move();
  // True even if Move declined because the player has no control: the result reports the shown
  // prompt, not a teleport.
  return true;
}

}  // namespace game
