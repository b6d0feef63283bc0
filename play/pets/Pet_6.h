#pragma once
// The attacking companion: it listens for the enemy the player last hit and,
// every `timeDelay` seconds, shoots at it while both are close enough and
// the hero lives; below its target it first rises to shooting height. In
// every other case it follows the player.
#include <string>

#include "core/services/AudioEdit.h"
#include "engine/anim/Animator.h"
#include "engine/runtime/Event.h"
#include "engine/scene/GameObject.h"
#include "play/pets/IPet.h"
#include "play/pets/PetMove.h"
#include "play/player/PlayerController.h"

namespace game {
using namespace engine;

class Pet_6 : public Behaviour, public IPet {
 public:
  static constexpr float kSameSpot = 0.00001f;  // a shorter aim counts as none
  static constexpr float kRiseAbove = 2;        // the rise aims this far above the target

  Ref<PlayerController> playerController;
  Ref<AudioEdit> m_Edit;  // entry 0: the shot's sound
  Ref<PetMove> petMove;
  float rotationSkill = 0;  // the aim, degrees
  Ref<GameObject> _target;  // the object to attack, or none
  bool allowRotation = false;  // the pet turns with its aim
  float timeDelay = 1;        // seconds between passes of the attack loop
  float distancePlayer = 0;   // farthest from its follow spot it attacks
  float distanceTarget = 0;   // attacks only nearer to the target than this
  Ref<Animator> animator;
  std::string nameAnimatorSkill = "Skill";

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;
  void FixedUpdate() override;
  void DescribeState(std::vector<std::pair<std::string, std::string>>& out) const override;

  void Execute() override;
  void Remove() override;
  void Target(GameObject* newTarget);
  // Clip event: the shot's sound.
  void SpawnAudioAttack();
  bool RiseHeld() const { return riseHeld_; }

 private:
  Routine Attack();
  void Pass();
  bool CanAttack() const;
  void ActiveSkill();
  Routine MoveToTarget();
  void StopRise();
  void ResetRotation();
  void Face(float x, float y);
  PlayerController* Hub();
  RoutineHandle routine;   // the rise routine
  bool riseHeld_ = false;  // its handle stays held after it ends, until the loop clears it
  EventToken targetToken_ = 0;
};

}  // namespace game
