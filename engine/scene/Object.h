#pragma once
// The base of everything the scene holds or loads by name, and `Ref<T>`, the
// weak handle every non-owner keeps: it tests false once its object is gone.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

struct Life {
  bool alive = true;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int GetInstanceID() const { return instanceId_; }
  bool IsAlive() const { return life_->alive; }
  const std::shared_ptr<Life>& life() const { return life_; }

  // Every live object by instance id (scene objects, components, assets).
  static Object* FindByInstanceID(int id);
  // Grows whenever an object dies. A hot loop that keeps plain pointers to
  // objects instead of `Ref`s takes them again when this has moved.
  static std::uint64_t Deaths() { return deaths_; }

 protected:
  void MarkDead() { Die(); }

 private:
  friend class Scene;
  void Die() {
    if (life_->alive) ++deaths_;
    life_->alive = false;
  }
  std::shared_ptr<Life> life_;
  int instanceId_;
  inline static std::uint64_t deaths_ = 0;
};

// Callbacks kept for later (task continuations, tween completions, event
// listeners) name the object they belong to and are dropped once it is
// destroyed, as routines are. One given no owner is refused with this error.
void ReportNoOwner(const char* what);

template <typename T>
class Ref {
 public:
  using element_type = T;
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null reference reads naturally
  Ref(T* p) { Reset(p); }  // NOLINT
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : ptr_(o.get()), life_(o.ptr_ ? o.life_ : nullptr) {}  // NOLINT

  T* get() const { return (ptr_ && life_ && life_->alive) ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }  // NOLINT: lets a Ref stand where a pointer is expected

  // Two handles are equal when they name the same live object (dead ones are all none).
  template <typename U>
  bool operator==(const Ref<U>& o) const { return static_cast<const void*>(get()) == static_cast<const void*>(o.get()); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  template <typename U>
  Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(get())); }

 private:
  template <typename U>
  friend class Ref;
  void Reset(T* p) {
    ptr_ = p;
    life_.reset();
    if (!p) return;
    const Object* o;
    if constexpr (std::is_base_of_v<Object, T>) {
      o = p;
    } else {
      o = dynamic_cast<const Object*>(p);  // an interface of a component
    }
    if (o) {
      life_ = o->life();
    } else {
      ptr_ = nullptr;
    }
  }
  T* ptr_ = nullptr;
  std::shared_ptr<Life> life_;
};

}  // namespace engine
