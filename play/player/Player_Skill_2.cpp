/*
 * Aims a shot by dragging and fires it on release. OnEnable puts a pooled copy back into the
 * aiming state and subscribes to the input manager's two drag events; DragSkill then turns the
 * object, and EnDragSkill launches it and pays through GetAttack. The flag move parts the two
 * phases: once set it shuts out further aiming and firing, and in OnDisable it tells a fired shot
 * from a cast that ended unused.
 */
#include "play/player/Player_Skill_2.h"

#include <cmath>

#include "core/foundation/TypeResourcesTag.h"
#include "core/services/GameManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Physics2D.h"
#include "play/input/InputManager.h"
#include "play/player/PlayerAnimation.h"
#include "play/player/PlayerController.h"

namespace game {

void Player_Skill_2::Fields(FieldSet& f) {
  Player_Skill_1::Fields(f);
  f("move", move);
  f("player", player);
  f("lineRenderer", lineRenderer);
  f("rigidbody2d", rigidbody2d);
  f("collider2d", collider2d);
  f("layerMask", layerMask);
  f("velocity", velocity);
}

void Player_Skill_2::OnLoaded(LoadContext& ctx) {
  Player_Skill_1::OnLoaded(ctx);
  if (!rigidbody2d) ctx.Error("rigidbody2d", "names no body, so the shot never flies");
  if (!collider2d) ctx.Error("collider2d", "names no box, so the shot never hits nor is blocked");
  if (velocity <= 0) ctx.Error("velocity", "must be more than 0, or the shot never leaves");
}

void Player_Skill_2::OnEnable() {
  // Nothing is paid yet: the release fires.
  if (lineRenderer) lineRenderer->SetEnabled(true);
  if (rigidbody2d) rigidbody2d->SetVelocity({0, 0});  // a pooled copy comes back at rest
  GameManager* flow = GameManager::Instance();
  player = flow ? flow->player : Ref<GameObject>{};
  move = false;
  InputManager* input = inputLookup_.Get(*this, "aiming");
  if (!input) return;
  input_ = input;
  drag_ = input->actionDragSkill.Subscribe(this, [this](Vector3 d) { DragSkill(d); });
  endDrag_ = input->actionEndDragSkill.Subscribe(this, [this] { EnDragSkill(); });
  // Comes after both subscriptions, so nothing that StartDrag raises can be missed.
  input->StartDrag();
}

void Player_Skill_2::OnDisable() {
  // OnEnable leaves the collider alone, so it must go off here for a reused copy to aim without a
  // hitbox.
  if (collider2d) collider2d->SetEnabled(false);
  Player_Skill_1::OnDisable();
  if (!move) {
    // Never fired: the cast pose ends without a cost.
    if (PlayerController* hub = Hub("ending the cast pose")) hub->playerAnimation->SetSkillDefault(true);
  }
  Unsubscribe();
}

void Player_Skill_2::Unsubscribe() {
  // Goes by the manager kept at enable, the one that issued both tokens. If none was found then,
  // input_ is null and there is nothing to undo.
  if (InputManager* input = input_.get()) {
    input->actionDragSkill.Unsubscribe(drag_);
    input->actionEndDragSkill.Unsubscribe(endDrag_);
  }
  input_ = nullptr;
}

void Player_Skill_2::DragSkill(Vector3 d) {
  if (move) return;
  // The angle counts from the x axis: a drag of (0, 1) gives 90 degrees, one of (-1, 0) gives 180.
  transform()->SetRotation(Quaternion::Euler(0, 0, std::atan2(d.y, d.x) * Mathf::Rad2Deg));
  // Mirrored upright while the hero faces left, whatever the aim.
  const bool facingLeft = player && player->transform()->lossyScale().x < 0;
  transform()->SetLocalScale({1, facingLeft ? -1.0f : 1.0f, 1});
}

void Player_Skill_2::EnDragSkill() {
  if (move) return;
  // Set before the wall check, so that when a blocked shot is disabled below, OnDisable sees it as
  // fired and leaves the pose alone.
  move = true;
  if (collider2d) collider2d->SetEnabled(true);
  if (rigidbody2d) {
    // The last drag decides the direction: aimed straight up with velocity 10, the body gets (0,
    // 10).
    const Vector3 along = transform()->right() * velocity;
    rigidbody2d->SetVelocity({along.x, along.y});
  }
  if (lineRenderer) lineRenderer->SetEnabled(false);
  if (MuzzleBlocked()) gameObject()->SetActive(false);
  // Paid even when the wall put it out at once.
  GetAttack();
}

bool Player_Skill_2::MuzzleBlocked() const {
  if (!player || !collider2d) return false;
  const Vector2 size = collider2d->size();
  const Vector3 from = player->transform()->position();
  const float facing = player->transform()->localScale().x;
  // The box starts half its width in front of the hero and sweeps one more width. With a 2 by 1
  // collider, the hero at x 0 and a facing of 1, its center goes from 1 to 3, so x 0 to 4 is
  // covered.
  const RaycastHit2D hit = Physics2D::BoxCast({from.x + size.x / 2 * facing, from.y}, size, 0, {facing, 0}, size.x,
                                              layerMask.value);
  return hit && hit.collider->gameObject()->CompareTag(ToString(TypeResourcesTag::Untagged));
}

}  // namespace game
