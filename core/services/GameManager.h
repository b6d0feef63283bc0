#pragma once
// The scene-flow hub every scene holds. It carries what the rest of the game
// reads through its instance (the player, the main camera, this scene's
// identity), watches network reachability and covers the screen while the
// device is offline, and, when a gameplay scene starts, places the player
// and fades the scene in. It changes scenes behind a transition: a load in
// the background behind the loading bar, a fade to black, or a teleport in
// which the player dissolves away and back in. Every wait of a transition is
// in game time, so it stands still while a panel holds the time scale at 0.
// Scene objects that offer an interaction (checkpoints, the boss gate,
// teleport posts, NPCs, shop zones) register their handlers here when they
// start; each handler lives as long as the object that registered it.
#include <functional>
#include <memory>
#include <string>

#include "core/foundation/Singleton.h"
#include "core/foundation/TypeResourcesScenes.h"
#include "core/services/NPCInfor.h"
#include "core/services/TeleGameObject.h"
#include "core/services/UIGameObject.h"
#include "core/services/UILoadScene.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Event.h"
#include "engine/ui/UiImage.h"

namespace engine {
class AsyncOperation;
class SpriteRenderer;
}

namespace game {
using namespace engine;

class IPlayerHub;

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
  TeleGameObject teleGameObject;
  UIGameObject uIGameObject;
  NPCInfor nPCInfor;
  bool AllowActiveLoading = true;  // the connectivity watch is active
  Ref<GameObject> loading;         // the overlay covering the screen while offline
  bool Internet = false;           // the last reachability poll

  static constexpr float kInternetPollSeconds = 0.34f;  // real time
  static constexpr float kSceneFadeDelaySeconds = 1.5f;  // before a fade at scene start or before a load
  static constexpr float kTeleportDelaySeconds = 1;      // before a teleport's dissolve or its fade-in
  // Every fade and dissolve moves by speedDissolve x kStepAmount once per step.
  static constexpr float kStepSeconds = 0.05f;
  static constexpr float kStepAmount = 0.05f;
  static constexpr float kLoadBarSeconds = 0.01f;  // between updates of the loading bar
  static constexpr float kLoadBarMax = 0.9f;       // the bar never shows more
  static constexpr float kDissolveWhole = -0.1f;   // "_Thresh" of a whole sprite
  static constexpr float kDissolveGone = 1;        // "_Thresh" of a vanished sprite

  // A scene of the build list (build.json), the only names a transition loads.
  static bool IsSceneOfBuild(const std::string& name);

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;

  void Awake() override { Singleton<GameManager>::Awake(); }
  // The scene start sequence.
  void Start() override;
  // Disabling the hub ends its timed routines (the watch, fades, loads).
  void OnDisable() override { StopAllRoutines(); }

  // Sets the watch on or off: off shows the overlay, on hides it.
  void ActiveLoading(bool active);

  // ---- scene changes; a name that is not a scene of the build starts nothing ----
  // Shows the loading panel and loads in the background with the bar.
  void LoadScene(const std::string& name);
  // Fades to black, stores the facing and loads `newScene` at once.
  void EnableImageLoad(const std::string& newScene);
  // The fade from black at scene start.
  void DisableImage();

  // ---- the registries: each appends, in registration order, handlers that
  // run while `owner` lives ----
  using Action = std::function<void()>;
  using Check = std::function<bool()>;
  void AddCheckPoint(const Object* owner, Action action);
  // A teleport post: its cancel, departure-effect and interact handlers.
  void AddTelePost(const Object* owner, Action action, Action action1, Check check);
  // A shop zone: its show/hide, open, interact and close handlers.
  void AddUIGameObject(const Object* owner, Action action, Action actionOn, Check check, Check checkOff);
  // An NPC: its end-of-dialogue, open and interact handlers.
  void AddNPCInfor(const Object* owner, Action action, Action actionOn, Check check);
  void SetIDUIGameObject(int id) { uIGameObject.id = id; }
  int GetIDUIGameObject() const { return uIGameObject.id; }
  int GetIDNPCUIInfor() const { return nPCInfor.id; }
  // The NPC `id` speaks: the dialogue book opens on `localizedString`.
  void ActiveNPCUI(const LocalizedString& localizedString, int id);
  // The shop panel was shown or hidden.
  void InvokeUIGameObject() { uIGameObject.actionUIGameObject.Invoke(); }
  // A dialogue ended.
  void InvokeNPCInfor() { nPCInfor.nPCAction.Invoke(); }
  // Closes the open in-scene panel: the dialogue book if it was open, else
  // the first shop zone that closes its panel, else the teleport map.
  void OffAllPanel();
  // The dialogue book's object is active in the hierarchy.
  bool ActiveNPC() const;

  // ---- teleports ----
  // Records the post `id` reached at `posi`, takes the control and opens the
  // teleport map; true when it did. A scene without a map only records it.
  bool EnableTelePost(int id, Vector2 posi);
  // Closes the map without travel; nothing without a registered cancel.
  void DisableTelePost();
  // The departure: the player dissolves, the screen fades, the target loads.
  void MoveByTelePost(TypeResourcesScenes target);
  // The arrival at scene start: the scene fades in, the player dissolves in.
  void MovedByTelePost();
  int GetIDTelePost() const { return teleGameObject.id; }

  // ---- the fade image ----
  void ActiveImage(bool active);
  // Transparent white, shown.
  void ActiveImageA();
  void SetColorImageUI(Color color);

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
  bool CheckSceneName(const std::string& name, const char* operation) const;
  float FadeStep() const { return speedDissolve * kStepAmount; }
  Routine ShowLoadProgress(std::shared_ptr<AsyncOperation> load);
  Routine FadeFromBlack();
  Routine FadeToBlackAndLoad(std::string newScene);
  Routine MoveTele(std::string target);
  Routine MovedTele();
  // The fade image and the music together, in steps of FadeStep().
  Routine FadeImageIn();
  Routine FadeImageOut();
  void SetImageAlpha(float alpha);
  void ShowTeleMap(bool shown);
  // The player's hub, renderer and control; each is skipped when absent.
  IPlayerHub* PlayerHub() const;
  SpriteRenderer* PlayerRenderer() const;
  void ActivePlayerHub(bool active, bool activeAnimator);
  // The teleport's "_Thresh" dissolve from one value to the other.
  Routine Dissolve(float from, float to);
  void SetThresh(float x);
  // Keeps the stored checkpoint and stores the player's facing.
  void SaveFacing();
};

}  // namespace game
