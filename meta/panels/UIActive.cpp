/*
 * Opens and closes a shared shop panel from a trigger zone and stops the game clock while the shop
 * is open. The player's entering and leaving switch the prompt; the hub gets callbacks in Start
 * through which it can open the shop, close it or bring the prompt back. The id that a zone stores
 * in the hub when it switches the shop tells the zones apart, and the closing and the prompt's
 * return act only on a match.
 */
#include "meta/panels/UIActive.h"

#include "core/foundation/TypeResourcesTag.h"
#include "core/save/DataManager.h"
#include "core/services/AudioManager.h"
#include "core/services/GameManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"
#include "meta/panels/UIShop.h"
#include "play/input/InputManager.h"

namespace game {

void UIActive::Fields(FieldSet& f) {
  f("UIGameObject", UIGameObject);
  f("UIGameObjectShop", UIGameObjectShop);
}

void UIActive::Methods(MethodSet& m) {
  m("ActiveUIGameObjectShop", &UIActive::ActiveUIGameObjectShop);
  m("ActiveUIGameObject", &UIActive::ActiveUIGameObject);
}

void UIActive::OnLoaded(LoadContext& ctx) {
  if (!UIGameObject) ctx.Error("UIGameObject", "names no prompt, so the shop can never be opened here");
}

void UIActive::Start() {
  // The shop panel sits on the interface canvas, a template of its own: a
  // zone that names none opens the scene's shop.
  if (!UIGameObjectShop)
    if (UIShop* shop = FindObjectOfType<UIShop>(true)) UIGameObjectShop = shop->gameObject();
  if (!UIGameObjectShop) Log::Error("UIActive on '{}': no shop panel in this scene", gameObject()->name);
  GameManager* hub = GameManager::Instance();
  if (!hub) {
    Log::Error("UIActive on '{}': no scene-flow hub; the shop's close and prompt return are not wired",
               gameObject()->name);
    return;
  }
  // Two of the callbacks return a bool, which says whether this zone acted on the request.
  hub->AddUIGameObject(
      this, [this] { EnableAction(); }, [this] { ActiveUIGameObjectShop(true); }, [this] { return CheckActiveButton(); },
      [this] { return CheckActivePanel(); });
}

void UIActive::OnTriggerEnter2D(Collider2D& other) {
  if (other.gameObject()->CompareTag(ToString(TypeResourcesTag::Player))) ActiveUIGameObject(true);
}

void UIActive::OnTriggerExit2D(Collider2D& other) {
  if (other.gameObject()->CompareTag(ToString(TypeResourcesTag::Player))) ActiveUIGameObject(false);
}

void UIActive::ActiveUIGameObjectShop(bool active) {
  DataManager* store = DataManager::Instance();
  // While the save's start flag is set, closing is refused as well as opening, and the sound, the
  // stored id and the time scale stay as they were.
  if (store && store->uIResourcesData.start) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->SpawnAudioOneShot(TypeResourcesAudio::Click);
  if (GameObject* shop = UIGameObjectShop.get()) shop->SetActive(active);
  // Prompt and shop are opposites: true hides the prompt and stops the clock, false shows the
  // prompt and sets the clock to 1.
  ActiveUIGameObject(!active);
  if (GameManager* hub = GameManager::Instance()) hub->SetIDUIGameObject(Id());
  Time::timeScale = active ? 0.0f : 1.0f;
}

void UIActive::ActiveUIGameObject(bool active) {
  if (GameObject* prompt = UIGameObject.get()) prompt->SetActive(active);
}

void UIActive::EnableAction() {
  GameManager* hub = GameManager::Instance();
  // A zone that did not switch the shop last must leave its prompt hidden, as the player is not
  // standing in it.
  if (!hub || hub->GetIDUIGameObject() != Id()) return;
  ActiveUIGameObject(true);
  Time::timeScale = 1;
}

bool UIActive::CheckActiveButton() {
  // The triggers switch the prompt, so it stands for the player's presence. Opening the shop hides
  // it, and a second call then returns false.
  if (!PromptShown()) return false;
  // The other panels go first: a bag that closes sets the time scale to 1, and the shop's 0 has to
  // be written after that.
  CloseOtherPanels();
  ActiveUIGameObjectShop(true);
  return true;
}

bool UIActive::CheckActivePanel() {
  // The zones share one shop: the zone that opened it closes it, so that
  // its own prompt comes back, not another zone's.
  GameManager* hub = GameManager::Instance();
  if (!ShopShown() || !hub || hub->GetIDUIGameObject() != Id()) return false;
  CloseOtherPanels();
  ActiveUIGameObjectShop(false);
  return true;
}

void UIActive::CloseOtherPanels() {
  if (InputManager* input = InputManager::Instance()) input->OffAllPanel();
}

}  // namespace game
