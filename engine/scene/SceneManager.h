#pragma once
// Loads scenes by name or by build index (the order of data/build.json),
// at once or over a few frames with a progress value. A load destroys every
// object of the old scene (OnDisable, then OnDestroy) before the first
// creation step of the new one; objects kept across loads live on.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

struct LoadErrors;

class AsyncOperation {
 public:
  float progress = 0;  // 0 to 0.9 while reading and building, 1 once active
  bool isDone = false;
  bool failed = false;
};

class SceneManager {
 public:
  // The scene list of data/build.json; read on first use.
  static const std::vector<std::string>& BuildScenes();
  // Reads <content>/build.json ({"scenes": [names...]}). Every fault is an
  // error naming the file and the member: no file, no list, an entry that is
  // not the name of a scene file. An empty list is left to the caller.
  static std::vector<std::string> ReadBuildList(const std::string& contentDir, LoadErrors& errors);
  static void SetBuildScenes(std::vector<std::string> names);
  static int sceneCountInBuildSettings() { return static_cast<int>(BuildScenes().size()); }

  // Requests a load; it happens at the end of the current frame (at once
  // when no frame is running). Returns false when the scene is unknown.
  static bool LoadScene(const std::string& name);
  static bool LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

  // Loads now, from a file path or a parsed document (tests, fixtures).
  static bool LoadSceneNow(const std::string& name);
  static bool LoadSceneFromFile(const std::string& path, const std::string& name = "");

  static Scene* GetActiveScene();
  static Scene& Persistent();  // objects kept across loads
  static std::vector<Scene*> LoadedScenes();

  // Carries out a pending load (the frame loop calls it).
  static void ProcessPending();
  static bool HasPending();
  static void UnloadAll();  // quit and tests

  // Where the scene `name` is read from: <content>/scenes/<name>.scene.json,
  // unless a path was set for it.
  static std::string ScenePath(const std::string& name);
  // From now on every load of the scene `name` reads `path` (a test fixture
  // standing in for a scene of the build, so a death or a return reloads the
  // same file); an empty path goes back to the content folder.
  static void SetScenePath(const std::string& name, const std::string& path);
  static void ClearScenePaths();  // every scene from the content folder again (an engine reset)
};

// Loaded-scene searches.
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
  for (Scene* s : SceneManager::LoadedScenes())
    for (auto& go : s->objects()) {
      if (go->destroyRequested() || (!includeInactive && !go->activeInHierarchy())) continue;
      if (T* t = go->GetComponent<T>()) return t;
    }
  return nullptr;
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (Scene* s : SceneManager::LoadedScenes())
    for (auto& go : s->objects()) {
      if (go->destroyRequested() || (!includeInactive && !go->activeInHierarchy())) continue;
      for (T* t : go->GetComponents<T>()) out.push_back(t);
    }
  return out;
}

}  // namespace engine
