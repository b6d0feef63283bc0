#pragma once
// Component types known to authored data, by name. Each library registers
// its types in one plain function that the application calls at start-up.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/data/MethodSet.h"

namespace engine {

class Component;

struct TypeInfo {
  std::string name;
  std::type_index type = std::type_index(typeid(void));
  std::function<std::unique_ptr<Component>()> create;
};

class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  template <typename T>
  void Register(const std::string& name) {
    Add(TypeInfo{name, std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(new T()); }});
  }
  void Add(TypeInfo info);
  const TypeInfo* Find(const std::string& name) const;
  const TypeInfo* Find(std::type_index type) const;

  // The methods a component's type declares, gathered once per type.
  const std::vector<MethodEntry>& MethodsOf(Component& c);
  bool HasMethod(Component& c, const std::string& method);

 private:
  std::map<std::string, TypeInfo> byName_;
  std::unordered_map<std::type_index, std::string> byType_;
  std::unordered_map<std::type_index, std::vector<MethodEntry>> methods_;
};

// What a component sees in its load check (`Component::OnLoaded`).
class LoadContext {
 public:
  LoadContext(struct LoadErrors& errors, std::string where) : errors_(errors), where_(std::move(where)) {}
  void Error(const std::string& field, const std::string& message);
  // True when some component of the object registers the method.
  static bool ObjectHasMethod(const class GameObject& go, const std::string& method);
  // True when some component registers the method taking that kind of
  // argument (an authored argument of another kind would be lost).
  static bool ObjectHasMethodTaking(const class GameObject& go, const std::string& method, ArgKind arg);
  const std::string& where() const { return where_; }

 private:
  LoadErrors& errors_;
  std::string where_;
};

}  // namespace engine
