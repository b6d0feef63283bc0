#pragma once
// World-wide physics settings and queries. The settings (layer names, the
// collision matrix, gravity, whether queries hit triggers) come from
// data/physics.json; queries look at the worlds of every loaded scene.
#include <string>
#include <vector>

#include "engine/physics/LayerMask.h"
#include "engine/runtime/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;
struct LoadErrors;

// The first thing a cast met. Tests false when it met nothing.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  Vector2 normal;
  float distance = 0;
  float fraction = 0;  // of the cast's length

  explicit operator bool() const { return collider != nullptr; }
  Rigidbody2D* rigidbody() const;
  Transform* transform() const;
};

class Physics2D {
 public:
  static constexpr int AllLayers = LayerMask::kEverything;
  static constexpr int DefaultRaycastLayers = LayerMask::kEverything;

  // ---- settings ----
  static Vector2 gravity();
  static void SetGravity(Vector2 g);
  // Whether queries see trigger colliders (true unless configured otherwise).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);

  // The collision matrix: a pair of layers either meets or is ignored. A
  // change takes effect for existing contacts at the next step.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static bool LayersCollide(int layerA, int layerB) { return !GetIgnoreLayerCollision(layerA, layerB); }

  // Back to the built-in defaults: layer 0 "Default" only, everything meets,
  // gravity (0, -9.81), queries hit triggers.
  static void ResetSettings();
  // Reads a settings file (data/physics.json) over the defaults; errors name
  // the file and the member. Layer names go to `Layers`.
  static bool LoadSettings(const std::string& path, LoadErrors& errors);

  // ---- queries (angles in degrees) ----
  static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask = AllLayers);
  static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                int layerMask = AllLayers);
  static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = AllLayers);
  // A box swept along `direction` over `distance`; a box that starts inside a
  // collider hits it at distance 0.
  static RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                              int layerMask = AllLayers);
  // Whether the two colliders touched at the last physics step.
  static bool IsTouching(const Collider2D& a, const Collider2D& b);
};

}  // namespace engine
