#pragma once
// An animator controller and its clips, authored in data/animations/<name>.json:
//
//   {
//     "parameters": [{"name": "moving", "type": "bool"}, {"name": "attack", "type": "trigger"},
//                    {"name": "Para", "type": "int"}],
//     "defaultState": "Idle",                         (else the first state)
//     "states": [{"name": "Idle", "clip": "idle", "speed": 1}, ...],
//     "transitions": [{"from": "Idle", "to": "Run",
//                      "conditions": [{"parameter": "moving", "mode": "if"}],
//                      "hasExitTime": false, "exitTime": 1}, ...],
//     "anyStateTransitions": [{"to": "Hurt", "conditions": [{"parameter": "hurt"}],
//                              "canTransitionToSelf": false}, ...],
//     "clips": [{"name": "idle", "loop": true,
//                "frames": [{"sprite": "enemy_idle_0", "time": 0.1}, ...],
//                "curves": [{"path": "", "property": "Transform.localScale.x", "keys": [...]}],
//                "events": [{"time": 0.3, "method": "ActiveSkill", "arg": 1}]}]
//   }
//
// Condition modes: "if" / "ifNot" (bool, trigger: "if" only), "equals",
// "notEqual", "greater", "less" (int, against "value"). A transition fires
// when its conditions hold and, with an exit time, once the state has played
// that many lengths of its clip; the triggers it used are then consumed.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/data/Assets.h"
#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class AnimatorParameterType { Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Int;
};

enum class AnimatorConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

struct AnimatorCondition {
  int parameter = 0;  // index into the parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  int threshold = 0;
};

struct AnimatorTransition {
  int to = 0;  // state index
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // in lengths of the source state's clip
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimationEvent {
  float time = 0;
  std::string method;
  MessageArg arg;
};

struct SpriteFrame {
  Ref<Sprite> sprite;
  float time = 0.1f;  // how long it shows
};

// A curve driving one animated value of the object at `path` below the
// animator's object ("" for the object itself).
struct ClipCurve {
  std::string path;
  std::string property;
  AnimationCurve curve;
};

struct AnimationClip {
  std::string name;
  bool loop = false;
  float length = 0;  // authored, else the frames' total, the last key or the last event
  std::vector<SpriteFrame> frames;
  std::vector<ClipCurve> curves;
  std::vector<AnimationEvent> events;  // by time

  // The frame showing at a time within the clip.
  int FrameAt(float time) const;
};

struct AnimatorState {
  std::string name;
  int clip = -1;  // -1: a state without motion
  float speed = 1;
  std::vector<AnimatorTransition> transitions;
};

class AnimatorController : public Asset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;
  std::vector<AnimationClip> clips;
  int defaultState = 0;

  int ParameterIndex(const std::string& name) const;
  int StateIndex(const std::string& name) const;
  const AnimationClip* ClipOf(int state) const;
  // The clip of that name, or nullptr.
  const AnimationClip* ClipNamed(const std::string& name) const;

  // Reads a controller document; every fault is an error naming `file` and the member.
  static std::unique_ptr<AnimatorController> Parse(const Json& doc, const std::string& file, LoadErrors& errors);
  static std::unique_ptr<AnimatorController> Load(const std::string& name, std::string& error);
  static std::string PathOf(const std::string& name);
};

}  // namespace engine
