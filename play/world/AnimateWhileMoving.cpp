/*
 * Compares the body's speed with a threshold every frame and mirrors the answer into one animator
 * bool. OnLoaded checks that the body, the controller and the named bool exist, because Update
 * does nothing, and says nothing, when the body or the animator is missing.
 */
#include "play/world/AnimateWhileMoving.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

void AnimateWhileMoving::Fields(FieldSet& f) {
  f("parameter", parameter);
  f("stillSpeed", stillSpeed);
}

void AnimateWhileMoving::OnLoaded(LoadContext& ctx) {
  if (!GetComponent<Rigidbody2D>()) ctx.Error("parameter", "the object has no Rigidbody2D whose motion to show");
  const Animator* animator = GetComponent<Animator>();
  const AnimatorController* controller = animator ? animator->controller() : nullptr;
  if (!controller) {
    ctx.Error("parameter", "the object has no Animator with a controller to show its motion");
    // The name can only be looked up in a controller, so the check stops here.
    return;
  }
  const auto& list = controller->parameters;
  if (std::none_of(list.begin(), list.end(), [&](const AnimatorParameter& p) {
        // Name and type must both match: a float parameter of the same name is still reported.
        return p.name == parameter && p.type == AnimatorParameterType::Bool;
      }))
    ctx.Error("parameter", "'" + parameter + "' is no bool of the controller '" + controller->assetName + "'");
  if (stillSpeed < 0) ctx.Error("stillSpeed", "must not be negative");
}

void AnimateWhileMoving::Update() {
  const Rigidbody2D* body = GetComponent<Rigidbody2D>();
  Animator* animator = GetComponent<Animator>();
  if (!body || !animator) return;
  // Magnitude ignores direction, so falling counts like rising; a speed of exactly stillSpeed
  // counts as standing.
  const bool moving = body->velocity().Magnitude() > stillSpeed;
  if (animator->GetBool(parameter) != moving) animator->SetBool(parameter, moving);
}

}  // namespace game
