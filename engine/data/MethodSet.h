#pragma once
// Methods a component offers by name: animation events, button bindings and
// SendMessage call them with an optional int, float, string or bool.
#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class Component;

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
  template <typename C>
  void operator()(const char* name, void (C::*fn)()) {
    entries_.push_back({name, [fn](Component& c, const MessageArg&) { (static_cast<C&>(c).*fn)(); }, ArgKind::None});
  }
  template <typename C, typename A>
  void operator()(const char* name, void (C::*fn)(A)) {
    entries_.push_back({name, [fn](Component& c, const MessageArg& a) {
                          (static_cast<C&>(c).*fn)(detail::ConvertArg<A>(a));
                        },
                        ArgKindOf<A>()});
  }
  // A method whose result the caller ignores (a routine started by name, say).
  template <typename C, typename R>
    requires(!std::is_void_v<R>)
  void operator()(const char* name, R (C::*fn)()) {
    entries_.push_back(
        {name, [fn](Component& c, const MessageArg&) { (void)(static_cast<C&>(c).*fn)(); }, ArgKind::None});
  }
  const std::vector<MethodEntry>& entries() const { return entries_; }
  std::vector<MethodEntry> Take() { return std::move(entries_); }

 private:
  std::vector<MethodEntry> entries_;
};

}  // namespace engine
