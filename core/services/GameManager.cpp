#include "core/services/GameManager.h"

#include "core/save/DataManager.h"
#include "core/services/AudioManager.h"
#include "core/services/IPlayerHub.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace game {
namespace {

void SetSpriteWhite(GameObject& playerObject) {
  if (auto* renderer = playerObject.GetComponent<SpriteRenderer>()) renderer->color = Color{1, 1, 1, 1};
}

}  // namespace

void GameManager::Fields(FieldSet& f) {
  f("player", player);
  f("mainCamera", mainCamera);
  f("imageUI", imageUI);
  f("speedDissolve", speedDissolve);
  f("typeResourcesScenes", typeResourcesScenes);
  f("uILoadScene", uILoadScene);
  f("material", material);
  f("sprite", sprite);
  f("AllowActiveLoading", AllowActiveLoading);
  f("loading", loading);
  f("Internet", Internet);
}

void GameManager::Methods(MethodSet& m) { m("ActiveLoading", &GameManager::ActiveLoading); }

void GameManager::Start() {
  Internet = false;
  StartRoutine(GetInternet());
  // Menu scenes hold an inactive store and no fade image: they end here.
  if (!DataManager::Instance() || !imageUI) return;
  GameObject* playerObject = player.get();
  if (!playerObject) {
    Log::Error("GameManager of {}: no player is set, so the player is not placed", ToString(typeResourcesScenes));
    DisableImage();
    return;
  }
  playerObject->transform()->SetLocalScale({DataManager::Instance()->positionPlayer.direction, 1, 1});
  if (auto* hub = playerObject->GetComponent<IPlayerHub>()) hub->SetPlayerInfor();
  else Log::Error("GameManager of {}: the player {} has no hub, so its resources are not loaded",
                  ToString(typeResourcesScenes), playerObject->name);
  if (!PlacePlayer(*playerObject)) return;
  DisableImage();
  SetSpriteWhite(*playerObject);
}

bool GameManager::PlacePlayer(GameObject& playerObject) {
  DataManager& store = *DataManager::Instance();
  Transform& t = *playerObject.transform();
  // Arrival by teleport: the last post listed for this scene wins.
  if (store.telePost.move) {
    store.SaveDataTelePostMove(false);
    for (const game::PositionPlayer& post : store.telePost.telePostElements)
      if (post.typeResourcesScenes == typeResourcesScenes) t.SetPosition({post.position.x, post.position.y, 0});
    MovedByTelePost();
    return false;
  }
  if (PlaceAtSceneEntry(playerObject)) return true;
  // The checkpoint, with the stored facing.
  t.SetPosition({store.positionPlayer.position.x, store.positionPlayer.position.y, 0});
  return true;
}

bool GameManager::PlaceAtSceneEntry(GameObject& playerObject) {
  DataManager& store = *DataManager::Instance();
  for (const game::LoadSceneData::SceneInfor& entry : store.loadSceneData.sceneInfor) {
    if (entry.typeResourcesScenes != typeResourcesScenes) continue;
    // Only the first entry of this scene counts.
    if (!entry.load) return false;
    Transform& t = *playerObject.transform();
    if (entry.start) {
      t.SetPosition({entry.positionStart.x, entry.positionStart.y, 0});
      t.SetLocalScale({1, 1, 1});
    } else {
      t.SetPosition({entry.positionEnd.x, entry.positionEnd.y, 0});
      // The cave is entered at its end side facing right.
      t.SetLocalScale({typeResourcesScenes == TypeResourcesScenes::Cave ? 1.0f : -1.0f, 1, 1});
    }
    store.SavaDataLoadScene(typeResourcesScenes, false, false);
    return true;
  }
  return false;
}

Routine GameManager::GetInternet() {
  while (true) {
    if (AllowActiveLoading) {
      Internet = Application::InternetReachability() != NetworkReachability::NotReachable;
      if (GameObject* overlay = loading.get(); overlay && overlay->activeSelf() == Internet) overlay->SetActive(!Internet);
    }
    co_await WaitRealSeconds(kInternetPollSeconds);
  }
}

void GameManager::ActiveLoading(bool active) {
  AllowActiveLoading = active;
  if (GameObject* overlay = loading.get()) overlay->SetActive(!active);
}

void GameManager::DisableImage() {
  // Until the timed fade is in, the scene shows at once, with the normal music.
  if (AudioManager* sound = AudioManager::Instance()) sound->PlayAudioFight(false);
  ShowScene();
}

void GameManager::MovedByTelePost() {
  // Until the arrival dissolve is in, the player appears at once at the post.
  if (AudioManager* sound = AudioManager::Instance()) sound->PlayAudioFight(false);
  ShowScene();
  if (GameObject* playerObject = player.get()) SetSpriteWhite(*playerObject);
}

void GameManager::ShowScene() {
  if (!imageUI) return;
  imageUI->color = Color{0, 0, 0, 0};
  imageUI->gameObject()->SetActive(false);
}

bool GameManager::ImagePanel() const { return imageUI && imageUI->gameObject()->activeInHierarchy(); }

}  // namespace game
