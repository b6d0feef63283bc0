/*
 * Bends a linear time fraction along the chosen curve; t is clamped first, and the linear case
 * returns it unchanged.
 */
#include "engine/tween/Ease.h"

#include <tweeny/easing.h>

#include <algorithm>

namespace engine {

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::OutBack: return tweeny::easing::backOut.run(t, 0.0f, 1.0f);
    case Ease::OutBounce: return tweeny::easing::bounceOut.run(t, 0.0f, 1.0f);
    case Ease::Linear: break;
  }
  return t;
}

}  // namespace engine
