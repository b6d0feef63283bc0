/*
 * Keeps one shared set of physics settings and answers overlap and cast queries against the
 * physics worlds. Setters write the shared settings and, for gravity and ignored layer pairs, pass
 * the change on to the existing worlds. A query first settles the worlds, then collects candidates
 * by bounding box and layer mask, drops triggers if they are switched off, and tests the rest
 * exactly. Loading builds a new set on the side and installs it only if it added no error.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "engine/data/SceneLoader.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Layers.h"

namespace engine {
namespace {

struct Settings {
  Vector2 gravity{0, -9.81f};
  bool queriesHitTriggers = true;
  std::array<uint32_t, Layers::kCount> ignore{};  // row a, bit b: a and b do not meet
};

Settings& S() {
  static Settings s;
  return s;
}

bool ValidLayer(int l) { return l >= 0 && l < Layers::kCount; }

// A query only sees colliders of its mask, and triggers when the setting says so.
bool Seen(const b2Fixture* f) { return !f->IsSensor() || S().queriesHitTriggers; }

b2Transform Pose(Vector2 point, float angleDegrees) {
  return b2Transform(ToB2(point), b2Rot(angleDegrees * Mathf::Deg2Rad));
}

b2PolygonShape BoxShape(Vector2 size) {
  b2PolygonShape box;
  // SetAsBox takes half extents, so a size of 2 by 1 gives 1 by 0.5. The floor of 0.0005 keeps a
  // zero size from making a polygon with no area, and fabs accepts a negative size.
  box.SetAsBox(std::max(std::fabs(size.x) / 2, 0.0005f), std::max(std::fabs(size.y) / 2, 0.0005f));
  box.m_radius = 0;  // a query box is exact
  return box;
}

// What components asked for is carried out before a query looks. A
// dispatch may make a new world, so the list is walked by index.
void SettleAll() {
  const auto& worlds = PhysicsWorld::All();
  for (size_t i = 0; i < worlds.size(); ++i) worlds[i]->Settle();
}

// Every collider overlapping the shape, in the order the worlds find them.
void Overlap(const b2Shape& shape, const b2Transform& xf, int mask, bool firstOnly, std::vector<Collider2D*>& out) {
  b2AABB box;
  // The bounding box only picks candidates cheaply; b2TestOverlap below decides on the real,
  // rotated shapes.
  shape.ComputeAABB(&box, xf, 0);
  SettleAll();
  const auto& worlds = PhysicsWorld::All();
  for (PhysicsWorld* w : worlds) {
    w->QueryProxies(box, mask, [&](b2Fixture* f, int child) {
      if (!Seen(f)) return true;
      if (!b2TestOverlap(&shape, 0, f->GetShape(), child, xf, f->GetBody()->GetTransform())) return true;
      Collider2D* c = PhysicsWorld::ColliderOf(f);
      // A collider can own several fixtures and more than one may match, so it is listed once.
      if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
      // False ends this world's query at the first match; the check after the query then skips the
      // remaining worlds.
      return !firstOnly;
    });
    if (firstOnly && !out.empty()) return;
  }
}

}  // namespace

Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit2D::transform() const { return collider ? collider->transform() : nullptr; }

// ---- settings ----

Vector2 Physics2D::gravity() { return S().gravity; }

void Physics2D::SetGravity(Vector2 g) {
  S().gravity = g;
  for (PhysicsWorld* w : PhysicsWorld::All()) w->world().SetGravity(ToB2(g));
}

bool Physics2D::queriesHitTriggers() { return S().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool on) { S().queriesHitTriggers = on; }

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  if (GetIgnoreLayerCollision(a, b) == ignore) return;
  // Both rows are written, so the matrix stays symmetric and a lookup reads just one. Ignoring 2
  // and 5 sets bit 5 in row 2 and bit 2 in row 5.
  auto set = [&](int row, int bit) {
    if (ignore) {
      S().ignore[static_cast<size_t>(row)] |= 1u << bit;
    } else {
      S().ignore[static_cast<size_t>(row)] &= ~(1u << bit);
    }
  };
  set(a, b);
  set(b, a);
  for (PhysicsWorld* w : PhysicsWorld::All()) w->Refilter(a, b);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (S().ignore[static_cast<size_t>(a)] >> b) & 1u;
}

void Physics2D::ResetSettings() {
  S() = Settings{};
  Layers::ResetNames();
}

bool Physics2D::LoadSettings(const std::string& path, LoadErrors& errors) {
  Json doc;
  if (!SceneLoader::ReadJson(path, doc, errors)) return false;
  // The caller's list may already hold errors, so success means that this call added none.
  size_t before = errors.list.size();
  auto error = [&](const std::string& member, const std::string& msg) { errors.Add(path + "." + member + ": " + msg); };
  if (!doc.is_object()) {
    errors.Add(path + ": expected an object");
    return false;
  }
  // Members left out of the file get these defaults, not the values now in force.
  Settings s;
  std::array<std::string, Layers::kCount> names;
  names[0] = "Default";
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = *it;
    if (key == "gravity") {
      if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        error(key, "expected [x, y]");
        continue;
      }
      FieldSet(doc, nullptr, &errors, path).ReadValue(v, s.gravity, path + "." + key);  // checks the float range
    } else if (key == "queriesHitTriggers") {
      if (!v.is_boolean()) {
        error(key, "expected a bool");
        continue;
      }
      s.queriesHitTriggers = v.get<bool>();
    } else if (key == "layers") {
      if (!v.is_array() || v.size() > static_cast<size_t>(Layers::kCount)) {
        error(key, "expected a list of at most 32 layer names");
        continue;
      }
      std::set<std::string> seen;
      for (size_t i = 0; i < v.size(); ++i) {
        std::string where = key + "[" + std::to_string(i) + "]";
        if (!v[i].is_string()) {
          error(where, "expected a layer name");
          continue;
        }
        std::string n = v[i].get<std::string>();
        // Empty entries leave a layer unnamed and may repeat; a real name may not, since the pairs
        // below find a layer by its name.
        if (!n.empty() && !seen.insert(n).second) error(where, "layer name '" + n + "' is used twice");
        names[i] = n;
      }
    } else if (key != "ignoreCollisions") {
      error(key, "unknown member");
    }
  }
  // The pairs of layers that do not meet, by name: [["Item", "Enemy"], ...].
  if (auto it = doc.find("ignoreCollisions"); it != doc.end()) {
    // Read after the loop because the pairs need the complete name table, wherever the layers
    // member stands in the file.
    if (!it->is_array()) error("ignoreCollisions", "expected a list of [layer, layer] pairs");
    for (size_t i = 0; it->is_array() && i < it->size(); ++i) {
      const Json& pair = (*it)[i];
      std::string where = "ignoreCollisions[" + std::to_string(i) + "]";
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        error(where, "expected [layer, layer]");
        continue;
      }
      int l[2];
      for (int k = 0; k < 2; ++k) {
        std::string n = pair[static_cast<size_t>(k)].get<std::string>();
        auto found = std::find(names.begin(), names.end(), n);
        // Unnamed layers are empty strings in the table, so an empty name must be refused or it
        // would match the first of them.
        l[k] = n.empty() || found == names.end() ? -1 : static_cast<int>(found - names.begin());
        if (l[k] < 0) error(where, "unknown layer '" + n + "'");
      }
      if (l[0] < 0 || l[1] < 0) continue;
      s.ignore[static_cast<size_t>(l[0])] |= 1u << l[1];
      s.ignore[static_cast<size_t>(l[1])] |= 1u << l[0];
    }
  }
  if (errors.list.size() != before) return false;
  // The shared settings are untouched until here, so a file with errors leaves the old settings,
  // names and gravity in place.
  S() = s;
  Layers::ResetNames();
  for (int i = 0; i < Layers::kCount; ++i) Layers::SetName(i, names[static_cast<size_t>(i)]);
  for (PhysicsWorld* w : PhysicsWorld::All()) w->world().SetGravity(ToB2(s.gravity));
  return true;
}

// ---- queries ----

Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask) {
  std::vector<Collider2D*> out;
  Overlap(BoxShape(size), Pose(point, angle), layerMask, true, out);
  return out.empty() ? nullptr : out.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angle, int layerMask) {
  std::vector<Collider2D*> out;
  Overlap(BoxShape(size), Pose(point, angle), layerMask, false, out);
  return out;
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
  b2CircleShape circle;
  circle.m_radius = std::max(radius, 0.0005f);
  std::vector<Collider2D*> out;
  Overlap(circle, Pose(point, 0), layerMask, true, out);
  return out.empty() ? nullptr : out.front();
}

RaycastHit2D Physics2D::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                                int layerMask) {
  RaycastHit2D hit;
  Vector2 dir = direction.Normalized();
  // An infinite or NaN distance becomes 10000, since the end position of the sweep must be finite;
  // a negative one becomes 0.
  distance = std::isfinite(distance) ? std::max(distance, 0.0f) : 1e4f;
  b2PolygonShape box = BoxShape(size);
  b2Transform start = Pose(origin, angle);
  b2Vec2 translation = ToB2(dir * distance);
  b2AABB a, b, sweep;
  box.ComputeAABB(&a, start, 0);
  box.ComputeAABB(&b, b2Transform(start.p + translation, start.q), 0);
  // Covers the whole path: an unrotated box of width 2 cast 5 to the right from x = 0 gives x from
  // -1 to 6.
  sweep.Combine(a, b);
  b2DistanceProxy boxProxy;
  boxProxy.Set(&box, 0);
  // One more than the length, so a hit at the very end still counts: for distance 5, a fraction of
  // 1 gives 5, which is below 6.
  float best = distance + 1;
  SettleAll();
  for (PhysicsWorld* w : PhysicsWorld::All()) {
    w->QueryProxies(sweep, layerMask, [&](b2Fixture* f, int child) {
      if (!Seen(f)) return true;
      const b2Transform& xf = f->GetBody()->GetTransform();
      // Box2D's cast does not report a start inside the shape: that is a hit at 0.
      if (b2TestOverlap(&box, 0, f->GetShape(), child, start, xf)) {
        // The first overlapping collider found keeps the hit, and no later cast can beat 0.
        if (best > 0) {
          best = 0;
          hit.collider = PhysicsWorld::ColliderOf(f);
          hit.point = origin;
          hit.normal = -dir;
        }
        return true;
      }
      if (distance <= 0) return true;
      b2ShapeCastInput in;
      in.proxyA.Set(f->GetShape(), child);
      in.proxyB = boxProxy;
      in.transformA = xf;
      in.transformB = start;
      in.translationB = translation;
      b2ShapeCastOutput out;
      if (!b2ShapeCast(&out, &in)) return true;
      // lambda is the fraction of the translation covered at contact: 0.25 of a distance of 8 is
      // 2.
      float d = out.lambda * distance;
      if (d < best) {
        best = d;
        hit.collider = PhysicsWorld::ColliderOf(f);
        hit.point = FromB2(out.point);
        Vector2 n = FromB2(out.normal);
        // Turned if needed so that the normal does not point along the cast.
        hit.normal = Vector2::Dot(n, dir) > 0 ? -n : n;
      }
      return true;
    });
  }
  if (hit.collider) {
    hit.distance = best;
    // A zero-length cast gets fraction 0 instead of a division by zero.
    hit.fraction = distance > 0 ? best / distance : 0;
  }
  return hit;
}

bool Physics2D::IsTouching(const Collider2D& a, const Collider2D& b) { return a.IsTouching(b); }

}  // namespace engine
