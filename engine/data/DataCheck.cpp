#include "engine/data/DataCheck.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/data/SceneLoader.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

std::map<std::string, std::function<void(LoadErrors&)>>& Checks() {
  static std::map<std::string, std::function<void(LoadErrors&)>> c;
  return c;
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

int CheckAllData(LoadErrors& errors) {
  size_t before = errors.list.size();
  const std::string& root = Application::ContentDirectory();
  if (!CheckContentFolder(root, errors)) return static_cast<int>(errors.list.size() - before);
  for (const std::string& name : NamesIn(root + "/templates", ".json")) {
    std::string err;
    if (!Assets::LoadTemplate(name, err)) errors.Add(err);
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
  }
  for (auto& [name, check] : Checks()) check(errors);
  return static_cast<int>(errors.list.size() - before);
}

}  // namespace engine
