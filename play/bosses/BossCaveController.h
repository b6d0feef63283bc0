#pragma once
// The cave arena's boss. It stands at a fixed spot and, every
// `changeStateTime` seconds of physics steps, calls up the next of its
// minion templates at its spawn point while fewer than `maxSpawnCount` of
// them live. Each minion that ends costs it 100 health, besides the hits the
// player lands. At health 0 it explodes: its area is shown for the clip, and
// only if the player is still alive when the clip ends does the boss pay its
// loot, report its mission and open the exit. It deals no contact damage.
#include <vector>

#include "play/bosses/ABBoss.h"

namespace game {
using namespace engine;

class EnemyBossCave;

class BossCaveController : public ABBoss {
 public:
  static constexpr Vector3 kSpot{15.28f, 26.79f, 0};  // where the boss always stands
  static constexpr float kMinionCost = 100;           // health lost per ended minion
  static constexpr const char* kSpawn = "Spawn";      // animator trigger of a call
  static constexpr const char* kDie = "Die";          // animator bools of the explosion
  static constexpr const char* kBoom = "Boom";

  int index = 0;               // the next template of `spawnTemplates`
  float changeStateTime = 5;   // seconds between calls
  float timer = 0;             // seconds since the last call, in physics steps
  std::vector<Ref<GameObject>> spawnTemplates;  // used in turn
  Ref<GameObject> Point;       // the spawn point; minions are made as its children
  int maxSpawnCount = 0;       // the most minions alive at once
  Ref<GameObject> damageBoom;  // the explosion's area, hidden but for the explosion
  std::vector<Ref<EnemyBossCave>> spawnList;  // the living minions

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void FixedUpdate() override;

  void SetPositionDefault() override;
  // The explosion; the base sequence waits for its end.
  void ActiveAnimationBossDeath() override;
  // Makes the next minion at the spawn point.
  void SpawnRandom();
  // A minion ended: out of the list, and 100 health off.
  void OnEnemyKilled(EnemyBossCave* enemyBossCave);
  void EnableDamageBoom();
  void DisableDamageBoom();

  // ---- animation events ----
  void StopDie();
  void EndBoom();
  void AudioSpawn() { PlaySound(0); }
  void AudioDie() { PlaySound(1); }
  void AudioBoom() { PlaySound(2); }

 protected:
  void Start() override;

 private:
  Routine Appear();
  float PlayerHealth() const;
  void SetBool(const char* name, bool value);
};

}  // namespace game
