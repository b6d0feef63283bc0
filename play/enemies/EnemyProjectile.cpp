/*
 * Turns an aim into a flat flight and a single strike. SetDirection must run before Start, which
 * reads the direction once to set the velocity; after that the physics body carries the shot,
 * while the delay routine and the trigger handler compete to destroy it.
 */
#include "play/enemies/EnemyProjectile.h"

#include "core/foundation/TypeResourcesTag.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "play/combat/IDamageReceiver.h"
#include "play/combat/IDirection.h"

namespace game {

void EnemyProjectile::Fields(FieldSet& f) {
  f("rigidbody2d", rigidbody2d);
  f("damage", damage);
  f("speed", speed);
  f("destroyDelay", destroyDelay);
  f("direction", direction);
}

void EnemyProjectile::OnLoaded(LoadContext& ctx) {
  if (!rigidbody2d) ctx.Error("rigidbody2d", "names no Rigidbody2D, so the shot cannot fly");
}

void EnemyProjectile::SetDirection(Vector2 dir) {
  const float length = dir.Magnitude();
  // An aim of (3, 4) has length 5 and becomes (0.6, 0.8); the length check keeps a near-zero aim
  // from being divided.
  direction = length > kShortestDirection ? dir / length : Vector2{0, 0};
}

void EnemyProjectile::Start() {
  // Only the sign of x counts, so a steep aim still flies level at full speed.
  if (rigidbody2d) rigidbody2d->SetVelocity({direction.x < 0 ? -speed : speed, 0});
  StartRoutine(DestroyAfterDelay());
}

Routine EnemyProjectile::DestroyAfterDelay() {
  co_await WaitSeconds(destroyDelay);
  Destroy(gameObject());
}

void EnemyProjectile::OnTriggerEnter2D(Collider2D& other) {
  // Two colliders of the hero may enter in one step: the first ends the shot.
  if (gameObject()->destroyRequested()) return;
  if (other.CompareTag(ToString(TypeResourcesTag::Player))) {
    if (auto* receiver = other.gameObject()->GetComponent<IDamageReceiver>())
      receiver->GetDamage(damage, GetComponent<IDirection>() != nullptr, transform()->position());
    // Outside the receiver check, so a hero object that cannot take damage still stops the shot.
    Destroy(gameObject());
  } else if (other.CompareTag(ToString(TypeResourcesTag::Untagged))) {
    Destroy(gameObject());
  }
}

}  // namespace game
