#pragma once
// The aimed cast skill. While it waits in front of the hero it follows the
// aim drag of the skill button, its aim line shown; on release it flies
// along its own x axis and pays. Fired against a wall it goes out at once,
// and still costs its mana. Put out before it fired (its clip ran out), it
// hands the hero back its pose without paying. It listens to the aim only
// while it is active.
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/runtime/Event.h"
#include "play/player/Player_Skill_1.h"

namespace game {
using namespace engine;

class InputManager;

class Player_Skill_2 : public Player_Skill_1 {
 public:
  bool move = false;             // fired
  Ref<GameObject> player;        // the hero, from the scene flow at each enable
  Ref<LineRenderer> lineRenderer;  // the aim line
  Ref<Rigidbody2D> rigidbody2d;
  Ref<BoxCollider2D> collider2d;   // off while aiming
  LayerMask layerMask;             // what blocks a shot at the muzzle
  float velocity = 0;              // flight speed, units per second

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void OnEnable() override;
  void OnDisable() override;

  // Turns the shot toward `d`, upright whichever way the hero faces.
  void DragSkill(Vector3 d);
  // Fires, once.
  void EnDragSkill();

 private:
  // A wall right at the hero's front, on `layerMask`, tagged as level geometry.
  bool MuzzleBlocked() const;
  void Unsubscribe();

  Ref<InputManager> input_;
  EventToken drag_ = 0;
  EventToken endDrag_ = 0;
  ServiceLookup<InputManager> inputLookup_{"touch input (InputManager)"};
};

}  // namespace game
