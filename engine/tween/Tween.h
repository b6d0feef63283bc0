#pragma once
// Tweens of scale and colour:
//
//   Tween::ScaleTo(rect->transform(), 1.1f, 0.1f).SetEase(Ease::OutBack).OnComplete(this, [this] { ... });
//   Tween::ColorTo(spriteRenderer, Color::red(), 0.2f).SetLoops(6, LoopType::Yoyo).OnComplete(this, EndHit);
//   Tween::StopAll();  // nothing completes
//
// A tween starts from the value its target has when it is created and
// advances once per frame after the animators (game time by default). A
// tween whose target is destroyed ends quietly, without its callback; so does
// the callback alone once the object it belongs to is destroyed.
#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/runtime/Math.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class Transform;

enum class LoopType {
  Restart = 0,  // every pass runs from the start value to the end value
  Yoyo = 1,     // passes alternate: there, back, there...
};

// Something whose colour a tween can drive: a `color` member, or
// `color()` and `SetColor(Color)`.
template <typename T>
concept ColorMember = std::derived_from<T, Object> && requires(T& t) {
  { t.color } -> std::convertible_to<Color>;
  t.color = Color{};
};
template <typename T>
concept ColorAccessors = std::derived_from<T, Object> && requires(T& t) {
  { t.color() } -> std::convertible_to<Color>;
  t.SetColor(Color{});
};

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(uint64_t id) : id_(id) {}

  TweenHandle& SetEase(Ease ease);
  // `count` passes of the tween's duration each; -1 repeats for ever.
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
  // `fn` runs at the end while `owner` lives.
  TweenHandle& OnComplete(const Object* owner, std::function<void()> fn);
  // Real time instead of game time: runs on while the time scale is 0.
  TweenHandle& SetIgnoreTimeScale(bool ignore);

  bool IsPlaying() const;
  // Ends the tween where it stands, without its callback.
  void Kill();

 private:
  uint64_t id_ = 0;
};

class Tween {
 public:
  using Values = std::array<float, 4>;

  static TweenHandle ScaleTo(Transform* target, Vector3 to, float duration);
  static TweenHandle ScaleTo(Transform* target, float uniform, float duration) {
    return ScaleTo(target, Vector3{uniform, uniform, uniform}, duration);
  }

  template <typename T>
    requires ColorMember<T> || ColorAccessors<T>
  static TweenHandle ColorTo(T* target, Color to, float duration) {
    if (!target) return {};
    if constexpr (ColorMember<T>) {
      return ColorOf(
          target, target->color, to, duration, [target](Color c) { target->color = c; });
    } else {
      return ColorOf(target, target->color(), to, duration, [target](Color c) { target->SetColor(c); });
    }
  }

  // Any colour: `apply` writes it while `owner` lives.
  static TweenHandle ColorOf(const Object* owner, Color from, Color to, float duration,
                             std::function<void(Color)> apply);
  // Up to four floats from `from` to `to`, written by `apply` while `owner` lives.
  static TweenHandle Values4(const Object* owner, Values from, Values to, float duration,
                             std::function<void(const Values&)> apply);

  // Stops every running tween at once; no completion callback runs.
  static void StopAll();
};

}  // namespace engine
