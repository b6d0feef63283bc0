#pragma once
// Multicast events: handlers subscribe and get a token back, are invoked in
// subscription order, and can unsubscribe at any time, even from inside a call.
// Each handler belongs to an owner object and is dropped once it is destroyed:
//
//   token_ = settings.changed.Subscribe(this, [this](const Locale&) { Refresh(); });
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

using EventToken = uint64_t;

namespace detail {
template <typename R, typename... Args>
class HandlerList {
 public:
  using Handler = std::function<R(Args...)>;

  // `h` runs while `owner` lives; 0 (no subscription) when there is no owner.
  EventToken Subscribe(const Object* owner, Handler h) {
    if (!owner) {
      ReportNoOwner("Event::Subscribe");
      return 0;
    }
    EventToken t = ++next_;
    list_.push_back({t, Ref<const Object>(owner), std::make_shared<Handler>(std::move(h))});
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
  bool HasSubscribers() const { return Count() > 0; }
  size_t Count() const {
    DropGone();
    return list_.size();
  }
  void Clear() { list_.clear(); }

 protected:
  // Walks the handlers subscribed when the call began that are still
  // subscribed and whose owners live; `visit` returns true to stop early.
  template <typename Visit>
  bool ForEach(Visit&& visit) const {
    DropGone();
    auto snapshot = list_;
    for (auto& e : snapshot) {
      if (e.owner && IsSubscribed(e.token) && visit(*e.fn)) return true;
    }
    return false;
  }

 private:
  struct Entry {
    EventToken token;
    Ref<const Object> owner;
    std::shared_ptr<Handler> fn;
  };
  void DropGone() const {
    std::erase_if(list_, [](const Entry& e) { return !e.owner; });
  }
  bool IsSubscribed(EventToken t) const {
    for (auto& e : list_)
      if (e.token == t) return true;
    return false;
  }
  mutable std::vector<Entry> list_;  // handlers of destroyed owners are dropped as they are met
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
