#include "engine/data/DataCheck.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/data/SceneLoader.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

std::map<std::string, std::function<void(LoadErrors&)>>& Checks() {
  static std::map<std::string, std::function<void(LoadErrors&)>> c;
  return c;
}

std::map<std::string, ObjectCheck>& ObjectChecks() {
  static std::map<std::string, ObjectCheck> c;
  return c;
}

void CheckObjects(const std::vector<const GameObject*>& objects, const std::string& file, LoadErrors& errors) {
  for (auto& [name, check] : ObjectChecks())
    for (const GameObject* go : objects) check(*go, file, errors);
}

// A template's objects, its root first, depth first.
void CollectTree(const GameObject& go, std::vector<const GameObject*>& out) {
  out.push_back(&go);
  for (const Transform* child : go.transform()->children()) CollectTree(*child->gameObject(), out);
}

// Files of a folder whose names end in `suffix`, sorted, with the suffix cut off.
std::vector<std::string> NamesIn(const std::string& dir, const std::string& suffix) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
    std::string f = e.path().filename().string();
    if (f.size() > suffix.size() && f.ends_with(suffix)) out.push_back(f.substr(0, f.size() - suffix.size()));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A content folder is a folder with a build list naming at least one scene.
bool CheckContentFolder(const std::string& root, LoadErrors& errors) {
  std::error_code ec;
  if (!std::filesystem::exists(root, ec)) {
    errors.Add(root + ": no content folder there");
    return false;
  }
  if (!std::filesystem::is_directory(root, ec)) {
    errors.Add(root + ": not a folder, so no content folder");
    return false;
  }
  size_t before = errors.list.size();
  std::vector<std::string> build = SceneManager::ReadBuildList(root, errors);
  if (build.empty() && errors.list.size() == before) errors.Add(root + "/build.json.scenes: lists no scene");
  return true;
}

}  // namespace

void RegisterDataCheck(const std::string& name, std::function<void(LoadErrors&)> check) {
  Checks()[name] = std::move(check);
}

void RegisterObjectCheck(const std::string& name, ObjectCheck check) { ObjectChecks()[name] = std::move(check); }

int CheckAllData(LoadErrors& errors) {
  size_t before = errors.list.size();
  const std::string& root = Application::ContentDirectory();
  if (!CheckContentFolder(root, errors)) return static_cast<int>(errors.list.size() - before);
  for (const std::string& name : NamesIn(root + "/templates", ".json")) {
    std::string err;
    const GameObject* top = Assets::LoadTemplate(name, err);
    if (!top) {
      errors.Add(err);
      continue;
    }
    std::vector<const GameObject*> tree;
    CollectTree(*top, tree);
    CheckObjects(tree, root + "/templates/" + name + ".json", errors);
  }
  for (const std::string& name : NamesIn(root + "/assets", ".json")) {
    std::string err;
    if (!Assets::LoadConfig(name, err)) errors.Add(err);
  }
  for (const std::string& name : NamesIn(root + "/scenes", ".scene.json")) {
    std::string path = root + "/scenes/" + name + ".scene.json";
    Json doc;
    if (!SceneLoader::ReadJson(path, doc, errors)) continue;
    Scene scratch(name, -1, Scene::Kind::Template);  // built, never made live
    SceneLoader::BuildScene(scratch, doc, path, errors);
    std::vector<const GameObject*> objects;
    for (const auto& go : scratch.objects()) objects.push_back(go.get());
    CheckObjects(objects, path, errors);
  }
  for (auto& [name, check] : Checks()) check(errors);
  return static_cast<int>(errors.list.size() - before);
}

}  // namespace engine
