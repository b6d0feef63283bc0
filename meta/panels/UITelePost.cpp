/*
 * Shows which teleport destinations are open and passes the chosen one to the GameManager.
 * OnEnable rebuilds the rows each time the map appears, from the posts recorded in the store and
 * the scene the player is in. Tele and DisableUITelePost are the button handlers, and CheckActive
 * lets other code close an open map through the same path as its close button.
 */
#include "meta/panels/UITelePost.h"

#include <string>

#include "core/save/DataManager.h"
#include "core/services/AudioManager.h"
#include "core/services/GameManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/MethodSet.h"
#include "engine/runtime/Log.h"

namespace game {
namespace {

void PlayClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->SpawnAudioOneShot(TypeResourcesAudio::Click);
}

}  // namespace

void UITelePost::ListUITele::Fields(FieldSet& f) {
  f("button", button);
  f("typeResourcesScenes", typeResourcesScenes);
  f("lockDoor", lockDoor);
}

void UITelePost::Fields(FieldSet& f) { f("listUITeles", listUITeles); }

void UITelePost::Methods(MethodSet& m) {
  m("Tele", &UITelePost::Tele);
  m("DisableUITelePost", &UITelePost::DisableUITelePost);
}

void UITelePost::OnLoaded(LoadContext& ctx) {
  for (size_t i = 0; i < listUITeles.size(); ++i) {
    const std::string at = "listUITeles[" + std::to_string(i) + "]";
    if (!listUITeles[i].button) ctx.Error(at + ".button", "names no button");
    // The scene value is checked by its text form, so that text has to match a scene name of the
    // build.
    if (!GameManager::IsSceneOfBuild(std::string(ToString(listUITeles[i].typeResourcesScenes))))
      ctx.Error(at + ".typeResourcesScenes", "is not a scene of build.json");
  }
}

void UITelePost::SetRow(const ListUITele& row, bool unlocked) {
  if (Button* button = row.button.get()) {
    // This flag is what locks the button; the scale and the lock object only show the state.
    button->interactable = unlocked;
    const float s = unlocked ? kUnlockedScale : 1.0f;
    button->transform()->SetLocalScale({s, s, s});
  }
  if (GameObject* lock = row.lockDoor.get()) lock->SetActive(!unlocked);
}

void UITelePost::OnEnable() {
  // Every row is locked first, so a row opened on an earlier visit does not stay open by accident,
  // and without a store all of them remain locked.
  for (const ListUITele& row : listUITeles) SetRow(row, false);
  const DataManager* store = DataManager::Instance();
  const GameManager* flow = GameManager::Instance();
  if (!store) return;
  // Without a manager this is No_Scene, so no real scene is held back as the current one.
  const TypeResourcesScenes here = flow ? flow->typeResourcesScenes : TypeResourcesScenes::No_Scene;
  // If posts in two scenes are recorded and the player stands in the second, only the first
  // scene's row opens. A post without a matching row has no effect.
  for (const PositionPlayer& post : store->telePost.telePostElements)
    for (const ListUITele& row : listUITeles)
      if (row.typeResourcesScenes == post.typeResourcesScenes && row.typeResourcesScenes != here) SetRow(row, true);
}

void UITelePost::Tele(int index) {
  // The index comes from the button's binding and is checked before it reaches the list; a bad one
  // is logged and plays no click.
  if (index < 0 || index >= static_cast<int>(listUITeles.size())) {
    Log::Error("UITelePost on '{}': no row {} of {}; nothing starts", name(), index, listUITeles.size());
    return;
  }
  PlayClick();
  if (GameManager* flow = GameManager::Instance()) flow->MoveByTelePost(listUITeles[index].typeResourcesScenes);
}

void UITelePost::DisableUITelePost() {
  PlayClick();
  if (GameManager* flow = GameManager::Instance()) flow->DisableTelePost();
}

bool UITelePost::CheckActive() {
  // A hidden map returns false with no click and no cancel; true tells the caller that this call
  // closed an open one.
  if (!gameObject()->activeInHierarchy()) return false;
  DisableUITelePost();
  return true;
}

}  // namespace game
