#pragma once
// A shop zone: an area of the level that shows its prompt while the player
// stands in it; from the prompt the shop opens and the game pauses. Zones
// register with the scene's hub, which brings back the prompt of the zone
// that opened the shop when the shop closes.
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Collider2D;
}

namespace game {
using namespace engine;

class UIActive : public Behaviour {
 public:
  Ref<GameObject> UIGameObject;      // the prompt
  Ref<GameObject> UIGameObjectShop;  // the shop panel; none: the scene's shop

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

  // Refused while the first-play guide is still to come.
  void ActiveUIGameObjectShop(bool active);
  void ActiveUIGameObject(bool active);
  // ---- the hub's registry ----
  void EnableAction();
  bool CheckActiveButton();
  // Closes the other panels, then the shop, when this zone opened it.
  bool CheckActivePanel();

 private:
  bool PromptShown() const { return UIGameObject && UIGameObject->activeSelf(); }
  bool ShopShown() const { return UIGameObjectShop && UIGameObjectShop->activeSelf(); }
  int Id() const { return gameObject()->GetInstanceID(); }
  static void CloseOtherPanels();
};

}  // namespace game
