#pragma once
// An unordered list of live components with constant-time add and remove:
// each member keeps its slot in an int of its own.
#include <vector>

namespace engine {

template <typename T>
class LiveList {
 public:
  // The one list of live members of type T.
  static LiveList& Of() {
    static LiveList list;
    return list;
  }
  void Add(T* item, int& slot) {
    if (slot >= 0) return;
    slot = static_cast<int>(items_.size());
    items_.push_back(item);
    slots_.push_back(&slot);
  }
  void Remove(int& slot) {
    if (slot < 0) return;
    size_t i = static_cast<size_t>(slot);
    items_[i] = items_.back();
    slots_[i] = slots_.back();
    *slots_[i] = static_cast<int>(i);
    items_.pop_back();
    slots_.pop_back();
    slot = -1;
  }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
  std::vector<int*> slots_;
};

}  // namespace engine
