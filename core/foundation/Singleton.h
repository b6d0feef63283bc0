#pragma once
// The base of the single-instance managers: a scene component that registers
// itself as the one instance of its type when it is created. The first live
// instance wins; a later one logs an error and keeps running unregistered.
// An instance whose object has been destroyed (with its scene, say) counts
// as absent, so every scene brings and registers its own managers.
#include <string>
#include <string_view>

#include "engine/runtime/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace game {
using namespace engine;

template <typename T>
class Singleton : public Behaviour {
 public:
  // The registered instance, or none. Never searches for or creates one.
  static T* Instance() { return instance_.get(); }

 protected:
  // Managers that extend their creation step call this first.
  void Awake() override {
    // Only feeds the duplicate message; it is normally the registered one.
    T* found = FindObjectOfType<T>();
    if (instance_) {
      const std::string& name = found ? found->gameObject()->name : gameObject()->name;
      Log::Error("Only 1 Script {} Allow Exist", name);
      return;
    }
    instance_ = static_cast<T*>(this);
  }

 private:
  inline static Ref<T> instance_;
};

// A caller's way to a scene service it needs often (every frame, every
// pickup). Without a registered instance the caller skips its step, and the
// first miss logs one error naming the caller, the service and the step;
// later misses stay quiet until the service has been found again.
template <typename T>
class ServiceLookup {
 public:
  // `service` names the service in the message ("save store"); a literal.
  explicit ServiceLookup(const char* service) : service_(service) {}

  T* Get(const Component& caller, std::string_view step) {
    T* found = T::Instance();
    if (!found && !reported_)
      Log::Error("{} on '{}': no {} in this scene; {} skipped", caller.TypeName(), caller.name(), service_, step);
    reported_ = !found;
    return found;
  }

 private:
  const char* service_;
  bool reported_ = false;
};

}  // namespace game
