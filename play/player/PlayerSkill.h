#pragma once
// The hero's fighting: a three-hit ground combo, a three-hit air combo and
// the dash with its cooldown shown on the dash button. Each hit holds the
// hero for a moment, pushes the body, shakes the camera, spawns its hit
// object from the skill pool with a slash, and plays its sound. The cast
// makes the equipped skill's object from the pool's slot 0 when the hero
// has the mana it costs; the object pays when it fires. The timers run as a
// step of the hub's frame; the buttons of the touch input start the hits,
// the dash and the cast.
#include "core/foundation/Singleton.h"
#include "core/foundation/TypeResourcesAudio.h"
#include "engine/runtime/Math.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class InputManager;
class ISubMana;
class PlayerController;

class PlayerSkill : public Behaviour {
 public:
  static constexpr int kLastGroundHit = 3;  // hits above this one are air hits
  static constexpr int kLastAirHit = 6;
  static constexpr int kDash = 7;           // the skill parameter while dashing
  static constexpr int kCast = 8;           // AttackCurrent and the skill parameter of a cast
  static constexpr float kCastAhead = 0.7f;  // the cast object appears this far ahead, times the facing
  static constexpr int kLastSkill = 6;      // a skill parameter above this refuses every action
  static constexpr float kHoldSeconds = 0.3f;  // each hit holds the hero still this long

  // One combo hit: push, shake, where its object and slash appear, its sound.
  struct Hit {
    float forceX;       // times the facing and the base force
    float forceY;       // times the base force
    float shake;
    Vector2 object;     // x times the body's facing
    Vector2 slash;      // x times the body's facing
    TypeResourcesAudio sound;
  };
  // Hit n is row n - 1.
  static const Hit kHits[kLastAirHit];

  float timeEnableDashCurrent = 0;  // dash cooldown left, seconds
  bool allowDash = true;
  float timeAttackCurrent = 0;      // the hit timer: timeReset at each hit, down to 0
  float timeAttackMulti = 0;        // attack-speed bonus (pet)
  Ref<PlayerController> playerController;
  float timeAllowAttack = 0.25f;    // least time between two hits at no bonus
  float speedDashMulti = 1;
  float timeDash = 0;               // dash duration, seconds
  float timeEnableDash = 0;         // dash cooldown, seconds
  float forceAttack = 0;            // base push of a hit
  float timeReset = 0;              // the combo window
  int AttackCurrent = 0;            // 0 none, 1-3 ground hits, 4-6 air hits, 8 cast

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;

  int GetAttackCurrent() const { return AttackCurrent; }

  // ---- from the buttons ----
  void InputMobileAttack();
  void InputMobileDash() { SkillDash(); }
  void InputMobileSkill() { Skill_1(); }
  void AttackHitDefault();
  void AttackHitInAir();
  void SkillDash();
  // Casts the skill of the pool's slot 0 when its cost can be paid.
  void Skill_1();

  // The per-frame step from the hub.
  void CheckConditionSkill();

  // Whether any action may start now; the dash needs its cooldown too.
  bool Allowed() const;
  // Whether the gap since the last hit has passed.
  bool Ready() const;

 private:
  void AttackHit(int n);
  void SetupMove(int n, Vector2 force);
  Routine DashTimer();
  void SetDashFill(float fill);
  // The mana provider of the slot-0 template; none (logged once per
  // template) when there is no template or it names no cost.
  ISubMana* CostOf(GameObject* slot0);
  ServiceLookup<InputManager> input_{"InputManager"};
  // The slot-0 template last logged as uncastable; compared, never used.
  bool reportedCast_ = false;
  const GameObject* uncastable_ = nullptr;
};

}  // namespace game
