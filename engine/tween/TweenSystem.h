#pragma once
// Runs the tweens: one list per engine, advanced in the frame's tween step.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/tween/Tween.h"

namespace engine {

struct TweenState {
  uint64_t id = 0;
  std::shared_ptr<Life> owner;
  Tween::Values from{}, to{};
  std::function<void(const Tween::Values&)> apply;
  std::function<void()> onComplete;
  Ref<const Object> completeOwner;  // the callback runs only while it lives
  float duration = 0;
  double elapsed = 0;
  Ease ease = Ease::Linear;
  int loops = 1;  // -1 for ever
  LoopType loopType = LoopType::Restart;
  bool ignoreTimeScale = false;
  bool dead = false;
};

class TweenSystem : public EngineSystem {
 public:
  // The installed system, or nullptr (a tween asked for then is refused).
  static TweenSystem* Get();

  uint64_t Add(std::unique_ptr<TweenState> state);
  TweenState* Find(uint64_t id);
  void StopAll();

  // Advances every tween by the frame's game (or real) time.
  void Advance(float gameDelta, float realDelta);
  void OnTweens() override;

 private:
  void Step(TweenState& t, float delta);
  std::vector<std::unique_ptr<TweenState>> tweens_;
  uint64_t nextId_ = 0;
};

}  // namespace engine
