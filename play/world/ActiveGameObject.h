#pragma once
// A one-sided trigger: as the player leaves it, its linked object is shown on
// one side (right, or left with `left`) and hidden on the other; leaving
// exactly at the trigger's x hides it. A second after the scene starts the
// object is hidden unless `check` keeps it.
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class ActiveGameObject : public Behaviour {
 public:
  static constexpr float kStartHideSeconds = 1;  // game seconds after the scene starts

  Ref<GameObject> gameobject;  // the linked object
  bool left = false;           // shown when the player leaves toward the left
  bool check = false;          // keeps the linked object shown when the scene starts

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;
  void OnTriggerExit2D(Collider2D& other) override;

  void SetCheck(bool value) { check = value; }

 private:
  Routine HideAtStart();
  void Show(bool shown);
};

}  // namespace game
