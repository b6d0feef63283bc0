#pragma once
// The hero's damage receiver. A hit first passes the hub's absorb hook; a
// real one costs health and, while the hero lives, stuns and knocks it back,
// blinks the sprite red while no further hit counts, switches the collider
// pair for the blink and saves the resources. A hit that empties health
// starts the death: the body is held, the death clip plays and the continue
// panel is shown; the clip's end reloads the checkpoint scene.
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Behaviour.h"
#include "play/combat/IDamageReceiver.h"

namespace game {
using namespace engine;

class PlayerController;

class DamageReceiverOfPlayer : public Behaviour, public IDamageReceiver {
 public:
  bool allowReceiveDamage = true;  // real hits count (not during the blink, after death or before a teleport)
  bool death = false;              // the hero died in this scene
  float immuneDamage = 0;          // share of each hit ignored
  Ref<PlayerController> playerController;
  Ref<Collider2D> collider2D_1, collider2D_2;  // exactly one of the pair is enabled
  Ref<SpriteRenderer> spriteRendererPlayer;
  int nChangeColor = 0;        // passes of the red blink, there and back
  float timeChangeColor = 0;   // seconds of one pass
  float timeDisable = 0;       // stun of a knock-back, seconds
  Vector2 velocityGetDamage;   // knock-back force; x pushes along the facing
  float strengthShake = 0;     // camera shake of a real hit

  // An absorbed hit switches the collider pair this long after the last one.
  static constexpr float kAbsorbSwitchSeconds = 2;
  static constexpr int kSkillHurt = 9;
  static constexpr int kSkillDeath = 10;

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override { death = false; }
  void FixedUpdate() override;

  bool AllowReceiveDamage() const { return allowReceiveDamage; }
  bool Death() const { return death; }

  void GetDamage(float damage, bool direction, Vector3 position) override;
  // Before a teleport leaves the scene: no more hits, no blink left running, white.
  void NotGetDamage();
  // On every change of control: a pending stun is cancelled and the hurt pose
  // handed back, so a stun never gives control back in the middle of a fade,
  // a teleport, a dialogue or a gate sequence.
  void StopEnablePlayerController();

 private:
  void Die();
  void Hurt(bool direction, Vector3 position);
  void GetForces(bool changeDirection, Vector3 position);
  void EndGetDamage();
  void SwitchColliders();
  void StopStun();
  Routine Stun();
  Routine SwitchAfterAbsorb();
  RoutineHandle stun_;
  RoutineHandle absorbSwitch_;
};

}  // namespace game
