/*
 * Moves a pet by setting its body's velocity to the distance left times a gain, so it slows down
 * as it nears its spot. FixedUpdate raises the gain step by step and drops it to 0 at rest, so the
 * next departure starts gently. While allowMove is off, FixedUpdate touches nothing, and Pet_6
 * steers the body itself through speedCurrent and MoveToTarget.
 */
#include "play/pets/PetMove.h"

#include <cmath>

#include "core/services/GameManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Time.h"

namespace game {

void PetMove::Fields(FieldSet& f) {
  f("player", player);
  f("newPosition", newPosition);
  f("scale", scale);
  f("allowMove", allowMove);
  f("speedCurrent", speedCurrent);
  f("rigidbody2", rigidbody2);
  f("speed", speed);
  f("speedDamping", speedDamping);
  f("position", position);
}

void PetMove::OnLoaded(LoadContext& ctx) {
  if (speed < 0) ctx.Error("speed", "must not be negative");
  if (speedDamping <= 0) ctx.Error("speedDamping", "must be more than 0, or the pet never sets off");
}

void PetMove::TakePlayer() {
  // The pet service makes its pets at creation, possibly before the player has registered.
  if (GameManager* flow = GameManager::Instance()) player = flow->player;
}

Vector3 PetMove::FollowSpot() const {
  const GameObject* p = player.get();
  if (!p) return transform()->position();
  const Vector3 at = p->transform()->position();
  return {at.x + position.x, at.y + position.y, 0};
}

void PetMove::Snap() {
  if (!player) return;
  const Vector3 spot = FollowSpot();
  transform()->SetPosition(spot);  // the body takes the moved transform at the next step
}

void PetMove::Start() {
  if (!rigidbody2) rigidbody2 = GetComponent<Rigidbody2D>();
  TakePlayer();
  Snap();
}

// Runs each time the pet is shown, so a pet equipped again appears beside the player instead of
// flying in from where it was hidden.
void PetMove::OnEnable() {
  if (!rigidbody2) rigidbody2 = GetComponent<Rigidbody2D>();
  if (!player) TakePlayer();
  Snap();
  speedCurrent = 0;
  allowMove = true;
}

void PetMove::ResetPosition() { Snap(); }

void PetMove::ResetMove() {
  Snap();
  speedCurrent = 0;
  allowMove = true;
}

void PetMove::MoveToTarget(Vector3 target) {
  Rigidbody2D* body = rigidbody2.get();
  if (!body) return;
  const Vector3 own = transform()->position();
  // A target 4 to the right at gain 2 gives 8 units per second; from 1 away it gives 2.
  body->SetVelocity({(target.x - own.x) * speedCurrent, (target.y - own.y) * speedCurrent});
}

void PetMove::SetLocalScale(Vector3 newsScale) {
  scale = newsScale;
  transform()->SetLocalScale(newsScale);
}

void PetMove::FixedUpdate() {
  if (!allowMove || !player) return;
  // With speed 3, speedDamping 1 and a 0.02 s step, the gain grows by 0.02 a step and needs about
  // 3 s; an overshoot is cut back to speed one step later.
  if (speedCurrent < speed) speedCurrent += Time::fixedDeltaTime * speedDamping;
  else speedCurrent = speed;
  newPosition = FollowSpot();
  const Vector3 own = transform()->position();
  const float dx = newPosition.x - own.x, dy = newPosition.y - own.y;
  if (std::sqrt(dx * dx + dy * dy) < kRestDistance) {
    speedCurrent = 0;
    if (Rigidbody2D* body = rigidbody2.get()) body->SetVelocity({0, 0});
    SetLocalScale(player->transform()->localScale());
    return;
  }
  SetLocalScale(newPosition.x > own.x ? Vector3{1, 1, 1} : Vector3{-1, 1, 1});
  MoveToTarget(newPosition);
}

}  // namespace game
