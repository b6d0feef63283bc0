#pragma once
// The scene-flow hub every scene holds. It carries what the rest of the game
// reads through its instance (the player, the main camera, this scene's
// identity), watches network reachability and covers the screen while the
// device is offline, and, when a gameplay scene starts, places the player
// and fades the scene in.
#include "core/foundation/Singleton.h"
#include "core/foundation/TypeResourcesScenes.h"
#include "core/services/UILoadScene.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Event.h"
#include "engine/ui/UiImage.h"

namespace game {
using namespace engine;

class GameManager : public Singleton<GameManager> {
 public:
  Event<> CheckPoint;  // interaction handlers of checkpoints and the boss gate
  // The player and the main camera write themselves here when they are
  // created; a scene without them may name them as authored references.
  Ref<GameObject> player;
  Ref<GameObject> mainCamera;
  Ref<UiImage> imageUI;  // full-screen fade image, authored shown and opaque black
  float speedDissolve = 1;
  TypeResourcesScenes typeResourcesScenes = TypeResourcesScenes::No_Scene;
  UILoadScene uILoadScene;
  Ref<Material> material;  // the teleport dissolve ("_Thresh")
  Ref<engine::Sprite> sprite;  // the player sprite shown during a dissolve
  bool AllowActiveLoading = true;  // the connectivity watch is active
  Ref<GameObject> loading;         // the overlay covering the screen while offline
  bool Internet = false;           // the last reachability poll

  static constexpr float kInternetPollSeconds = 0.34f;  // real time

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;

  void Awake() override { Singleton<GameManager>::Awake(); }
  // The scene start sequence.
  void Start() override;
  // Disabling the hub ends its timed routines (the watch, fades, loads).
  void OnDisable() override { StopAllRoutines(); }

  // Sets the watch on or off: off shows the overlay, on hides it.
  void ActiveLoading(bool active);

  // The fade from black at scene start and the arrival by teleport.
  void DisableImage();
  void MovedByTelePost();

  Transform* GetPlayer() const { return player ? player->transform() : nullptr; }
  void SetPlayer(Transform* t) { player = t ? t->gameObject() : nullptr; }
  Transform* GetMainCamera() const { return mainCamera ? mainCamera->transform() : nullptr; }
  void SetMainCamera(Transform* t) { mainCamera = t ? t->gameObject() : nullptr; }
  TypeResourcesScenes TypeResourcesSceness() const { return typeResourcesScenes; }
  engine::Sprite* Sprite() const { return sprite.get(); }
  float SpeedDissolve() const { return speedDissolve; }
  // The fade image's object is active in the hierarchy.
  bool ImagePanel() const;

 private:
  Routine GetInternet();
  // Places the player from the save store's records; false for an arrival
  // by teleport, which runs its own sequence instead of the fade.
  bool PlacePlayer(GameObject& playerObject);
  bool PlaceAtSceneEntry(GameObject& playerObject);
  // What the scene start leaves behind once the fade is over.
  void ShowScene();
};

}  // namespace game
