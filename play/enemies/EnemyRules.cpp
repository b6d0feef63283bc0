/*
 * Stateless helpers: each works only on the bodies, transforms and values its caller passes in.
 */
#include "play/enemies/EnemyRules.h"

#include "engine/physics/Physics2D.h"
#include "engine/scene/Transform.h"

namespace game::enemy {

SightBox SightBoxOf(const BoxCollider2D& body, const Transform& self, float range, float colliderDistance) {
  const Bounds b = body.bounds();
  const Vector3 r = self.right();
  // The sign of the x scale is the facing: range 2, scale -1 and distance 0.5 give -1, one unit
  // behind the right vector, and a body 1.5 wide gets a box 3 wide.
  const float ahead = range * self.localScale().x * colliderDistance;
  return {{b.center.x + r.x * ahead, b.center.y + r.y * ahead}, {b.size.x * range, b.size.y}};
}

bool PlayerInSight(const BoxCollider2D& body, const Transform& self, float range, float colliderDistance,
                   LayerMask layers) {
  const SightBox box = SightBoxOf(body, self, range, colliderDistance);
  // A cast over no distance: an overlap test of the box.
  return static_cast<bool>(Physics2D::BoxCast(box.centre, box.size, 0, {-1, 0}, 0, layers.value));
}

bool OutOfRange(float leftX, float rightX, float x) { return x < leftX - kRangeSlack || x > rightX + kRangeSlack; }

Vector3 UnitToward(Vector3 from, Vector3 to) {
  const Vector3 d = to - from;
  const float length = d.Magnitude();
  return length > kSamePoint ? d / length : Vector3{0, 0, 0};
}

void Knockback(Rigidbody2D& body, Vector3 direction, float force) {
  // Clearing motion first makes the push equally strong whether the body was running or standing.
  body.SetVelocity({0, 0});
  body.SetTotalForce({0, 0});
  body.AddForce({direction.x * force, 0}, ForceMode2D::Impulse);
}

Routine FlashRed(Ref<SpriteRenderer> sprite, Color flash, Color normal, float seconds) {
  if (sprite) sprite->color = flash;
  co_await WaitSeconds(seconds);
  // The normal colour comes from the caller, not from the sprite, so a flash begun during another
  // cannot leave it tinted.
  if (sprite) sprite->color = normal;
}

}  // namespace game::enemy
