/*
 * Builds, combines and applies rotations, and turns them back into Euler angles in the same z, x,
 * y order; the formulas expect quaternions of unit length.
 */
#include "engine/runtime/Math.h"

namespace engine {

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  // q = qy * qx * qz, the order the scene's rotations are authored in.
  auto axis = [](float deg, int which) {
    // A quaternion holds half the angle: 90 degrees about y gives {0, 0.7071, 0, 0.7071}.
    float h = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h), c = std::cos(h);
    Quaternion q{0, 0, 0, c};
    (which == 0 ? q.x : which == 1 ? q.y : q.z) = s;
    return q;
  };
  return axis(ey, 1) * axis(ex, 0) * axis(ez, 2);
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = q v q^-1, expanded.
  float tx = 2 * (y * v.z - z * v.y), ty = 2 * (z * v.x - x * v.z), tz = 2 * (x * v.y - y * v.x);
  return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz), v.z + w * tz + (x * ty - y * tx)};
}

Vector3 Quaternion::eulerAngles() const {
  auto wrap = [](float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    // Rounding noise such as -0.0001 has become 359.9999 by now; it is returned as 0 so that it
    // does not read as a full turn.
    if (d >= 359.9995f) d = 0;
    return d;
  };
  float sinx = 2 * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin would give NaN, so the pitch is pinned to
  // 90 degrees with the sine's sign.
  float ex = std::fabs(sinx) >= 1 ? std::copysign(90.0f, sinx) : std::asin(sinx) * Mathf::Rad2Deg;
  float ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y)) * Mathf::Rad2Deg;
  float ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z)) * Mathf::Rad2Deg;
  return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace engine
