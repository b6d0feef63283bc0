#pragma once
// A teleport post. While the player stands in its trigger it shows a
// prompt; the prompt's button records the post as reached and opens the
// teleport map. When the map closes, only the post that opened it reacts:
// a cancel shows its prompt again, a departure shows its effect.
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class GateMove : public Behaviour {
 public:
  Ref<GameObject> UIGameObject;      // the prompt
  Ref<GameObject> GameObjectEffect;  // the departure effect

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

  // The prompt's button: only while the player has control.
  void Move();
  void ActiveUIGameObject(bool active);
  // Registered handlers; each reacts only for the post that opened the map.
  void EnableMove();
  void EnableEffect();
  // The interact handler: with the prompt shown, closes the open panels and
  // uses the post; returns whether the prompt was shown.
  bool CheckActiveButton();

 private:
  bool IsMine() const;
};

}  // namespace game
