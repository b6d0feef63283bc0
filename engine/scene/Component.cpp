/*
 * Gives components their names and lets a behaviour be switched on and off and run routines.
 * SetEnabled shares awoken_ and enableCalled_ with GameObject's activation code, so OnEnable and
 * OnDisable alternate whichever side triggers them.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Guard.h"

#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

void ReportCallbackFailure(const Component& c, const char* step, const char* what) {
  Log::Error("{} of {} on '{}' failed: {}", step, c.TypeName(), c.gameObject() ? c.gameObject()->name : "", what);
}

const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::CompareTag(std::string_view tag) const { return owner_->tag == tag; }

std::string Component::TypeName() const {
  if (const TypeInfo* t = TypeRegistry::Instance().Find(std::type_index(typeid(*this)))) return t->name;
  return typeid(*this).name();
}

void Behaviour::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  GameObject* go = gameObject();
  // Before Awake or on an inactive object only the flag changes; ActivateComponent reads it later
  // through IsEnabledSelf and runs OnEnable then.
  if (!go || !go->activeInHierarchy() || !awoken_) return;
  if (on && !enableCalled_) {
    // Set before the callback runs, so a SetEnabled(false) made inside OnEnable finds it true and
    // runs OnDisable.
    enableCalled_ = true;
    RunGuarded(*this, "OnEnable", [this] { OnEnable(); });
  } else if (!on && enableCalled_) {
    enableCalled_ = false;
    RunGuarded(*this, "OnDisable", [this] { OnDisable(); });
  }
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  GameObject* go = gameObject();
  if (!go || !go->activeInHierarchy()) {
    Log::Error("Routine couldn't be started because the game object '{}' is inactive!", go ? go->name : "");
    return {};
  }
  return RoutineScheduler::Instance().Start(std::move(routine), this, life());
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
  RoutineScheduler::Instance().Stop(handle);
  // Emptied so that the caller's handle tests false from here on.
  handle = {};
}

void Behaviour::StopAllRoutines() { RoutineScheduler::Instance().StopAll(this); }

}  // namespace engine
