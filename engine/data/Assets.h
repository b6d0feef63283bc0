#pragma once
// Named assets loaded at run time: configuration assets
// (data/assets/<Name>.json with a "type"), templates (data/templates/<name>.json)
// and whatever other kinds the modules register a loader for (sprites,
// sounds, animation controllers). Each is loaded once and kept.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/scene/Object.h"

namespace engine {

class FieldSet;
class GameObject;
class LoadContext;

// Something loaded by name.
class Asset : public Object {
 public:
  std::string assetName;
};

// A configuration asset: a plain record of authored fields.
class ScriptableObject : public Asset {
 public:
  virtual void Fields(FieldSet&) {}
  // Checks the loaded values together; errors name the file and the asset.
  virtual void OnLoaded(LoadContext&) {}
};

class Assets {
 public:
  using Loader = std::function<std::unique_ptr<Asset>(const std::string& name, std::string& error)>;

  // Registers how assets of kind T (and kinds derived from it) are loaded.
  template <typename T>
  static void RegisterLoader(Loader loader) {
    Loaders()[std::type_index(typeid(T))] = std::move(loader);
  }
  // Registers a configuration asset type under the name its files give as "type".
  template <typename T>
  static void RegisterConfigType(const std::string& typeName) {
    ConfigTypes()[typeName] = [] { return std::unique_ptr<ScriptableObject>(new T()); };
  }

  template <typename T>
  static T* Load(const std::string& name, std::string* error = nullptr) {
    std::string err;
    Object* o = nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      o = LoadTemplateObject(name, err);
    } else if constexpr (std::is_base_of_v<ScriptableObject, T>) {
      o = LoadConfig(name, err);
    } else {
      o = LoadWith(std::type_index(typeid(T)), name, err);
    }
    T* t = dynamic_cast<T*>(o);
    if (o && !t) err = "asset '" + name + "' is not of the expected type";
    if (!t && error) *error = err;
    return t;
  }

  static GameObject* LoadTemplate(const std::string& name, std::string& error);
  // The same, as a plain object: Load<T> above is compiled where GameObject
  // may not be a complete type yet.
  static Object* LoadTemplateObject(const std::string& name, std::string& error);
  static ScriptableObject* LoadConfig(const std::string& name, std::string& error);
  static Asset* LoadWith(std::type_index kind, const std::string& name, std::string& error);

  // Whether a name read from data stays inside the content folder: not
  // empty, not absolute, no ".." part. Otherwise `error` says why.
  static bool CheckName(const std::string& name, std::string& error);

  static std::string TemplatePath(const std::string& name);
  static std::string ConfigPath(const std::string& name);
  // Whether a config type name is registered (for check-data).
  static bool HasConfigType(const std::string& typeName);

  // The template name of a template's root object; "" for any other object.
  static std::string TemplateNameOf(const GameObject* root);

  // Forgets every loaded asset (tests, and a change of the content directory).
  static void Clear();

 private:
  static std::map<std::type_index, Loader>& Loaders();
  static std::map<std::string, std::function<std::unique_ptr<ScriptableObject>()>>& ConfigTypes();
};

}  // namespace engine
