#pragma once
// A boss's health: the receiver its hitboxes find on the boss's child
// collider. Each hit takes whole points off (halves round to the even
// neighbour), shakes the camera, moves the boss's bar and shows a hit
// effect and the boss's hurt frame; the hit that empties it runs the boss's
// death instead, and every hit after that changes nothing.
#include "engine/scene/Behaviour.h"
#include "engine/ui/Slider.h"
#include "play/bosses/BossInfor.h"
#include "play/bosses/ISetPositionDamageReceive.h"
#include "play/combat/IDamageReceiver.h"

namespace game {
using namespace engine;

class ABBoss;

class DamageSenderOfBoss : public Behaviour, public IDamageReceiver, public ISetPositionDamageReceive {
 public:
  static constexpr float kHitShake = 0.3f;  // camera shake amplitude of each hit

  float hpCurrent = 0;      // whole points after every hit
  Ref<ABBoss> aBBoss;       // its boss
  Ref<BossInfor> bossInfor;  // the boss's statistics
  Ref<Slider> sliderHP;     // the boss's bar: hpCurrent / heath

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;

  void GetDamage(float damage, bool direction, Vector3 position) override;
  float Position() override;
  // Hides the bar's object.
  void DisableSlider();

  // The health left after a hit of `damage`: rounded half to even, never below 0.
  static float HealthAfter(float hp, float damage);

 private:
  void ShowBar();
  bool deathRun_ = false;  // the boss's death has run: hits are ignored
};

}  // namespace game
