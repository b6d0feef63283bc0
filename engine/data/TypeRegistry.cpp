/*
 * Keeps the component types by name and by C++ type, and caches the methods each type declares.
 * Types are added first; lookups return null for an unknown one. LoadContext uses the one shared
 * registry to check an object's methods, and joins place, field and message into load errors.
 */
#include "engine/data/TypeRegistry.h"

#include "engine/data/FieldSet.h"
#include "engine/scene/GameObject.h"

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry r;
  return r;
}

void TypeRegistry::Add(TypeInfo info) {
  // Goes first, while `info` still has its name; the next line moves it away. A name added again
  // replaces the earlier entry.
  byType_[info.type] = info.name;
  byName_[info.name] = std::move(info);
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : Find(it->second);
}

const std::vector<MethodEntry>& TypeRegistry::MethodsOf(Component& c) {
  // The key is the object's dynamic type, so the first component of a type answers for all later
  // ones.
  std::type_index t(typeid(c));
  auto it = methods_.find(t);
  if (it != methods_.end()) return it->second;
  MethodSet ms;
  c.Methods(ms);
  return methods_.emplace(t, ms.Take()).first->second;
}

bool TypeRegistry::HasMethod(Component& c, const std::string& method) {
  for (auto& m : MethodsOf(c))
    if (m.name == method) return true;
  return false;
}

void LoadContext::Error(const std::string& field, const std::string& message) {
  errors_.Add(where_ + (field.empty() ? "" : "." + field) + ": " + message);
}

bool LoadContext::ObjectHasMethod(const GameObject& go, const std::string& method) {
  for (auto& c : go.components())
    if (TypeRegistry::Instance().HasMethod(*c, method)) return true;
  return false;
}

bool LoadContext::ObjectHasMethodTaking(const GameObject& go, const std::string& method, ArgKind arg) {
  for (auto& c : go.components())
    for (auto& m : TypeRegistry::Instance().MethodsOf(*c))
      if (m.name == method && m.arg == arg) return true;
  return false;
}

}  // namespace engine
