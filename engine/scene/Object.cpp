#include "engine/scene/Object.h"

#include <unordered_map>

namespace engine {
namespace {
int gNextId = 1;
std::unordered_map<int, Object*>& Registry() {
  static std::unordered_map<int, Object*> r;
  return r;
}
}  // namespace

Object::Object() : life_(std::make_shared<Life>()), instanceId_(gNextId++) { Registry()[instanceId_] = this; }

Object::~Object() {
  life_->alive = false;
  Registry().erase(instanceId_);
}

Object* Object::FindByInstanceID(int id) {
  auto it = Registry().find(id);
  return it == Registry().end() ? nullptr : it->second;
}

}  // namespace engine
