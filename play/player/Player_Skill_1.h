#pragma once
// A cast skill object taken from the skill pool's slot 0. Its enable step
// fires it: it pays the mana, hands the hero's cast pose back to its clip,
// refreshes the mana bar and plays its start sound. Level geometry tagged
// "Untagged" puts it out unless `disable` is set; going out plays its end
// sound, its end effect and a camera shake.
#include "core/foundation/Singleton.h"
#include "core/foundation/TyResourcesEffect.h"
#include "core/foundation/TypeResourcesAudio.h"
#include "engine/scene/Behaviour.h"
#include "play/player/ISubMana.h"

namespace game {
using namespace engine;

class GameManager;
class PlayerController;

class Player_Skill_1 : public Behaviour, public ISubMana {
 public:
  static constexpr float kImpactShake = 0.25f;     // camera shake of the clip's impact
  static constexpr float kEffectAhead = 0.1f;      // the end effect sits this far ahead, times the facing

  bool disable = false;  // stays on when it meets level geometry
  float lossMana = 0;    // the cost of one cast
  TypeResourcesAudio typeResourcesAudioStart = TypeResourcesAudio::No_Audio;  // when it fires
  TypeResourcesAudio typeResourcesAudioEnd = TypeResourcesAudio::No_Audio;    // when it goes out
  TyResourcesEffect tyResourcesEffect = TyResourcesEffect::No_Effect;         // where it goes out
  float strength = 0;    // camera shake when it goes out

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;

  float SubMana() override { return lossMana; }
  // Also when a pooled copy comes back.
  void OnEnable() override { GetAttack(); }
  void OnDisable() override { EndSkill(); }
  void OnTriggerEnter2D(Collider2D& other) override;

  // ---- clip events ----
  void SpawnAudioStart();
  void SpawnAudioEnd();

 protected:
  // Fires: the mana is paid now, never at the press.
  void GetAttack();
  // Going out: end sound, end effect and shake, each only while its service lives.
  void EndSkill();
  // The hero's hub through the scene flow; a missing one is logged once.
  PlayerController* Hub(const char* step);

 private:
  ServiceLookup<GameManager> flow_{"scene-flow hub (GameManager)"};
};

}  // namespace game
