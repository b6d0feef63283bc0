/*
 * Gives each object a process-wide id and a registry entry that lasts until its destructor runs.
 */
#include "engine/scene/Object.h"

#include <unordered_map>

#include "engine/runtime/Log.h"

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
  // Marks the shared Life first, so surviving Refs read null; after an earlier MarkDead it counts
  // no second death.
  Die();
  Registry().erase(instanceId_);
}

Object* Object::FindByInstanceID(int id) {
  auto it = Registry().find(id);
  return it == Registry().end() ? nullptr : it->second;
}

void ReportNoOwner(const char* what) {
  Log::Error("{}: no owner object was given, so the callback would never run; it is refused", what);
}

}  // namespace engine
