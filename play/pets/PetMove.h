#pragma once
// A pet's following: once per physics step, while following is on, the pet
// flies toward its spot beside the player with a gain that ramps up, and
// rests, facing as the player does, once it is close.
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "play/pets/ISetPositionPet.h"

namespace game {
using namespace engine;

class PetMove : public Behaviour, public ISetPositionPet {
 public:
  static constexpr float kRestDistance = 0.2f;  // closer to the spot than this, the pet rests

  Ref<GameObject> player;       // the player (GameManager's), its transform followed
  Vector3 newPosition;          // the follow spot of the current step
  Vector3 scale{1, 1, 1};       // the scale applied this step
  bool allowMove = false;       // following is on
  float speedCurrent = 0;       // the current follow gain, per second
  Ref<Rigidbody2D> rigidbody2;  // the pet moves only by velocity
  float speed = 0;              // the gain speedCurrent ramps up to, per second
  float speedDamping = 1;       // the ramp rate, per second per second
  Vector3 position;             // the follow spot's offset from the player

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;
  void OnEnable() override;
  void FixedUpdate() override;

  // Snapped beside the player; the gain is kept.
  void ResetPosition() override;
  // Snapped, the gain back to 0 and following on.
  void ResetMove();
  // Velocity toward that point at the current gain (x and y only).
  void MoveToTarget(Vector3 target);
  void SetLocalScale(Vector3 newsScale);
  // The player's position plus the offset, at z 0; the pet's own position without a player.
  Vector3 FollowSpot() const;

 private:
  void TakePlayer();
  void Snap();
};

}  // namespace game
