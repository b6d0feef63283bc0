#pragma once
// Easing curves of tweens. Authored as integers.
namespace engine {

enum class Ease { Linear = 0, OutBack = 1, OutBounce = 2 };

// The eased fraction for a linear fraction t in [0, 1]; out-back overshoots 1.
float Evaluate(Ease ease, float t);

}  // namespace engine
