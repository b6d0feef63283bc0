#include "engine/data/Assets.h"

#include <algorithm>
#include <set>

#include "engine/data/FieldSet.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

struct Store {
  std::map<std::pair<std::string, std::string>, std::unique_ptr<Asset>> assets;  // (kind, name)
  std::map<std::string, std::unique_ptr<Scene>> templates;                       // one holder per template
  std::map<std::string, GameObject*> templateRoots;
  std::set<std::string> loading;  // guards against an asset that refers to itself
};

Store& St() {
  static Store s;
  return s;
}

// Marks a name as being loaded for the lifetime of the guard. Assets that
// load assets (a template placing a template) recurse once per link, so a
// chain longer than an object tree may be deep is refused too.
struct LoadingGuard {
  std::string key;
  bool tooDeep;
  bool ok;
  explicit LoadingGuard(std::string k)
      : key(std::move(k)),
        tooDeep(St().loading.size() >= static_cast<size_t>(SceneLoader::kMaxDepth)),
        ok(!tooDeep && St().loading.insert(key).second) {}
  ~LoadingGuard() {
    if (ok) St().loading.erase(key);
  }
  LoadingGuard(const LoadingGuard&) = delete;
  LoadingGuard& operator=(const LoadingGuard&) = delete;
  // Why the load may not go on: `itself` unless the chain is too long.
  std::string Why(const std::string& itself) const {
    return tooDeep ? "assets load assets more than " + std::to_string(SceneLoader::kMaxDepth) + " deep" : itself;
  }
};

}  // namespace

std::map<std::type_index, Assets::Loader>& Assets::Loaders() {
  static std::map<std::type_index, Loader> l;
  return l;
}

std::map<std::string, std::function<std::unique_ptr<ScriptableObject>()>>& Assets::ConfigTypes() {
  static std::map<std::string, std::function<std::unique_ptr<ScriptableObject>()>> t;
  return t;
}

bool Assets::CheckName(const std::string& name, std::string& error) {
  const char* why = nullptr;
  if (name.empty()) {
    why = "it is empty";
  } else if (name.front() == '/') {
    why = "it is absolute, and names are read inside the content folder";
  } else if (name.find('\0') != std::string::npos) {
    why = "it holds a NUL character";
  } else {
    for (size_t from = 0; from <= name.size() && !why;) {
      size_t to = std::min(name.find('/', from), name.size());
      if (name.compare(from, to - from, "..") == 0) why = "its '..' part leaves the content folder";
      from = to + 1;
    }
  }
  if (!why) return true;
  error = "the name '" + name + "' is refused: " + why;
  return false;
}

std::string Assets::TemplatePath(const std::string& name) {
  return Application::ContentDirectory() + "/templates/" + name + ".json";
}

std::string Assets::ConfigPath(const std::string& name) {
  return Application::ContentDirectory() + "/assets/" + name + ".json";
}

bool Assets::HasConfigType(const std::string& typeName) { return ConfigTypes().count(typeName) > 0; }

Object* Assets::LoadTemplateObject(const std::string& name, std::string& error) { return LoadTemplate(name, error); }

GameObject* Assets::LoadTemplate(const std::string& name, std::string& error) {
  auto& s = St();
  if (auto it = s.templateRoots.find(name); it != s.templateRoots.end()) return it->second;
  if (!CheckName(name, error)) return nullptr;
  LoadingGuard guard("template:" + name);
  if (!guard.ok) {
    error = guard.Why("template '" + name + "' places itself");
    return nullptr;
  }
  LoadErrors errors;
  Json doc;
  std::string path = TemplatePath(name);
  if (!SceneLoader::ReadJson(path, doc, errors)) {
    error = errors.Joined();
    return nullptr;
  }
  auto holder = std::make_unique<Scene>(name, -1, Scene::Kind::Template);
  GameObject* root = SceneLoader::BuildTemplate(*holder, doc, path, errors);
  if (!root) {
    error = errors.Joined();
    return nullptr;
  }
  s.templates[name] = std::move(holder);
  s.templateRoots[name] = root;
  return root;
}

ScriptableObject* Assets::LoadConfig(const std::string& name, std::string& error) {
  auto& s = St();
  auto key = std::make_pair(std::string("config"), name);
  if (auto it = s.assets.find(key); it != s.assets.end()) return static_cast<ScriptableObject*>(it->second.get());
  if (!CheckName(name, error)) return nullptr;
  LoadingGuard guard("config:" + name);
  if (!guard.ok) {
    error = guard.Why("asset '" + name + "' refers to itself");
    return nullptr;
  }
  LoadErrors errors;
  Json doc;
  std::string path = ConfigPath(name);
  if (!SceneLoader::ReadJson(path, doc, errors)) {
    error = errors.Joined();
    return nullptr;
  }
  if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
    error = path + ": expected an object with a \"type\"";
    return nullptr;
  }
  std::string type = doc["type"].get<std::string>();
  auto ct = ConfigTypes().find(type);
  if (ct == ConfigTypes().end()) {
    error = path + ".type: unknown asset type '" + type + "'";
    return nullptr;
  }
  std::unique_ptr<ScriptableObject> asset = ct->second();
  asset->assetName = name;
  FieldSet f(doc, nullptr, &errors, path);
  asset->Fields(f);
  f.CheckUnknown({"type"});
  if (errors.empty()) {
    LoadContext ctx(errors, path + ": " + type);
    asset->OnLoaded(ctx);
  }
  if (!errors.empty()) {
    error = errors.Joined();
    return nullptr;
  }
  ScriptableObject* p = asset.get();
  s.assets[key] = std::move(asset);
  return p;
}

Asset* Assets::LoadWith(std::type_index kind, const std::string& name, std::string& error) {
  auto& s = St();
  auto key = std::make_pair(std::string(kind.name()), name);
  if (auto it = s.assets.find(key); it != s.assets.end()) return it->second.get();
  auto l = Loaders().find(kind);
  if (l == Loaders().end()) {
    error = "no loader for assets of this kind ('" + name + "')";
    return nullptr;
  }
  if (!CheckName(name, error)) return nullptr;
  LoadingGuard guard(key.first + ":" + name);
  if (!guard.ok) {
    error = guard.Why("asset '" + name + "' refers to itself");
    return nullptr;
  }
  std::unique_ptr<Asset> a = l->second(name, error);
  if (!a) {
    if (error.empty()) error = "asset '" + name + "' could not be loaded";
    return nullptr;
  }
  a->assetName = name;
  Asset* p = a.get();
  s.assets[key] = std::move(a);
  return p;
}

void Assets::Clear() {
  auto& s = St();
  s.assets.clear();
  s.templateRoots.clear();
  s.templates.clear();
}

std::string Assets::TemplateNameOf(const GameObject* root) {
  for (auto& [name, r] : St().templateRoots)
    if (r == root) return name;
  return {};
}

}  // namespace engine
