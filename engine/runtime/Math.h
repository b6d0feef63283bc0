/*
 * Does component-wise arithmetic on plain values that own nothing. The Lerp functions hold t to
 * 0..1 and so do not extrapolate, and the MoveTowards functions land on their target when the step
 * would reach or pass it. Vector2 and Vector3 convert into each other without a cast, so 2D and 3D
 * code can mix. Equality compares floats exactly; Approximately is the one comparison with a
 * tolerance.
 */
#pragma once
// Small value types of the scene: 2D and 3D vectors, rotations as
// quaternions, colours, and the scalar helpers game code leans on.
#include <algorithm>
#include <cmath>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vector2&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y); }
  // Spares the square root, so compare it with a squared length: {3, 4} gives 25, not 5.
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  Vector2 Normalized() const {
    float m = Magnitude();
    // A vector of length 0.00001 or less gives zero instead of a division by almost nothing, so
    // callers must expect a zero result as well as a unit one.
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
  }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 MoveTowards(Vector2 cur, Vector2 target, float maxDelta) {
    Vector2 d = target - cur;
    float m = d.Magnitude();
    // Returning the target itself lets callers test arrival with ==. The check for 0 matters when
    // maxDelta is negative, as d / m would then divide by zero. From {0, 0} towards {3, 4} with a
    // step of 1, m is 5 and the result is {0.6, 0.8}.
    if (m <= maxDelta || m == 0) return target;
    return cur + d / m * maxDelta;
  }
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 down() { return {0, -1}; }
  static constexpr Vector2 left() { return {-1, 0}; }
  static constexpr Vector2 right() { return {1, 0}; }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engine it mirrors
  // Drops z without a warning: {1, 2, 3} passed through a Vector2 comes back as {1, 2, 0}.
  constexpr operator Vector2() const { return {x, y}; }   // NOLINT
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vector3&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
    Vector3 d = target - cur;
    float m = d.Magnitude();
    // The distance includes z, so a difference in depth uses up part of the step even when x and y
    // already match.
    if (m <= maxDelta || m == 0) return target;
    return cur + d / m * maxDelta;
  }
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// The default is the identity rotation. Nothing here normalises, so long chains of products slowly
// drift from unit length through rounding.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // Compares components, not rotations: q and -q turn a vector alike but are unequal here.
  constexpr bool operator==(const Quaternion&) const = default;
  static constexpr Quaternion identity() { return {}; }
  // Rotation by Euler angles in degrees, applied z, then x, then y.
  static Quaternion Euler(float ex, float ey, float ez);
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  Vector3 eulerAngles() const;  // degrees, each in [0, 360)
  // The right-hand rotation applies first, so a * b turns by b and then by a; swapping them
  // generally gives another rotation.
  Quaternion operator*(const Quaternion& o) const;
  Vector3 operator*(Vector3 v) const;
  // This is the conjugate, which equals the inverse only at unit length; that spares dividing by
  // the squared length.
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
};

// The default is opaque white, which leaves the other colour unchanged in a product.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Alpha is mixed like the other channels: halfway from white to clear is {0.5, 0.5, 0.5, 0.5},
  // darker as well as fainter, because clear is black with no alpha.
  static constexpr Color Lerp(Color x, Color y, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// lo must not be above hi; std::clamp has undefined behaviour otherwise.
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// From 0 towards 10 in steps of 3 this gives 3, 6, 9 and then 10, since the last gap of 1 is
// within the step.
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }  // 0 counts as positive
inline float Abs(float v) { return std::fabs(v); }
// The tolerance grows with the larger value: about 0.001 at 1000 and 0.000001 at 1. The tiny
// second term keeps it above zero, without which 0 and 0 would fail the strict comparison.
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-45f * 8);
}
}  // namespace Mathf

}  // namespace engine
