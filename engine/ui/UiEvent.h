#pragma once
// What a control does when it fires: authored calls of a component method by
// name (on a target object, the control's own object when none is given) with
// an optional argument, and listeners added and removed at run time, each
// belonging to an owner object: `onClick.AddListener(this, [this] { Close(); });`.
//
//   "onClick": [{"target": 12, "method": "LoadSlot", "int": 2}]
//
// The argument is one of "int", "float", "string" or "bool" (two of them
// are a load error). A call without one passes the event's own value when it
// has one (a slider's value, a field's text). Authored calls are checked at
// load: naming a method no component of the target registers is a load error.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/data/MethodSet.h"
#include "engine/runtime/Event.h"
#include "engine/scene/GameObject.h"

namespace engine {

class FieldSet;
class LoadContext;

struct UiCall {
  Ref<GameObject> target;
  std::string method;
  MessageArg arg;

  void Fields(FieldSet& f);
  // Calls the method on `self` when the call names no target.
  void Invoke(GameObject* self, const MessageArg& dynamicArg) const;

 private:
  // Reads one kind of argument; true when the call authors it.
  template <typename T>
  bool ArgField(FieldSet& f, const char* name);
};

// Reports every call of `calls` whose method the target does not offer.
void CheckUiCalls(LoadContext& ctx, const std::string& field, const std::vector<UiCall>& calls,
                  const GameObject& self);

template <typename T>
MessageArg ToMessageArg(const T& v) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, int> || std::is_same_v<D, float> || std::is_same_v<D, bool> ||
                std::is_same_v<D, std::string>) {
    return v;
  } else {
    return {};
  }
}

template <typename... Args>
class UiEvent {
 public:
  std::vector<UiCall> calls;  // authored

  // `fn` runs while `owner` lives and is dropped once it is destroyed.
  EventToken AddListener(const Object* owner, std::function<void(Args...)> fn) {
    if (!owner) {
      ReportNoOwner("UiEvent::AddListener");
      return 0;
    }
    return listeners_.Subscribe(owner, std::move(fn));
  }
  void RemoveListener(EventToken token) { listeners_.Unsubscribe(token); }
  // Run-time listeners only; authored calls stay.
  void RemoveAllListeners() { listeners_.Clear(); }
  bool HasListeners() const { return listeners_.HasSubscribers(); }

  // Authored calls first, in order, then the listeners in the order added.
  void Invoke(GameObject* self, Args... args) const {
    MessageArg dynamic;
    if constexpr (sizeof...(Args) == 1) dynamic = (ToMessageArg(args), ...);
    for (const UiCall& c : calls) c.Invoke(self, dynamic);
    listeners_.Invoke(args...);
  }

 private:
  Event<Args...> listeners_;
};

}  // namespace engine
