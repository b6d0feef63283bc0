#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A circle; under a non-uniform scale its radius follows the larger axis.
class CircleCollider2D : public Collider2D {
 public:
  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void BuildShape(ShapeBuilder& out) const override;

  float radius() const { return radius_; }
  void SetRadius(float radius);

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
