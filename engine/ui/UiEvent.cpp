/*
 * Loads, saves, checks and performs calls of component methods by name. Fields reads a target, a
 * method and at most one typed argument, CheckUiCalls tests the calls against the methods their
 * objects offer, and Invoke sends the message. An argument left in its empty state means that none
 * was authored; both the check and the fallback to the event's own value depend on this.
 */
#include "engine/ui/UiEvent.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Log.h"

namespace engine {

namespace {
// A value other than the zero value, to tell an authored zero from an absent member.
template <typename T>
T Other() {
  if constexpr (std::is_same_v<T, std::string>) {
    return "-";
  } else {
    return T{1};
  }
}
}  // namespace

template <typename T>
bool UiCall::ArgField(FieldSet& f, const char* name) {
  switch (f.mode()) {
    case FieldSet::Mode::Load: {
      // Read twice from two different starting values: an absent member
      // leaves them apart, an authored one makes them equal.
      size_t errorsBefore = f.errors() ? f.errors()->list.size() : 0;
      T a{};
      f(name, a);
      // A failed read counts as authored and ends here, since a second read could report the same
      // error again.
      if (f.errors() && f.errors()->list.size() != errorsBefore) return true;
      if (a != T{}) {
        arg = a;
        return true;
      }
      T b = Other<T>();
      // An authored 0 for "int" overwrites the starting 1, so both reads give 0; with the member
      // absent, 0 and 1 stay apart.
      f(name, b);
      if (a != b) return false;
      arg = a;
      return true;
    }
    case FieldSet::Mode::Save:
      // Only the kind the argument holds is written, so a saved call has at most one argument
      // member.
      if (auto* v = std::get_if<T>(&arg)) {
        T copy = *v;
        f(name, copy);
      }
      break;
    case FieldSet::Mode::Zero: arg = {}; break;
  }
  return false;
}

void UiCall::Fields(FieldSet& f) {
  f("target", target);
  f("method", method);
  // Each kind is tried and adds one when authored, so a total of 2 or more means conflicting
  // arguments.
  int authored = ArgField<int>(f, "int");
  authored += ArgField<float>(f, "float");
  authored += ArgField<std::string>(f, "string");
  authored += ArgField<bool>(f, "bool");
  if (authored > 1) f.Error(f.context(), "a call takes one argument (\"int\", \"float\", \"string\" or \"bool\")");
}

void UiCall::Invoke(GameObject* self, const MessageArg& dynamicArg) const {
  GameObject* go = target ? target.get() : self;
  if (!go || method.empty()) return;
  // An authored argument wins over the value the event passes.
  const MessageArg& a = std::holds_alternative<std::monostate>(arg) ? dynamicArg : arg;
  if (!go->SendMessage(method, a)) Log::Warning("UI call: no component of '{}' took '{}'", go->name, method);
}

void CheckUiCalls(LoadContext& ctx, const std::string& field, const std::vector<UiCall>& calls,
                  const GameObject& self) {
  for (size_t i = 0; i < calls.size(); ++i) {
    const UiCall& c = calls[i];
    const std::string where = field + "[" + std::to_string(i) + "].method";
    // The same fallback as in Invoke, so the check looks at the object that will receive the call.
    const GameObject& go = c.target ? *c.target : self;
    if (c.method.empty()) {
      ctx.Error(where, "the call names no method");
    } else if (!LoadContext::ObjectHasMethod(go, c.method)) {
      ctx.Error(where, "no component of object '" + go.name + "' has a method '" + c.method + "'");
    } else if (!std::holds_alternative<std::monostate>(c.arg) &&
               !LoadContext::ObjectHasMethodTaking(go, c.method, static_cast<ArgKind>(c.arg.index()))) {
      // Indexed by the argument's variant index, so the order must follow the alternatives of
      // MessageArg.
      static const char* kinds[] = {"no argument", "an int", "a float", "a string", "a bool"};
      ctx.Error(where, "method '" + c.method + "' of object '" + go.name + "' does not take " + kinds[c.arg.index()]);
    }
  }
}

}  // namespace engine
