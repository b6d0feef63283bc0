#pragma once
// Steps every ground or flying enemy shares: the sight box, the patrol
// range, the unit vector toward a point, the knock-back and the red flash.
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Routine.h"

namespace game::enemy {
using namespace engine;

// Points closer than this count as one: no direction between them.
constexpr float kSamePoint = 0.00001f;
// How far past an edge the enemy may stand before it counts as out of range.
constexpr float kRangeSlack = 0.1f;

struct SightBox {
  Vector2 centre;
  Vector2 size;
};

// Ahead of the body by range x facing x colliderDistance, `range` bodies wide, one body high.
SightBox SightBoxOf(const BoxCollider2D& body, const Transform& self, float range, float colliderDistance);
// Whether a collider of `layers` overlaps the sight box.
bool PlayerInSight(const BoxCollider2D& body, const Transform& self, float range, float colliderDistance,
                   LayerMask layers);
// Local x of the enemy against its edges: out beyond either edge by more than the slack.
bool OutOfRange(float leftX, float rightX, float x);
// The unit vector from `from` to `to`, zero when they are one point.
Vector3 UnitToward(Vector3 from, Vector3 to);
// Velocity and pending force cleared, then one horizontal impulse.
void Knockback(Rigidbody2D& body, Vector3 direction, float force);
// The sprite tinted `flash` for `seconds`, then `normal`; a sprite gone meanwhile is left alone.
Routine FlashRed(Ref<SpriteRenderer> sprite, Color flash, Color normal, float seconds);

}  // namespace game::enemy
