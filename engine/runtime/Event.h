#pragma once
// Multicast events: handlers subscribe and get a token back, are invoked in
// subscription order, and can unsubscribe at any time, even from inside a call.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using EventToken = uint64_t;

namespace detail {
template <typename R, typename... Args>
class HandlerList {
 public:
  using Handler = std::function<R(Args...)>;

  EventToken Subscribe(Handler h) {
    EventToken t = ++next_;
    list_.push_back({t, std::make_shared<Handler>(std::move(h))});
    return t;
  }
  void Unsubscribe(EventToken token) {
    for (auto it = list_.begin(); it != list_.end(); ++it) {
      if (it->token == token) {
        list_.erase(it);
        return;
      }
    }
  }
  bool HasSubscribers() const { return !list_.empty(); }
  size_t Count() const { return list_.size(); }
  void Clear() { list_.clear(); }

 protected:
  // Walks the handlers subscribed when the call began that are still
  // subscribed; `visit` returns true to stop early.
  template <typename Visit>
  bool ForEach(Visit&& visit) const {
    auto snapshot = list_;
    for (auto& e : snapshot) {
      if (IsSubscribed(e.token) && visit(*e.fn)) return true;
    }
    return false;
  }

 private:
  struct Entry {
    EventToken token;
    std::shared_ptr<Handler> fn;
  };
  bool IsSubscribed(EventToken t) const {
    for (auto& e : list_)
      if (e.token == t) return true;
    return false;
  }
  std::vector<Entry> list_;
  EventToken next_ = 0;
};
}  // namespace detail

template <typename... Args>
class Event : public detail::HandlerList<void, Args...> {
 public:
  void Invoke(Args... args) const {
    this->ForEach([&](auto& fn) {
      fn(args...);
      return false;
    });
  }
};

// An event whose handlers answer yes or no; the first yes ends the call.
template <typename... Args>
class Predicate : public detail::HandlerList<bool, Args...> {
 public:
  bool InvokeUntilTrue(Args... args) const {
    return this->ForEach([&](auto& fn) { return fn(args...); });
  }
};

}  // namespace engine
