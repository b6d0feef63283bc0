/*
 * Breaks a stone on its first hit and shows it again later. GetDamage throws the loot, records the
 * removal with a return moment and hides the object; SpawnManager broadcasts the id when that
 * moment has passed, and GetActive answers it. The destroy flag separates the two states.
 */
#include "play/items/SpawnItem.h"

#include "core/save/DataManager.h"
#include "core/services/AudioManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "play/camera/CameraFollowPlayer.h"
#include "play/items/ItemReward.h"
#include "play/items/SpawnManager.h"

namespace game {

void SpawnItem::Fields(FieldSet& f) {
  ABIDDefault::Fields(f);
  f("destroy", destroy);
  f("strengthShake", strengthShake);
  f("timeActive", timeActive);
}

void SpawnItem::OnLoaded(LoadContext& ctx) {
  ABIDDefault::OnLoaded(ctx);
  if (!GetComponent<ItemReward>()) ctx.Error("ItemReward", "the stone carries no loot table (ItemReward)");
  if (timeActive < 0) ctx.Error("timeActive", "must not be negative");
}

void SpawnItem::Start() {
  spawner_ = SpawnManager::Instance();
  if (SpawnManager* spawner = spawner_.get())
    returnToken_ = spawner->idAction.Subscribe(this, [this](int i) { GetActive(i); });
  else
    Log::Error("SpawnItem on '{}': no SpawnManager in this scene; once broken it never comes back", name());
  destroy = false;
  if (IsRecorded()) gameObject()->SetActive(false);
}

void SpawnItem::OnDestroy() {
  if (SpawnManager* spawner = spawner_.get()) spawner->idAction.Unsubscribe(returnToken_);
}

void SpawnItem::GetDamage(float, bool, Vector3) {
  // Several hits may land before the stone is gone; only the first may throw loot and write a
  // record.
  if (destroy) return;
  destroy = true;
  if (AudioManager* audio = audio_.Get(*this, "the break sound")) audio->SpawnAudio(TypeResourcesAudio::Destroy);
  if (CameraFollowPlayer* camera = CameraFollowPlayer::Instance()) camera->strengthShakeCameraCurrent = strengthShake;
  if (auto* loot = GetComponent<ItemReward>()) loot->GetItem(transform()->position());
  const DataManager* store = DataManager::Instance();
  // The moment is absolute play time: broken at 300 with a delay of 120, the stone is recorded for
  // 420.
  SaveRemoval(timeActive + (store ? store->timePlayGame : 0));
  gameObject()->SetActive(false);
}

void SpawnItem::GetActive(int i) {
  // The broadcast carries one id to all listeners, so each stone must pick out its own.
  if (i != id) return;
  destroy = false;
  gameObject()->SetActive(true);
}

}  // namespace game
