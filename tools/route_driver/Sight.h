#pragma once
// What the driver sees of the running game each frame, read through the
// state dump's own view of an object (its position and declared fields),
// and two looks ahead of the hero into the physics world.
#include <optional>
#include <string>

#include "engine/data/FieldSet.h"
#include "engine/scene/GameObject.h"

namespace route {

struct HeroView {
  float x = 0, y = 0;
  float halfWidth = 0.25f, halfHeight = 0.5f;  // its body box
  int facing = 1;            // 1 right, -1 left
  bool control = false;      // the player's input reaches it
  bool grounded = false;
  bool dead = false;
  bool dashReady = false;
  int groundMask = 0;        // the layers it can stand and jump on
  engine::GameObject* object = nullptr;
};

// The hero ("Player") as it stands now; nothing while the scene has none.
std::optional<HeroView> SeeHero();

// A target of a strike: the object named and the part of it that keeps its
// health (the first object at or below it with a health field), whose
// position is where the target is.
struct TargetView {
  float x = 0, y = 0;
  bool gone = true;  // destroyed, hidden, dead or out of health
};
class Target {
 public:
  explicit Target(std::string name) : name_(std::move(name)) {}
  TargetView See();
  engine::GameObject* root() const { return root_.get(); }
  // Whether the name found a shown object at the first look.
  bool named() const { return named_; }

 private:
  std::string name_;
  engine::Ref<engine::GameObject> root_, holder_;
  bool found_ = false, named_ = false;
};

// An active object by name, or by a path from a root object ("Enemy_Goblin/Body").
engine::GameObject* FindObject(const std::string& nameOrPath);

// The ground ends within a short step ahead of the hero walking `dir`.
bool GapAhead(const HeroView& hero, int dir);
// Something solid stands in the hero's way at body height (never `ignore`
// or what lies below it).
bool ObstacleAhead(const HeroView& hero, int dir, const engine::GameObject* ignore);

}  // namespace route
