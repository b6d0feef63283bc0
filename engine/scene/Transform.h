#pragma once
// Placement of a scene object: local position, rotation and scale under a
// parent, and the world values derived from the chain of parents.
#include <string>
#include <vector>

#include "engine/runtime/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; ++version_; }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) { localRotation_ = q; ++version_; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; ++version_; }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;
  // The world x axis of this object: turned by the world rotation, never
  // mirrored or stretched by scale, so a shot flies along it whatever way
  // its sprite is flipped.
  Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }

  void Translate(Vector3 d) { SetPosition(position() + d); }
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  Transform* parent() const { return parent_; }
  // Re-parenting keeps the local placement unless worldPositionStays is set.
  void SetParent(Transform* parent, bool worldPositionStays = false);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  Transform* Find(const std::string& pathOrName) const;  // "a/b/c" below this transform
  int GetSiblingIndex() const;
  bool IsChildOf(const Transform* ancestor) const;

  // Grows on every change of this transform's local values; a cache of a world
  // pose compares the versions along the chain.
  unsigned version() const { return version_; }

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  unsigned version_ = 0;
};

}  // namespace engine
