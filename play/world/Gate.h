#pragma once
// The door of a boss arena. It opens for three stones: the player's touch on
// its open prompt lights the torches, raises the door, carries the player
// into the arena in the dark and brings the boss in. When the boss dies it
// records the boss as beaten, takes the stones and raises the door for good;
// at every later start of the scene it stands raised and shows no prompts.
// A gate with no boss object never opens.
#include <vector>

#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace game {
using namespace engine;

class AudioEdit;
class IGateBoss;

class Gate : public Behaviour {
 public:
  static constexpr int kStonesToOpen = 3;
  static constexpr float kShakeStrength = 0.3f;    // camera shake while the door moves
  static constexpr float kShakeStepSeconds = 0.05f;
  // The door sequence's waits, in game seconds.
  static constexpr float kMusicStopSeconds = 0.5f;  // after the music stops
  static constexpr float kTorchSeconds = 0.25f;     // before each torch
  static constexpr float kTorchesLitSeconds = 1;    // all torches lit, before the door rises
  static constexpr float kBeforeDarkSeconds = 2;    // door raised, before the fade to black
  static constexpr float kInTheDarkSeconds = 1.5f;  // placed in the dark, before the fade back
  static constexpr float kBeforeExitSeconds = 5;    // the boss dead, before the exit opens
  static constexpr float kAfterExitSeconds = 1;     // the exit open, before the normal music
  static constexpr float kFadeStepSeconds = 0.05f;  // game seconds per fade step
  static constexpr float kFadeStepAmount = 0.05f;   // times speedDissolve, per step
  static constexpr float kBossOffset = 5;           // the boss stands this far along `direction`
  static constexpr int kAudioDoor = 0;              // sound-bank entries
  static constexpr int kAudioBossDeath = 1;

  Ref<GameObject> boss;         // carries the boss's behaviour (IGateBoss)
  Ref<GameObject> UICanvas;     // the open prompt, shown with enough stones
  Ref<GameObject> UICanvasOff;  // the stone counter prompt
  Ref<Text> textCountStone;     // the counter's text, "{held}/3"
  std::vector<Ref<GameObject>> positions;  // the torches, lit in order
  Ref<GameObject> positionNext;            // where the player lands inside; a child of the door
  float direction = -1;                    // the player's facing inside the arena
  Ref<GameObject> gameObjectOpen;          // optional: hidden for the fight, shown when the boss dies
  Vector3 positionDefault;                 // the door's position at scene start
  float positionYTarget = 0;               // the door's raised height
  float speed = 1;                         // the door's speed, units per second
  Ref<Rigidbody2D> rigidbody2d;            // the door's body
  Ref<AudioEdit> audioEdit;                // [0] the moving door, [1] the boss's death
  float speedDissolve = 1;                 // copied from the scene-flow hub at start
  bool open = false;                       // open or opening: no prompts

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

  // The open prompt's button: only while closed and the prompt is shown.
  void OpenDoor();
  // Called by the boss at its death, before ExistDoor: the death sound.
  void SpawnAudioEnemyDeath();
  // Called by the boss at its death: record, take the stones, the exit.
  void ExistDoor();

  // The boss's behaviour on `boss`, or none.
  IGateBoss* Boss() const;

 private:
  Routine DoorSequence();
  Routine ExitSequence();
  Routine RaiseDoor();
  Routine FadeToBlack(float& a);
  Routine FadeBack(float& a);
  // In the dark: the player inside, the door down behind it, the boss shown.
  void StageFight();
  void SnapPet();
  void SetDoorY(float y);
  void ShowPrompts(bool open, bool counter);
  int StonesHeld() const;

  bool exited_ = false;
};

}  // namespace game
