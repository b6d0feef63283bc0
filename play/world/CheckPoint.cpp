/*
 * Offers a save prompt while the player is at the checkpoint and stores the place on request. The
 * prompt's active flag is the state that gates saving: entering shows it unless this place is the
 * saved one, and leaving or saving hides it. Start registers SaveDataPosition with the GameManager
 * as a callback.
 */
#include "play/world/CheckPoint.h"

#include "core/foundation/TypeResourcesTag.h"
#include "core/save/DataManager.h"
#include "core/services/AudioManager.h"
#include "core/services/GameManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/runtime/Log.h"

namespace game {

void CheckPoint::Fields(FieldSet& f) { f("UIGameObject", UIGameObject); }

void CheckPoint::Methods(MethodSet& m) {
  m("SaveDataPosition", &CheckPoint::SaveDataPosition);
  m("ActiveUIGameObject", &CheckPoint::ActiveUIGameObject);
}

void CheckPoint::OnLoaded(LoadContext& ctx) {
  if (!UIGameObject) ctx.Error("UIGameObject", "names no save prompt, so the checkpoint can never be used");
}

void CheckPoint::Start() {
  // Hidden first, since a prompt authored visible would permit a save before the player arrives.
  ActiveUIGameObject(false);
  if (GameManager* flow = GameManager::Instance()) flow->AddCheckPoint(this, [this] { SaveDataPosition(); });
}

void CheckPoint::OnTriggerEnter2D(Collider2D& other) {
  if (!other.gameObject()->CompareTag(ToString(TypeResourcesTag::Player))) return;
  ActiveUIGameObject(!IsSavedPlace());
}

void CheckPoint::OnTriggerExit2D(Collider2D& other) {
  if (other.gameObject()->CompareTag(ToString(TypeResourcesTag::Player))) ActiveUIGameObject(false);
}

bool CheckPoint::IsSavedPlace() const {
  const DataManager* store = DataManager::Instance();
  const GameManager* flow = GameManager::Instance();
  // Counts as not saved, so the prompt still shows and a save attempt then logs what is missing.
  if (!store || !flow) return false;
  const game::PositionPlayer& saved = store->positionPlayer;
  // The same coordinates can occur in another scene, so the scene must match before the distance
  // means anything.
  if (saved.typeResourcesScenes != flow->typeResourcesScenes) return false;
  const Vector3 at = transform()->position();
  const float dx = saved.position.x - at.x, dy = saved.position.y - at.y;
  // Compares squares and spares the root: an offset of (0.3, 0.4) gives 0.25 for a distance of
  // 0.5, so the limit must be squared too.
  return dx * dx + dy * dy < kSamePlaceSquared;
}

void CheckPoint::SaveDataPosition() {
  GameObject* prompt = UIGameObject.get();
  // The callback may come while the player is elsewhere; only a checkpoint whose prompt is
  // switched on answers it.
  if (!prompt || !prompt->activeSelf()) return;
  DataManager* store = DataManager::Instance();
  GameManager* flow = GameManager::Instance();
  if (!store || !flow) {
    Log::Error("CheckPoint on '{}': no save store or scene-flow hub in this scene, so nothing is saved", name());
    return;
  }
  if (AudioManager* sound = AudioManager::Instance()) sound->SpawnAudio(TypeResourcesAudio::SavaData);
  const Vector3 at = transform()->position();
  const Transform* player = flow->GetPlayer();
  // Without a player the direction saved before is kept.
  const float facing = player ? player->localScale().x : store->positionPlayer.direction;
  // Stores the checkpoint's own position, not the player's, because IsSavedPlace compares against
  // it at the next visit.
  store->SaveDataPositionPlayer(flow->typeResourcesScenes, {at.x, at.y}, facing);
  // Also closes the gate, so a repeated request stops at the check above.
  ActiveUIGameObject(false);
}

void CheckPoint::ActiveUIGameObject(bool active) {
  if (GameObject* prompt = UIGameObject.get()) prompt->SetActive(active);
}

}  // namespace game
