/*
 * Hands the outline and offset to the builder that makes fixtures.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

void PolygonCollider2D::BuildShape(ShapeBuilder& out) const { out.Polygon(points_, offset_); }

}  // namespace engine
