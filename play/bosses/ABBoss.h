#pragma once
// The base of the arena bosses. A boss waits, inactive and disabled, behind
// its gate; the gate places it, shows it and enables it, and its start step
// reads its statistics and begins its intro. It decides once per physics
// step while `allowMove` is set and shows each action through its
// animator's integer "Para"; the clips call back at their key frames. At
// health 0 its death pays the loot, reports the mission and opens the exit.
// Disabling a boss ends all of its timed routines. A hit it lives through
// shows its controller's "hurt" clip over the clip it plays, for the hurt
// clip's length: only the sprite drawn changes, the animator's state, time
// and events go on underneath.
#include <vector>

#include "core/foundation/Singleton.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Math.h"
#include "engine/scene/Behaviour.h"
#include "play/world/IGateBoss.h"

namespace game {
using namespace engine;

class AudioEdit;
class DamageSenderOfBoss;
class Gate;
class GameManager;

class ABBoss : public Behaviour, public IGateBoss {
 public:
  static constexpr const char* kPara = "Para";  // the animator's action parameter
  static constexpr float kShake = 0.3f;          // camera shake of skill spawns
  static constexpr float kStill = 1e-5f;         // a move target this near stops the boss
  static constexpr float kAppearWait = 2;        // the fading intros: seconds before and after the fade
  static constexpr float kAppearStep = 0.05f;    // game seconds between fade steps
  static constexpr float kAppearAlphaStep = 0.02f;
  static constexpr float kSuperFactor = 1.5f;    // contact damage in super mode
  static constexpr const char* kHurtClip = "hurt";  // the controller's clip shown over the others after a hit
  static constexpr float kHurtEpsilon = 1e-4f;  // seconds: frame steps summing a hair short of the hurt clip end it

  bool allowMove = false;  // the physics-step logic runs only while set
  Ref<Gate> gate;          // written by the gate when the scene starts
  Ref<DamageSenderOfBoss> damageSenderOfBoss;
  Ref<AudioEdit> audioEdit;   // sound events play its entries by index
  std::vector<float> damage;  // contact damage per contact kind, from the statistics at the start step
  Ref<Rigidbody2D> rigidbody2d;
  Ref<Animator> animator;     // taken from the boss's object at the start step
  float distanceDamage = 0;   // hit effects show this high above the health holder
  int para = 0;               // the action last requested through "Para"
  float speedMove = 0;        // from the statistics at the start step
  Ref<GameObject> player;     // the player, whose transform the boss follows; taken at the start step

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void OnDisable() override;
  void LateUpdate() override;

  // The death: loot, mission report, the gate's steps. Bosses extend it.
  virtual void ActiveAnimationBossDeath();
  // Puts the boss where its fight begins, once the gate has placed it.
  void SetPositionDefault() override {}
  void SetGate(Gate* g) override;
  // The camera shake of a skill spawn.
  void Shake();

  // ---- the hurt display ----
  // Starts the hurt clip over the current frame; a hit while it shows adds
  // nothing, so under a combo the boss's own frames show between the flashes.
  void ShowHurt();
  // The clip's own frame again at once.
  void EndHurt();
  bool hurtShowing() const { return hurtTime_ >= 0; }

 protected:
  // The start step: every boss runs this first.
  void Start() override;

  // ---- the "Para" protocol ----
  // Request action n: "Para" 0 now and, `delay` game seconds later, whatever
  // `para` holds then. The same action again changes nothing.
  void RequestPara(int n, float delay);
  // Set `para` and "Para" together, at once.
  void SetParaNow(int n);
  void SetParaParameter(int value);
  // Starts a delayed write of "Para" without touching `para`.
  void QueueParaWrite(float delay);
  // RequestPara turned toward the player first; the same action again
  // changes nothing, not even the facing.
  void TurnAndRequestPara(int n, float delay);

  // ---- shared moves ----
  void FacePlayer();
  // Velocity toward (player x, floorY, 0) at `speed`, in x and y.
  void MoveTowardPlayer(float floorY, float speed);
  // `amount` to a "Player"-tagged collider that has a receiver.
  void SendContactDamage(Collider2D& other, float amount);
  // The contact damage of boss action `nSkill`: 1, 2, else the third kind;
  // half as much again in super mode.
  float ContactDamage(int nSkill, bool super = false) const;
  // The boss at the arena floor height `floorY`, where the gate put it in x.
  void PlaceOnFloor(float floorY);
  // The player's control back, without restarting its animation.
  void GivePlayerControl();
  // Velocity toward the player's x along the floor only, at `speed`.
  void MoveAlongFloorTowardPlayer(float speed);
  // A skill pool object of `index` at `position`, with the boss's scale or `scale`.
  void SpawnSkillObject(int index, Vector3 position);
  void SpawnSkillObject(int index, Vector3 position, Vector3 scale);
  // The boss's sound bank entry `index`, played by a clip's sound event.
  void PlaySound(int index);

  // ---- intro and death, as bosses 1-3 (and the cave boss's fade) share them ----
  // The sprite, its colour kept at alpha 0, fades in by 0.02 every 0.05 s
  // with the camera shaking, and ends fully shown.
  Routine FadeIn(Color colour);
  // The death of bosses 1-3: the base sequence, then the death clip `death`
  // at once with every pending routine stopped.
  void DieShowing(int death);
  // The end of the death clip of bosses 1-3: the boss and its bar hidden.
  void HideAfterDeath();

 private:
  Routine SetAnimation(float delay);
  const AnimationClip* HurtClip() const;
  bool IsHurtFrame(const Sprite* sprite) const;

  float hurtTime_ = -1;     // seconds of the hurt clip shown; below 0 while none shows
  Ref<Sprite> underneath_;  // the frame the animator last showed, drawn again when the hurt clip ends
  ServiceLookup<GameManager> flow_{"scene-flow hub"};
};

}  // namespace game
