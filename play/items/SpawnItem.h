#pragma once
// A breakable stone: any hit breaks it, whatever its amount. It throws its
// loot, shakes the camera, is remembered with its return moment
// (`timeActive` seconds of play later) and hides; the scene's return
// scheduler shows it again once the slot's play time has passed that moment.
#include <cstdint>

#include "core/foundation/Singleton.h"
#include "engine/runtime/Event.h"
#include "play/combat/IDamageReceiver.h"
#include "play/items/ABIDDefault.h"

namespace game {
using namespace engine;

class AudioManager;
class SpawnManager;

class SpawnItem : public ABIDDefault, public IDamageReceiver {
 public:
  bool destroy = false;           // already broken
  float strengthShake = 0;        // camera shake when broken
  std::int64_t timeActive = 120;  // return delay, seconds of play

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  // Listens for its return, then hides when the record lists it.
  void Start() override;
  // Leaves the return broadcast, so no broadcast reaches a destroyed stone.
  void OnDestroy() override;

  void GetDamage(float damage, bool direction, Vector3 position) override;
  void GetActive(int i);

 private:
  Ref<SpawnManager> spawner_;
  EventToken returnToken_ = 0;
  ServiceLookup<AudioManager> audio_{"sound service"};
};

}  // namespace game
