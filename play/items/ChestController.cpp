/*
 * Opens on the first "Skill" contact and stays shut away on later visits. OnTriggerEnter2D does
 * the whole opening in one pass, with `check` as the latch and SaveRemoval as the lasting record.
 * Start reads that record back and hides the chest.
 */
#include "play/items/ChestController.h"

#include "core/foundation/TypeResourcesTag.h"
#include "core/services/AudioManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "play/camera/CameraFollowPlayer.h"
#include "play/items/ItemReward.h"

namespace game {

void ChestController::Fields(FieldSet& f) {
  ABIDDefault::Fields(f);
  f("check", check);
  f("anim", anim);
}

void ChestController::OnLoaded(LoadContext& ctx) {
  ABIDDefault::OnLoaded(ctx);
  if (!GetComponent<ItemReward>()) ctx.Error("ItemReward", "the chest carries no loot table (ItemReward)");
}

void ChestController::Start() {
  anim = GetComponent<Animator>();
  if (IsRecorded()) gameObject()->SetActive(false);
}

void ChestController::OnTriggerEnter2D(Collider2D& other) {
  if (check || !other.CompareTag(ToString(TypeResourcesTag::Skill))) return;
  // Latched first because the chest stays in the scene for kGoneSeconds, and another hit in that
  // time would throw the loot again.
  check = true;
  if (anim) anim->SetTrigger("open");
  if (auto* loot = GetComponent<ItemReward>()) loot->GetItem(transform()->position() + Vector3{0, kLootRise, 0});
  // Recorded at the opening, not at the destruction, so leaving the scene during the 2 s wait
  // still counts as opened.
  SaveRemoval(0);
  if (AudioManager* audio = audio_.Get(*this, "the opening sound")) audio->SpawnAudio(TypeResourcesAudio::Destroy);
  if (CameraFollowPlayer* camera = CameraFollowPlayer::Instance()) camera->strengthShakeCameraCurrent = kShake;
  Destroy(gameObject(), kGoneSeconds);
}

}  // namespace game
