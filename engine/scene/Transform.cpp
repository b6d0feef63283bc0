/*
 * Works out world placement on demand by recursing up the parent chain, with no cached result.
 * World setters convert into the parent's space and go through the local setters, so version_
 * grows with them. SetParent keeps parent_ and the parents' child lists in step.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <string>

#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

// Scale, then rotation, then offset, repeated up to the root. With scale 2, no rotation and
// position x 10, local x 3 becomes 16.
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = localRotation_ * Vector3::Scale(localScale_, local) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint from the root down, in reverse order: 16 less 10 is 6, divided by 2 is 3.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = localRotation_.Inverse() * (p - localPosition_);
  // A flattened axis has no inverse, so it yields 0 instead of infinity or NaN.
  auto div = [](float a, float s) { return s == 0 ? 0.0f : a / s; };
  return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // Parenting under itself or a descendant would close a loop, and the recursive world getters
  // would never end.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  // Parent links into or out of an object whose leaving steps are running would dangle.
  if (owner_->leavingNow() || (parent && parent->owner_->leavingNow())) {
    Log::Error("Cannot change the parent of '{}' while it or its new parent is being destroyed", owner_->name);
    return;
  }
  // Taken before the links change, since these values derive from the old parent.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // Divides out the new parent's scale: world scale 6 under a parent of 2 gives local 3.
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    auto div = [](float a, float s) { return s == 0 ? 0.0f : a / s; };
    SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }
  ++version_;
  owner_->OnParentChanged();
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    // The first child of that name wins; a later sibling is not tried if the rest of the path
    // fails.
    for (Transform* c : cur->children_) {
      if (c->owner_->name == part) {
        next = c;
        break;
      }
    }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// A transform counts as its own child here.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

}  // namespace engine
