/*
 * Keeps one table, shared by the whole program, from property name to binder. Registering a name
 * again replaces its binder, and looking up an unknown name gives null.
 */
#include "engine/anim/AnimatedProperties.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, AnimatedProperties::Binder>& Table() {
  static std::map<std::string, AnimatedProperties::Binder> t;
  return t;
}
}  // namespace

void AnimatedProperties::Register(const std::string& name, Binder binder) { Table()[name] = std::move(binder); }

const AnimatedProperties::Binder* AnimatedProperties::Find(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

}  // namespace engine
