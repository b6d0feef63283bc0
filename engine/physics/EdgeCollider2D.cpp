/*
 * Gives the inherited points and the offset to the shape builder as edges.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

void EdgeCollider2D::BuildShape(ShapeBuilder& out) const { out.Edges(points_, offset_); }

}  // namespace engine
