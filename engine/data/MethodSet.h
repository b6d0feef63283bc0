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

struct MethodEntry {
  std::string name;
  std::function<void(Component&, const MessageArg&)> call;
};

class MethodSet {
 public:
  template <typename C>
  void operator()(const char* name, void (C::*fn)()) {
    entries_.push_back({name, [fn](Component& c, const MessageArg&) { (static_cast<C&>(c).*fn)(); }});
  }
  template <typename C, typename A>
  void operator()(const char* name, void (C::*fn)(A)) {
    entries_.push_back({name, [fn](Component& c, const MessageArg& a) {
                          (static_cast<C&>(c).*fn)(detail::ConvertArg<A>(a));
                        }});
  }
  // A method whose result the caller ignores (a routine started by name, say).
  template <typename C, typename R>
    requires(!std::is_void_v<R>)
  void operator()(const char* name, R (C::*fn)()) {
    entries_.push_back({name, [fn](Component& c, const MessageArg&) { (void)(static_cast<C&>(c).*fn)(); }});
  }
  const std::vector<MethodEntry>& entries() const { return entries_; }
  std::vector<MethodEntry> Take() { return std::move(entries_); }

 private:
  std::vector<MethodEntry> entries_;
};

}  // namespace engine
