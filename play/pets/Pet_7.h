#pragma once
// The shield: charged `timeDefense` seconds after the pet is shown, it
// absorbs the next hit on the hero, and every hit while its shield flashes
// up and fades (about 2 / `speed` seconds); then it charges again from that
// hit. The shield sprite sits on the hero while the pet is equipped.
#include "core/services/AudioEdit.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "play/pets/IPet.h"
#include "play/player/PlayerController.h"

namespace game {
using namespace engine;

class Pet_7 : public Behaviour, public IPet {
 public:
  bool defense = false;             // the shield is charged
  Ref<AudioEdit> audioEdit;         // entry 0: the shield's sound
  Ref<SpriteRenderer> spriteRenderer;  // the shield sprite
  AnimationCurve myCurve;           // the shield's opacity over the display phase
  float speed = 1;                  // display phase per second
  float timeDefense = 0;            // seconds to charge

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void OnEnable() override;
  void DescribeState(std::vector<std::pair<std::string, std::string>>& out) const override;

  void Execute() override;
  void Remove() override;
  // The hero's hit-absorb hook: true absorbs the hit.
  bool Defense(float damage);
  bool Displaying() const { return routineActive.IsRunning(); }

 private:
  Routine ActiveDefense();
  Routine ActiveAnimationDefense();
  void SetAlpha(float alpha);
  RoutineHandle routineActive;  // the display routine
  RoutineHandle charge_;
  Ref<PlayerController> hub_;  // whose hook it joined
  EventToken defenseToken_ = 0;
};

}  // namespace game
