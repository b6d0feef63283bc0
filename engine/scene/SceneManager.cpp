/*
 * Holds the active scene and the persistent one, and decides when a load may replace the active
 * scene. A plain load outside a frame is built and switched in at once; one asked for during a
 * frame or another change, and every asynchronous one, becomes the single pending request that
 * ProcessPending carries out. Build finishes the new scene before Switch unloads the old, so a
 * failed load leaves the current scene in place. All state sits in one static State reached
 * through S().
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/data/SceneLoader.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"

namespace engine {
namespace {

// The one waiting load. For an asynchronous load, doc carries the parsed file from stage 0 to
// stage 1, and built carries the scene from stage 1 to the switch.
struct PendingLoad {
  std::string name;
  std::shared_ptr<AsyncOperation> op;  // null for a plain load
  int stage = 0;
  Json doc;
  std::unique_ptr<Scene> built;
};

struct State {
  std::unique_ptr<Scene> active;
  std::unique_ptr<Scene> persistent;
  std::vector<std::string> build;
  std::string buildFrom;  // content directory the list was read from
  bool buildSet = false;
  std::map<std::string, std::string> paths;  // scenes read from elsewhere than the content folder
  std::optional<PendingLoad> pending;
  // A count rather than a flag, so when Changing guards nest, only the end of the outermost one
  // lifts the block.
  int changing = 0;  // scene changes under way
};

State& S() {
  static State s;
  return s;
}

// While a scene changes, its steps may ask for another load; that one waits
// for the end of a frame instead of pulling the scene away mid-change.
struct Changing {
  Changing() { ++S().changing; }
  ~Changing() { --S().changing; }
  Changing(const Changing&) = delete;
  Changing& operator=(const Changing&) = delete;
};

// For the loaders that must finish before they return: they can't queue as LoadScene does, so they
// fail instead.
bool RefuseWhileChanging(const std::string& name) {
  if (S().changing == 0) return false;
  Log::Error("Scene '{}' cannot be loaded at once while a scene change is under way", name);
  return true;
}

// A scene name is read inside the content folder's scenes.
bool RefuseName(const std::string& name) {
  std::string error;
  if (Assets::CheckName(name, error)) return false;
  Log::Error("Scene '{}' couldn't be loaded: {}", name, error);
  return true;
}

// Gives -1 for a scene that is not in the build list; Build passes that on as the scene's build
// index.
int IndexOf(const std::string& name) {
  auto& b = SceneManager::BuildScenes();
  auto it = std::find(b.begin(), b.end(), name);
  return it == b.end() ? -1 : static_cast<int>(it - b.begin());
}

// Reads and builds a scene without running any of its steps.
std::unique_ptr<Scene> Build(const std::string& name, const std::string& path, const Json* parsed) {
  LoadErrors errors;
  Json read;
  // An asynchronous load hands in the document it parsed a stage earlier; the other loaders pass
  // null and the file is read here.
  if (!parsed && !SceneLoader::ReadJson(path, read, errors)) {
    for (auto& e : errors.list) Log::Error("{}", e);
    return nullptr;
  }
  auto scene = std::make_unique<Scene>(name, IndexOf(name), Scene::Kind::Level);
  if (!SceneLoader::BuildScene(*scene, parsed ? *parsed : read, path, errors)) {
    for (auto& e : errors.list) Log::Error("{}", e);
    return nullptr;
  }
  return scene;
}

// Swaps the built scene in: the old one leaves completely first.
void Switch(std::unique_ptr<Scene> next) {
  Changing changing;
  auto& s = S();
  if (s.active) {
    Engine::Get().NotifySceneUnloading(*s.active);
    s.active->UnloadAll();
    s.active.reset();
  }
  // Put in place before the notice and the activation, so callbacks that ask for the active scene
  // get the new one. Since the reset above, GetActiveScene() has returned null.
  s.active = std::move(next);
  Engine::Get().NotifySceneLoaded(*s.active);
  s.active->Activate();
}

// A newer load request replaces a waiting one; an asynchronous one replaced
// that way reports itself done and failed, so nobody waits for it forever.
void Supersede(PendingLoad next) {
  auto& s = S();
  if (s.pending && s.pending->op) {
    s.pending->op->failed = true;
    s.pending->op->isDone = true;
  }
  s.pending = std::move(next);
}

}  // namespace

const std::vector<std::string>& SceneManager::BuildScenes() {
  auto& s = S();
  // Reads the list once per content directory, unless SetBuildScenes has supplied one. The
  // directory is recorded before the read, so a broken build.json is logged once rather than on
  // every call.
  if (!s.buildSet && s.buildFrom != Application::ContentDirectory()) {
    s.buildFrom = Application::ContentDirectory();
    LoadErrors errors;
    s.build = ReadBuildList(s.buildFrom, errors);
    for (auto& e : errors.list) Log::Error("{}", e);
  }
  return s.build;
}

// A missing, unreadable or misshapen file gives an empty list, while a bad entry is reported and
// left out. Leaving it out shifts the later indexes: from "A", 5, "B" come A and B, and B has
// build index 1.
std::vector<std::string> SceneManager::ReadBuildList(const std::string& contentDir, LoadErrors& errors) {
  std::vector<std::string> names;
  const std::string path = contentDir + "/build.json";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    errors.Add(path + ": missing: a content folder lists its scenes in build.json");
    return names;
  }
  Json doc;
  if (!SceneLoader::ReadJson(path, doc, errors)) return names;
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    errors.Add(path + ": expected {\"scenes\": [names...]}");
    return names;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "scenes") errors.Add(path + "." + it.key() + ": unknown member");
  const Json& list = doc["scenes"];
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string where = path + ".scenes[" + std::to_string(i) + "]: ";
    std::string err;
    if (!list[i].is_string()) {
      errors.Add(where + "expected a scene name");
    } else if (!Assets::CheckName(list[i].get<std::string>(), err)) {
      errors.Add(where + err);
    } else {
      names.push_back(list[i].get<std::string>());
      std::string file = contentDir + "/scenes/" + names.back() + ".scene.json";
      // A name without a file is reported but stays in the list, so it keeps its index; LoadScene
      // refuses it when asked.
      if (!std::filesystem::is_regular_file(file, ec)) errors.Add(where + "no scene file " + file);
    }
  }
  return names;
}

void SceneManager::SetBuildScenes(std::vector<std::string> names) {
  S().build = std::move(names);
  S().buildSet = true;
}

std::string SceneManager::ScenePath(const std::string& name) {
  if (auto it = S().paths.find(name); it != S().paths.end()) return it->second;
  return Application::ContentDirectory() + "/scenes/" + name + ".scene.json";
}

void SceneManager::SetScenePath(const std::string& name, const std::string& path) {
  if (path.empty()) {
    S().paths.erase(name);
  } else {
    S().paths[name] = path;
  }
}

bool SceneManager::LoadScene(const std::string& name) {
  if (RefuseName(name)) return false;
  if (!std::filesystem::exists(ScenePath(name))) {
    Log::Error("Scene '{}' couldn't be loaded: it is not in the build ({} is missing)", name, ScenePath(name));
    return false;
  }
  // The caller may be a callback of the very scene that would be unloaded, so the request waits.
  // True then means accepted, not loaded: the build can still fail later.
  if (Engine::Get().inFrame() || S().changing > 0) {
    Supersede(PendingLoad{name, nullptr, 0, {}, nullptr});
    return true;
  }
  return LoadSceneNow(name);
}

bool SceneManager::LoadScene(int buildIndex) {
  auto& b = BuildScenes();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(b.size())) {
    Log::Error("Scene with build index {} couldn't be loaded: the build has {} scenes", buildIndex, b.size());
    return false;
  }
  return LoadScene(b[static_cast<size_t>(buildIndex)]);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  const bool refused = RefuseName(name);
  // A refused load still returns an operation, already done and failed, so callers can wait on the
  // result without testing for null.
  if (refused || !std::filesystem::exists(ScenePath(name))) {
    if (!refused)
      Log::Error("Scene '{}' couldn't be loaded: it is not in the build ({} is missing)", name, ScenePath(name));
    op->failed = true;
    op->isDone = true;
    return op;
  }
  // Queued even outside a frame; the work advances only through calls to ProcessPending.
  Supersede(PendingLoad{name, op, 0, {}, nullptr});
  return op;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  if (RefuseName(name) || RefuseWhileChanging(name)) return false;
  auto scene = Build(name, ScenePath(name), nullptr);
  if (!scene) return false;
  Switch(std::move(scene));
  return true;
}

bool SceneManager::LoadSceneFromFile(const std::string& path, const std::string& name) {
  // Two stems, because scene files have a double extension: Cave.scene.json becomes Cave.scene,
  // then Cave.
  std::string n = name.empty() ? std::filesystem::path(path).stem().stem().string() : name;
  if (RefuseWhileChanging(n)) return false;
  auto scene = Build(n, path, nullptr);
  if (!scene) return false;
  Switch(std::move(scene));
  return true;
}

bool SceneManager::HasPending() { return S().pending.has_value(); }

void SceneManager::ProcessPending() {
  auto& s = S();
  if (!s.pending) return;
  PendingLoad& p = *s.pending;
  if (!p.op) {
    std::string name = p.name;
    // Cleared before the load runs, so a request made by the scene's own steps becomes a new
    // pending one and is not wiped afterwards. The name is copied first because the reset destroys
    // p.
    s.pending.reset();
    LoadSceneNow(name);
    return;
  }
  // An asynchronous load reads in one frame, builds in the next, and
  // switches in the third.
  LoadErrors errors;
  // Returning keeps the request for the next call; breaking out leads to the shared failure ending
  // below the switch.
  switch (p.stage) {
    case 0:
      if (!SceneLoader::ReadJson(ScenePath(p.name), p.doc, errors)) break;
      p.op->progress = 0.45f;
      p.stage = 1;
      return;
    case 1:
      p.built = Build(p.name, ScenePath(p.name), &p.doc);
      if (!p.built) break;
      p.op->progress = 0.9f;
      p.stage = 2;
      return;
    default: {
      // The operation and the scene are taken out before the reset destroys p. The slot is then
      // free for a load that Switch's callbacks may ask for, and op can still be marked done.
      auto op = p.op;
      auto built = std::move(p.built);
      s.pending.reset();
      Switch(std::move(built));
      op->progress = 1;
      op->isDone = true;
      return;
    }
  }
  // Holds only errors from the read in stage 0, as Build logs its own.
  for (auto& e : errors.list) Log::Error("{}", e);
  p.op->failed = true;
  p.op->isDone = true;
  s.pending.reset();
}

Scene* SceneManager::GetActiveScene() { return S().active.get(); }

Scene& SceneManager::Persistent() {
  auto& s = S();
  if (!s.persistent) {
    s.persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1, Scene::Kind::Persistent);
    // Activated while still empty, so the scene is already live when objects are moved into it.
    s.persistent->Activate();
  }
  return *s.persistent;
}

// The active scene comes first. The pointers are borrowed and last only until that scene is
// unloaded.
std::vector<Scene*> SceneManager::LoadedScenes() {
  std::vector<Scene*> out;
  auto& s = S();
  if (s.active) out.push_back(s.active.get());
  if (s.persistent) out.push_back(s.persistent.get());
  return out;
}

void SceneManager::UnloadAll() {
  auto& s = S();
  // Held to the end, so a LoadScene call from a leaving step is queued instead of run, and the
  // second reset of pending drops it.
  Changing changing;
  s.pending.reset();
  if (s.active) {
    Engine::Get().NotifySceneUnloading(*s.active);
    s.active->UnloadAll();
    s.active.reset();
  }
  // Goes after the active scene, whose leaving steps can therefore still reach persistent objects.
  if (s.persistent) {
    Engine::Get().NotifySceneUnloading(*s.persistent);
    s.persistent->UnloadAll();
    s.persistent.reset();
  }
  s.pending.reset();  // asked for by the leaving steps
  // Makes the next BuildScenes call read the list again, even one set by hand. Scene path
  // overrides stay until ClearScenePaths.
  s.buildSet = false;
  s.buildFrom.clear();
}

void SceneManager::ClearScenePaths() { S().paths.clear(); }

}  // namespace engine
