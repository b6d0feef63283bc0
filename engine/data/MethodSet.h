#pragma once
// Methods a component offers by name: animation events, button bindings and
// SendMessage call them with an optional int, float, string or bool. A method
// returning a Routine runs as a routine of its behaviour when called so.
#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class Component;
class Behaviour;
class Routine;

using MessageArg = std::variant<std::monostate, int, float, std::string, bool>;

namespace detail {
template <typename A>
std::decay_t<A> ConvertArg(const MessageArg& arg) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, std::string>) {
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    return {};
  } else {
    if (auto* i = std::get_if<int>(&arg)) return static_cast<D>(*i);
    if (auto* f = std::get_if<float>(&arg)) return static_cast<D>(*f);
    if (auto* b = std::get_if<bool>(&arg)) return static_cast<D>(*b);
    return D{};
  }
}
}  // namespace detail

// What a method takes: nothing, or one value of the kind of the matching
// MessageArg alternative (the same order: none, int, float, string, bool).
enum class ArgKind { None = 0, Int = 1, Float = 2, String = 3, Bool = 4 };

template <typename A>
constexpr ArgKind ArgKindOf() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return ArgKind::Int;
  else if constexpr (std::is_floating_point_v<D>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
  else return ArgKind::None;
}

struct MethodEntry {
  std::string name;
  std::function<void(Component&, const MessageArg&)> call;
  ArgKind arg = ArgKind::None;
};

class MethodSet {
 public:
  // A method taking nothing or one value. Its result is ignored, except that a
  // method returning a Routine starts it as a routine of its behaviour: called
  // by name, nothing else would ever run it.
  template <typename C, typename R>
  void operator()(const char* name, R (C::*fn)()) {
    Add<C>(name, ArgKind::None, [fn](C& c, const MessageArg&) -> R { return (c.*fn)(); });
  }
  template <typename C, typename R, typename A>
  void operator()(const char* name, R (C::*fn)(A)) {
    Add<C>(name, ArgKindOf<A>(),
           [fn](C& c, const MessageArg& a) -> R { return (c.*fn)(detail::ConvertArg<A>(a)); });
  }
  const std::vector<MethodEntry>& entries() const { return entries_; }
  std::vector<MethodEntry> Take() { return std::move(entries_); }

 private:
  template <typename C, typename F>
  void Add(const char* name, ArgKind arg, F call) {
    using R = std::invoke_result_t<F, C&, const MessageArg&>;
    if constexpr (std::is_same_v<R, Routine>) {
      static_assert(std::is_base_of_v<Behaviour, C>, "a routine called by name runs on its component: make it a Behaviour");
      entries_.push_back({name, [call](Component& c, const MessageArg& a) {
                            C& b = static_cast<C&>(c);
                            b.StartRoutine(call(b, a));
                          },
                          arg});
    } else {
      entries_.push_back({name, [call](Component& c, const MessageArg& a) { (void)call(static_cast<C&>(c), a); }, arg});
    }
  }
  std::vector<MethodEntry> entries_;
};

}  // namespace engine
