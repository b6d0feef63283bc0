/*
 * Turns the live scene into the few facts the driver decides on: the hero's state, a target's
 * position and whether it is finished, and whether a gap or an obstacle lies ahead. Hero and
 * target are read from a dump of their components by field name, so renaming such a field in the
 * game changes what is seen here. The two looks ahead query the physics with boxes placed from the
 * hero's position and half sizes, and share one rule for what counts as solid.
 */
#include "tools/route_driver/Sight.h"

#include <cmath>

#include "engine/data/StateDump.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"

namespace route {
namespace {

using engine::GameObject;
using engine::OrderedJson;

// How far ahead the looks reach, units: the gap probe stands this far past
// the hero's front and reaches this deep below its feet (a step down of one
// block is no gap); the obstacle probe is this wide and starts this high
// above the feet, so ground and slopes under the hero are no obstacle.
constexpr float kGapAhead = 0.5f, kGapDepth = 1.3f, kGapWidth = 0.3f;
constexpr float kObstacleWidth = 0.35f, kObstacleAboveFeet = 0.35f;

// The dumped fields of the first component of `type`, or nothing.
const OrderedJson* Part(const OrderedJson& dumped, const char* type) {
  for (const auto& c : dumped["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}
// T follows from the fallback, so 0.0f reads a float and false a bool. The fallback covers a
// missing component or field, not a field of another kind.
template <typename T>
T FieldOr(const OrderedJson& dumped, const char* type, const char* name, T otherwise) {
  const OrderedJson* c = Part(dumped, type);
  if (!c || !(*c)["fields"].contains(name)) return otherwise;
  return (*c)["fields"][name].get<T>();
}

// Sets one bit per named layer: layers 3 and 8 give 8 + 256 = 264. Names that match no layer are
// skipped.
int MaskOf(const OrderedJson& layerMask) {
  int mask = 0;
  if (!layerMask.is_object() || !layerMask.contains("layers")) return mask;
  for (const auto& name : layerMask["layers"])
    if (int layer = engine::Layers::NameToLayer(name.get<std::string>()); layer >= 0) mask |= 1 << layer;
  return mask;
}

// Health as the game's fighters keep it: enemies, bosses, the hero.
const char* const kHealthFields[] = {"currentHp", "hpCurrent", "health"};
const char* const kDeadFields[] = {"isDead", "death"};

// The first health field of a dumped object, if it has one.
std::optional<float> HealthOf(const OrderedJson& dumped) {
  // Components are searched in order and the field names within each, so the first component with
  // a numeric health field wins, whichever of the names it uses.
  for (const auto& c : dumped["components"])
    for (const char* name : kHealthFields)
      if (c["fields"].contains(name) && c["fields"][name].is_number()) return c["fields"][name].get<float>();
  return std::nullopt;
}
bool DeadOf(const OrderedJson& dumped) {
  for (const auto& c : dumped["components"])
    for (const char* name : kDeadFields)
      if (c["fields"].contains(name) && c["fields"][name].is_boolean() && c["fields"][name].get<bool>()) return true;
  return false;
}

// The object at or below `o` that keeps the health, depth first.
GameObject* HealthHolder(GameObject& o) {
  // The object itself comes before its children. Each visit dumps an object, which is why
  // Target::See searches once and keeps the result.
  if (HealthOf(engine::DumpObject(o))) return &o;
  for (engine::Transform* child : o.transform()->children())
    if (GameObject* found = HealthHolder(*child->gameObject())) return found;
  return nullptr;
}

bool Below(const GameObject* o, const GameObject* root) {
  // The climb starts at the object itself, so a root counts as below itself; a null object is
  // below nothing.
  for (const engine::Transform* t = o ? o->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == root) return true;
  return false;
}

bool Solid(const engine::Collider2D* c, const HeroView& hero) {
  return c && !c->isTrigger() && !Below(c->gameObject(), hero.object);
}

}  // namespace

std::optional<HeroView> SeeHero() {
  GameObject* player = GameObject::Find("Player");
  if (!player) return std::nullopt;
  const OrderedJson d = engine::DumpObject(*player);
  HeroView h;
  h.object = player;
  h.x = d["position"]["x"].get<float>();
  h.y = d["position"]["y"].get<float>();
  // The sign of the horizontal scale tells the facing; zero counts as right.
  h.facing = d["localScale"]["x"].get<float>() < 0 ? -1 : 1;
  if (const OrderedJson* box = Part(d, "BoxCollider2D")) {
    h.halfWidth = (*box)["fields"]["size"]["x"].get<float>() / 2;
    h.halfHeight = (*box)["fields"]["size"]["y"].get<float>() / 2;
  }
  const OrderedJson* hub = Part(d, "PlayerController");
  // Without the component, or with it disabled, the hero has no control and the driver's hero
  // steps wait.
  h.control = hub && (*hub)["enabled"].get<bool>();
  h.grounded = FieldOr(d, "PlayerController", "checkGround", false);
  h.groundMask = hub ? MaskOf((*hub)["fields"]["layerMaskJump"]) : 0;
  h.dead = FieldOr(d, "DamageReceiverOfPlayer", "death", false);
  // A missing component or field reads as 0 and so as ready.
  h.dashReady = FieldOr(d, "PlayerSkill", "timeEnableDashCurrent", 0.0f) <= 0;
  return h;
}

TargetView Target::See() {
  // The name is looked up on the first call only, so an object of the same name that appears later
  // does not take the target's place.
  if (!found_) {
    found_ = true;
    root_ = FindObject(name_);
    named_ = root_.get() != nullptr;
    if (root_) holder_ = HealthHolder(*root_);
    if (!holder_) holder_ = root_;
  }
  TargetView v;
  GameObject* o = holder_.get();
  if (!o || !o->activeInHierarchy()) return v;
  const OrderedJson d = engine::DumpObject(*o);
  const std::optional<float> health = HealthOf(d);
  // An object without a health field can be finished here only by a dead flag.
  v.gone = DeadOf(d) || (health && *health <= 0);
  v.x = d["position"]["x"].get<float>();
  v.y = d["position"]["y"].get<float>();
  return v;
}

GameObject* FindObject(const std::string& nameOrPath) {
  // "A/B/C" finds A in the scene and then B/C below it. Without a slash the whole text is the
  // name.
  const size_t slash = nameOrPath.find('/');
  GameObject* root = GameObject::Find(nameOrPath.substr(0, slash));
  if (!root || slash == std::string::npos) return root;
  engine::Transform* t = root->transform()->Find(nameOrPath.substr(slash + 1));
  GameObject* o = t ? t->gameObject() : nullptr;
  return o && o->activeInHierarchy() ? o : nullptr;
}

bool GapAhead(const HeroView& hero, int dir) {
  const float feet = hero.y - hero.halfHeight;
  // The box hangs down from foot level. With the hero at x 10, a half width of 0.4 and feet at 2,
  // looking right covers x 10.75 to 11.05 and y 0.7 to 2.
  const engine::Vector2 centre{hero.x + dir * (hero.halfWidth + kGapAhead), feet - kGapDepth / 2};
  for (engine::Collider2D* c : engine::Physics2D::OverlapBoxAll(centre, {kGapWidth, kGapDepth}, 0, hero.groundMask))
    if (Solid(c, hero)) return false;
  return true;
}

bool ObstacleAhead(const HeroView& hero, int dir, const GameObject* ignore) {
  const float feet = hero.y - hero.halfHeight;
  // The box reaches from 0.35 above the feet up to the head: a half height of 0.9 gives a height
  // of 1.45.
  const float height = 2 * hero.halfHeight - kObstacleAboveFeet;
  const engine::Vector2 centre{hero.x + dir * (hero.halfWidth + kObstacleWidth / 2),
                               feet + kObstacleAboveFeet + height / 2};
  const int heroLayer = hero.object->layer;
  for (engine::Collider2D* c : engine::Physics2D::OverlapBoxAll(centre, {kObstacleWidth, height}, 0)) {
    // Strike passes its target's root as ignore, so the hero does not jump over the very thing it
    // walks up to.
    if (!Solid(c, hero) || (ignore && Below(c->gameObject(), ignore))) continue;
    // Something on a layer the hero's layer does not collide with cannot block the way, so it
    // calls for no jump.
    if (engine::Physics2D::LayersCollide(heroLayer, c->gameObject()->layer)) return true;
  }
  return false;
}

}  // namespace route
