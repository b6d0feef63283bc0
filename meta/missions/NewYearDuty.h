#pragma once
// The New-Year event mission: an object in a level that asks the player to
// watch `ads` rewarded adverts and to play `minute` minutes, then pays a pet
// (`Pet_8`) for both. It runs through March 2025 by the UTC clock; a slot
// that has claimed the pet sees `gate` instead. Progress is the slot's event
// entry: [watched adverts, seconds played].
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/foundation/Singleton.h"
#include "core/foundation/TypeResourcesGift.h"
#include "core/save/GiftfFestival.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"
#include "meta/missions/SeasonalEvent.h"

namespace engine {
class Collider2D;
}

namespace game {
using namespace engine;

class Advertisement;
class DataManager;

class NewYearDuty : public Behaviour {
 public:
  static constexpr UtcMonth kLastMonth{2025, 3};
  static constexpr int kCreditSeconds = 5;  // play time credited per real-time step
  static constexpr const char* kClaimTrigger = "Active";

  Ref<GameObject> panel;
  Ref<GameObject> gate;     // shown once claimed, hidden after the event
  Ref<GameObject> newyear;  // its animator's "Active" and its sound play at the claim
  Ref<GameObject> canvas;   // the prompt while the player stands in the area
  std::vector<Ref<Button>> offPanel;
  std::vector<Ref<Button>> onPanel;
  std::vector<Ref<GameObject>> UIactive;  // shown while the event runs
  TypeResourcesGift typeResourcesGift = TypeResourcesGift::No_Gift;
  Ref<GameObject> precess_1;  // the advert goal's mark
  Ref<GameObject> precess_2;  // the play-time goal's mark
  std::int32_t proccess = 2;  // values an entry must hold before it is read
  std::int32_t minute = 15;   // the play-time goal
  std::int32_t ads = 3;       // the advert goal
  Ref<Button> getGift;        // the claim

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

  // One more watched advert, until the advert goal is met.
  void WatchedADS();
  void GetRewardPet();
  // The panel shown (time scale 0) or hidden (1); the prompt takes the opposite state.
  void ActivePanel(bool active);
  // The event's objects and this one shown or hidden; `gate` takes the opposite state.
  void ActiveUI(bool active);

 private:
  using Entry = GiftfFestival::GiftfFestivalInfor;
  Routine Player15Minute();
  // Credits play time once; false when there is nothing more to count.
  bool CreditPlayTime();
  std::vector<Entry> Entries() const;
  bool Claimable() const;
  bool AdvertsMet(const Entry& entry) const;
  bool TimeMet(const Entry& entry) const;
  bool Readable(const Entry& entry) const { return entry.process.size() >= static_cast<std::size_t>(proccess); }
  void SetClaimable(bool claimable);
  void WireControls();
  void ListenForAdverts();

  ServiceLookup<DataManager> store_{"save store"};
  Ref<Advertisement> adverts_;
  EventToken advertToken_ = 0;
};

}  // namespace game
