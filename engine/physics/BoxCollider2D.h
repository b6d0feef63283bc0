/*
 * A box collider whose size is loaded from data or set at run time and is given to the shape
 * builder unscaled.
 */
#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void BuildShape(ShapeBuilder& out) const override;

  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);

 private:
  Vector2 size_{1, 1};
};

}  // namespace engine
