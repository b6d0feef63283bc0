/*
 * Runs a scene from arrival to departure: it places the player, fades picture and music, and loads
 * the next scene. Start picks the arrival, by teleport, scene entry or checkpoint, from the save
 * store; the departures write the facing and the teleport mark into that store just before
 * loading, which is how one scene tells the next where to begin. Long steps are routines that
 * switch the player off first and, on arrival, on again at the end. It also passes calls between
 * posts, panels, the dialogue book and their subscribers.
 */
#include "core/services/GameManager.h"

#include <algorithm>

#include "core/save/DataManager.h"
#include "core/services/AudioManager.h"
#include "core/services/IDeviceCheck.h"
#include "core/services/IPlayerHub.h"
#include "core/services/IUITelePost.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneManager.h"

namespace game {
namespace {

void SetSpriteWhite(GameObject& playerObject) {
  if (auto* renderer = playerObject.GetComponent<SpriteRenderer>()) renderer->color = Color{1, 1, 1, 1};
}

// The music volumes of the fades, through the sound service when the scene has one.
float MusicVolume() {
  // Without a sound service the volume reads as 0 and writes are dropped, so the fades still run
  // for the picture alone.
  AudioManager* sound = AudioManager::Instance();
  return sound ? sound->GetVolumeCurrentAudioBackground() : 0.0f;
}

void SetMusicVolume(float volume) {
  if (AudioManager* sound = AudioManager::Instance()) sound->SetVolumeAudioBackground(volume);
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
  f("teleGameObject", teleGameObject);
  f("uIGameObject", uIGameObject);
  f("nPCInfor", nPCInfor);
  f("AllowActiveLoading", AllowActiveLoading);
  f("loading", loading);
  f("Internet", Internet);
}

void GameManager::Methods(MethodSet& m) {
  m("ActiveLoading", &GameManager::ActiveLoading);
  m("LoadScene", &GameManager::LoadScene);
  m("EnableImageLoad", &GameManager::EnableImageLoad);
  m("DisableTelePost", &GameManager::DisableTelePost);
  m("MoveByTelePost", &GameManager::MoveByTelePost);
  m("InvokeUIGameObject", &GameManager::InvokeUIGameObject);
  m("InvokeNPCInfor", &GameManager::InvokeNPCInfor);
  m("OffAllPanel", &GameManager::OffAllPanel);
  m("ActiveImage", &GameManager::ActiveImage);
  m("ActiveImageA", &GameManager::ActiveImageA);
}

void GameManager::Start() {
  Internet = false;
  StartRoutine(GetInternet());
  // This and the connection poll come before the early return below, so menu scenes get them too.
  if (IDeviceCheck* check = IDeviceCheck::Current()) check->UpdateData();
  // Menu scenes hold an inactive store and no fade image: they end here.
  if (!DataManager::Instance() || !imageUI) return;
  GameObject* playerObject = player.get();
  if (!playerObject) {
    Log::Error("GameManager of {}: no player is set, so the player is not placed", ToString(typeResourcesScenes));
    // The picture still fades in, or the screen would stay black; with no player the hub calls
    // inside the fade do nothing.
    DisableImage();
    return;
  }
  // The stored facing goes on first: a scene entry may replace it in PlaceAtSceneEntry, while the
  // checkpoint and a teleport keep it.
  playerObject->transform()->SetLocalScale({DataManager::Instance()->positionPlayer.direction, 1, 1});
  if (auto* hub = playerObject->GetComponent<IPlayerHub>()) hub->SetPlayerInfor();
  else Log::Error("GameManager of {}: the player {} has no hub, so its resources are not loaded",
                  ToString(typeResourcesScenes), playerObject->name);
  // False means arrival by teleport, where MovedByTelePost has already started its own fade; a
  // second one would fight it over the same image and music.
  if (!PlacePlayer(*playerObject)) return;
  DisableImage();
  SetSpriteWhite(*playerObject);
}

// Tries teleport, then scene entry, then checkpoint, and the first that applies wins. The caller
// must have checked that the store exists, since it is dereferenced here untested.
bool GameManager::PlacePlayer(GameObject& playerObject) {
  DataManager& store = *DataManager::Instance();
  Transform& t = *playerObject.transform();
  // Arrival by teleport: the last post listed for this scene wins.
  if (store.telePost.move) {
    // The mark is cleared on arrival, so that a later start of a scene is not taken for a teleport
    // again.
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

// Returns true only if it has set the position; false leaves the player untouched for the
// checkpoint.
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
    // The entry serves one arrival: a load flag left on would bring the next start here instead of
    // to the checkpoint.
    store.SavaDataLoadScene(typeResourcesScenes, false, false);
    return true;
  }
  return false;
}

Routine GameManager::GetInternet() {
  while (true) {
    // While this is off, Internet keeps its last value and the overlay is left alone, but the loop
    // goes on and resumes once it is on again.
    if (AllowActiveLoading) {
      Internet = Application::InternetReachability() != NetworkReachability::NotReachable;
      // The overlay should show exactly when there is no connection, so equal values mean it is
      // wrong: shown (true) while online (true) hides it, hidden (false) while offline (false)
      // shows it.
      if (GameObject* overlay = loading.get(); overlay && overlay->activeSelf() == Internet) overlay->SetActive(!Internet);
    }
    co_await WaitRealSeconds(kInternetPollSeconds);
  }
}

// True hides the overlay at once and lets the poll decide from then on; false shows it and stops
// the poll from hiding it.
void GameManager::ActiveLoading(bool active) {
  AllowActiveLoading = active;
  if (GameObject* overlay = loading.get()) overlay->SetActive(!active);
}

// ---- scene changes ----

bool GameManager::IsSceneOfBuild(const std::string& name) {
  const std::vector<std::string>& scenes = SceneManager::BuildScenes();
  return std::find(scenes.begin(), scenes.end(), name) != scenes.end();
}

// Callers ask this before they change anything, so a wrong name leaves the player, the image and
// the panels as they were.
bool GameManager::CheckSceneName(const std::string& name, const char* operation) const {
  if (IsSceneOfBuild(name)) return true;
  Log::Error("GameManager of {}: {} was asked for '{}', which is not a scene of build.json, so nothing starts",
             ToString(typeResourcesScenes), operation, name);
  return false;
}

void GameManager::LoadScene(const std::string& name) {
  if (!CheckSceneName(name, "LoadScene")) return;
  if (GameObject* panel = uILoadScene.uiGameObject.get()) panel->SetActive(true);
  StartRoutine(ShowLoadProgress(SceneManager::LoadSceneAsync(name)));
}

// The routine holds its own share of the operation, which keeps it alive across the waits.
Routine GameManager::ShowLoadProgress(std::shared_ptr<AsyncOperation> load) {
  // The load reports 0.9 once built; the bar stops there and the scene switches.
  constexpr float kBuilt = 0.9f;
  while (!load->isDone) {
    // Progress is scaled so that 0.9 fills the bar: 0.45 gives 0.45 / 0.9 = 0.5, then the clamp
    // keeps it at or below kLoadBarMax.
    if (Slider* bar = uILoadScene.slider.get()) bar->SetValue(std::clamp(load->progress / kBuilt, 0.0f, kLoadBarMax));
    co_await WaitSeconds(kLoadBarSeconds);
  }
}

void GameManager::EnableImageLoad(const std::string& newScene) {
  if (!CheckSceneName(newScene, "EnableImageLoad")) return;
  StartRoutine(FadeToBlackAndLoad(newScene));
}

// The name is taken by value because the routine outlives the call that passed it.
Routine GameManager::FadeToBlackAndLoad(std::string newScene) {
  ActivePlayerHub(false, false);
  co_await WaitSeconds(kSceneFadeDelaySeconds);
  co_await FadeImageOut();
  SaveFacing();
  // With the teleport mark off, the next scene places the player by its entry or the checkpoint.
  if (DataManager* store = DataManager::Instance()) store->SaveDataTelePostMove(false);
  SceneManager::LoadScene(newScene);
}

void GameManager::DisableImage() { StartRoutine(FadeFromBlack()); }

Routine GameManager::FadeFromBlack() {
  // The fade image is authored shown and opaque black.
  ActivePlayerHub(false, false);
  co_await WaitSeconds(kSceneFadeDelaySeconds);
  co_await FadeImageIn();
  // The image goes off only after its alpha has reached 0, and the player gets control back last.
  ActiveImage(false);
  ActivePlayerHub(true, false);
}

// ---- the registries ----

void GameManager::AddCheckPoint(const Object* owner, Action action) { CheckPoint.Subscribe(owner, std::move(action)); }

// Registers a post in three lists under one owner: action runs when DisableTelePost closes the
// map, action1 when MoveByTelePost departs.
void GameManager::AddTelePost(const Object* owner, Action action, Action action1, Check check) {
  teleGameObject.telePostsAction.Subscribe(owner, std::move(action));
  teleGameObject.effectTelePostsAction.Subscribe(owner, std::move(action1));
  teleGameObject.predicateCheckActive.Subscribe(owner, std::move(check));
}

// Only checkOff takes part in OffAllPanel; the first one to return true ends the search there.
void GameManager::AddUIGameObject(const Object* owner, Action action, Action actionOn, Check check, Check checkOff) {
  uIGameObject.actionUIGameObject.Subscribe(owner, std::move(action));
  uIGameObject.onActionUIGameObject.Subscribe(owner, std::move(actionOn));
  uIGameObject.predicateCheckActive.Subscribe(owner, std::move(check));
  uIGameObject.predicateCheckOff.Subscribe(owner, std::move(checkOff));
}

void GameManager::AddNPCInfor(const Object* owner, Action action, Action actionOn, Check check) {
  nPCInfor.nPCAction.Subscribe(owner, std::move(action));
  nPCInfor.onNPCAction.Subscribe(owner, std::move(actionOn));
  nPCInfor.predicateCheckActive.Subscribe(owner, std::move(check));
}

void GameManager::ActiveNPCUI(const LocalizedString& localizedString, int id) {
  // The id is stored before the book is checked, so it names the last speaker even when nothing
  // opens.
  nPCInfor.id = id;
  INPCUI* book = nPCInfor.nPCUI.get();
  if (!book) {
    Log::Error("GameManager of {}: NPC {} speaks, but no dialogue book is set (nPCInfor.nPCUI), so nothing opens",
               ToString(typeResourcesScenes), id);
    return;
  }
  book->GetText(localizedString);
}

void GameManager::OffAllPanel() {
  // An open book has closed the other panels and ended its dialogue.
  if (INPCUI* book = nPCInfor.nPCUI.get(); book && book->CheckEndText()) return;
  if (uIGameObject.predicateCheckOff.InvokeUntilTrue()) return;
  GameObject* map = teleGameObject.telePostGameObject.get();
  if (auto* panel = map ? map->GetComponent<IUITelePost>() : nullptr) panel->CheckActive();
}

bool GameManager::ActiveNPC() const {
  const INPCUI* book = nPCInfor.nPCUI.get();
  return book && book->Shown();
}

// ---- teleports ----

bool GameManager::EnableTelePost(int id, Vector2 posi) {
  // Id and position are recorded even without a map. False tells the caller that nothing opened;
  // the player has not been switched off in that case.
  teleGameObject.id = id;
  if (DataManager* store = DataManager::Instance()) store->SaveDataTelePost(typeResourcesScenes, posi);
  if (!teleGameObject.telePostGameObject) {
    Log::Error("GameManager of {}: post {} is recorded, but no teleport map is set (teleGameObject.telePostGameObject), "
               "so nothing opens", ToString(typeResourcesScenes), id);
    return false;
  }
  ActivePlayerHub(false, false);
  ShowTeleMap(true);  // the post itself holds the game still
  return true;
}

void GameManager::DisableTelePost() {
  // With no post subscribed the call ends here, leaving map and player as they are.
  if (!teleGameObject.telePostsAction.HasSubscribers()) return;
  teleGameObject.telePostsAction.Invoke();  // the post that opened the map lets the game go on
  ShowTeleMap(false);
  ActivePlayerHub(true, false);
}

void GameManager::MoveByTelePost(TypeResourcesScenes target) {
  const std::string name(ToString(target));
  if (!CheckSceneName(name, "MoveByTelePost")) return;
  // Puts the fade image up fully transparent; FadeImageOut later turns it black.
  ActiveImageA();
  ActivePlayerHub(false, true);
  // The post that opened the map shows its effect and lets the game go on:
  // until then the departure stands still.
  teleGameObject.effectTelePostsAction.Invoke();
  ShowTeleMap(false);
  StartRoutine(MoveTele(name));
}

Routine GameManager::MoveTele(std::string target) {
  co_await WaitSeconds(kTeleportDelaySeconds);
  if (AudioManager* sound = AudioManager::Instance()) sound->SpawnAudio(TypeResourcesAudio::Teleport);
  float x = kDissolveWhole;
  if (SpriteRenderer* renderer = PlayerRenderer()) renderer->sprite = sprite;
  // The threshold is set before the material goes on, so the player starts whole and not at the
  // value an earlier dissolve left in the material.
  SetThresh(x);
  if (SpriteRenderer* renderer = PlayerRenderer()) renderer->material = material;
  if (IPlayerHub* hub = PlayerHub()) hub->NotGetDamage();
  co_await Dissolve(x, kDissolveGone);
  co_await FadeImageOut();
  SaveFacing();
  // This mark sends the next scene's PlacePlayer down its teleport branch, so it has to be written
  // before the load.
  if (DataManager* store = DataManager::Instance()) store->SaveDataTelePostMove(true);
  SceneManager::LoadScene(target);
}

void GameManager::MovedByTelePost() {
  // The scene start has placed the player at the post; the fade image is shown and opaque black.
  ActivePlayerHub(false, true);
  StartRoutine(MovedTele());
}

Routine GameManager::MovedTele() {
  co_await WaitSeconds(kTeleportDelaySeconds);
  co_await FadeImageIn();
  if (AudioManager* sound = AudioManager::Instance()) sound->SpawnAudio(TypeResourcesAudio::Teleport);
  float x = kDissolveGone;
  // Holds the player's usual material across the waits; it goes back on once the dissolve has made
  // the player whole.
  Ref<Material> remembered;
  if (SpriteRenderer* renderer = PlayerRenderer()) {
    remembered = renderer->material;
    renderer->sprite = sprite;
  }
  // Set to gone before the material goes on, so the player does not flash up whole before the
  // dissolve begins.
  SetThresh(x);
  if (SpriteRenderer* renderer = PlayerRenderer()) {
    renderer->material = material;
    // Start returns before SetSpriteWhite on a teleport arrival, so the colour is made white here.
    renderer->color = Color{1, 1, 1, 1};
  }
  co_await Dissolve(x, kDissolveWhole);
  if (SpriteRenderer* renderer = PlayerRenderer()) renderer->material = remembered;
  ActivePlayerHub(true, true);
  ActiveImage(false);
}

void GameManager::ShowTeleMap(bool shown) {
  if (GameObject* map = teleGameObject.telePostGameObject.get()) map->SetActive(shown);
}

// Counts up or down depending on the two ends. The last step may overshoot: from 0 to 1 with a
// step of 0.3 it writes 0.3, 0.6, 0.9 and 1.2, and the closing write sets 1. Equal ends skip the
// loop and only write the value.
Routine GameManager::Dissolve(float from, float to) {
  // One fade step at a time, towards `to`, which is written exactly at the end.
  const float a = FadeStep();
  const bool up = to > from;
  float x = from;
  while (up ? x < to : x > to) {
    x = up ? x + a : x - a;
    SetThresh(x);
    co_await WaitSeconds(kStepSeconds);
  }
  SetThresh(to);
}

void GameManager::SetThresh(float x) {
  if (Material* m = material.get()) m->SetFloat("_Thresh", x);
}

// ---- fades ----

Routine GameManager::FadeImageIn() {
  // The music rises to twice its setting (at most full volume) and comes back to it at the end.
  const float music = MusicVolume();
  // The volume must be read before this line, since it is both the rate of the rise and the value
  // restored at the end. Muting first also lets the music switch happen in silence.
  SetMusicVolume(0);
  if (AudioManager* sound = AudioManager::Instance()) sound->PlayAudioFight(false);
  const float a = FadeStep();
  float y = 1, m = 0;
  while (y > 0) {
    y -= a;
    SetImageAlpha(y);
    // With music at 0.4 and a step of 0.25, four steps take m to 0.8 while y falls from 1 to 0;
    // the closing write then sets 0.4.
    m += 2 * a * music;
    SetMusicVolume(m);
    co_await WaitSeconds(kStepSeconds);
  }
  SetImageAlpha(0);
  SetMusicVolume(music);
}

Routine GameManager::FadeImageOut() {
  const float music = MusicVolume();
  const float a = FadeStep();
  float y = 0, m = music;
  ActiveImage(true);
  while (y < 1) {
    y += a;
    SetImageAlpha(y);
    // Falls in proportion to the setting, so sound and picture finish together: from 0.4 with a
    // step of 0.25 it goes 0.3, 0.2, 0.1, 0.
    m -= a * music;
    SetMusicVolume(m);
    co_await WaitSeconds(kStepSeconds);
  }
  // The loop may carry y above 1 and m below 0, so both ends are written exactly.
  SetImageAlpha(1);
  SetMusicVolume(0);
}

void GameManager::SetImageAlpha(float alpha) {
  if (imageUI) imageUI->color = Color{0, 0, 0, alpha};
}

void GameManager::ActiveImage(bool active) {
  if (imageUI) imageUI->gameObject()->SetActive(active);
}

void GameManager::ActiveImageA() {
  SetColorImageUI(Color{1, 1, 1, 0});
  ActiveImage(true);
}

void GameManager::SetColorImageUI(Color color) {
  if (imageUI) imageUI->color = color;
}

// ---- the player ----

IPlayerHub* GameManager::PlayerHub() const {
  // Looked up afresh on each call, so a routine that resumes after a wait does not hold a stale
  // pointer; null means no player or no hub, and callers test for it.
  GameObject* playerObject = player.get();
  return playerObject ? playerObject->GetComponent<IPlayerHub>() : nullptr;
}

SpriteRenderer* GameManager::PlayerRenderer() const {
  GameObject* playerObject = player.get();
  return playerObject ? playerObject->GetComponent<SpriteRenderer>() : nullptr;
}

void GameManager::ActivePlayerHub(bool active, bool activeAnimator) {
  if (IPlayerHub* hub = PlayerHub()) hub->ActivePlayer(active, activeAnimator);
}

// Stores the player's position as well as its x scale; Start in the next scene applies the stored
// direction as the scale again. It must run before the load, while the player still exists.
void GameManager::SaveFacing() {
  DataManager* store = DataManager::Instance();
  GameObject* playerObject = player.get();
  if (!store || !playerObject) return;
  const Transform& t = *playerObject->transform();
  store->SaveDataPositionPlayer(TypeResourcesScenes::No_Scene, {t.position().x, t.position().y}, t.localScale().x);
}

// Asks for the state in the hierarchy, so an image under a hidden parent counts as not shown.
bool GameManager::ImagePanel() const { return imageUI && imageUI->gameObject()->activeInHierarchy(); }

}  // namespace game
