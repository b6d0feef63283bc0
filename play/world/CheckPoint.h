#pragma once
// A place to continue from after death. While the player stands in its
// trigger it shows a save prompt, unless it is already the saved place;
// the prompt's button saves this scene, its x and y and the player's facing.
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class CheckPoint : public Behaviour {
 public:
  static constexpr float kSamePlaceSquared = 1e-10f;  // squared distance of the saved place

  Ref<GameObject> UIGameObject;  // the save prompt

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

  // The save prompt's button: only while the prompt is shown.
  void SaveDataPosition();
  void ActiveUIGameObject(bool active);

 private:
  bool IsSavedPlace() const;
};

}  // namespace game
