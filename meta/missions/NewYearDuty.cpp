/*
 * Runs a seasonal event with two goals, watched adverts and time played, and pays a pet once both
 * are met. The start step closes the event when its month is past or the slot has claimed;
 * otherwise it restores the marks from the save and starts counting whichever goal is still open.
 * Adverts arrive through an event subscription and play time through a routine. Both write their
 * progress to the save, and the claim reads it back from there, so the save and not the button's
 * state decides whether the pet is paid.
 */
#include "meta/missions/NewYearDuty.h"

#include <string>

#include "core/foundation/TypeResourcesTag.h"
#include "core/save/DataManager.h"
#include "core/services/AudioManager.h"
#include "core/services/DescriptionManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/MethodSet.h"
#include "engine/physics/Collider2D.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "meta/ads/Advertisement.h"

namespace game {
namespace {

void PlaySound(TypeResourcesAudio sound) {
  if (AudioManager* audio = AudioManager::Instance()) audio->SpawnAudioOneShot(sound);
}

// An unset reference is passed over, so optional objects need no test at the call.
void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

// A missing progress value counts as 0.
int Value(const GiftfFestival::GiftfFestivalInfor& entry, std::size_t i) {
  return i < entry.process.size() ? entry.process[i] : 0;
}

// Positions inside an entry's `process` list; the `{0, 0}` seeded at the start follows the same
// order.
constexpr std::size_t kAdverts = 0, kSeconds = 1;

}  // namespace

void NewYearDuty::Fields(FieldSet& f) {
  f("panel", panel);
  f("gate", gate);
  f("newyear", newyear);
  f("canvas", canvas);
  f("offPanel", offPanel);
  f("onPanel", onPanel);
  f("UIactive", UIactive);
  f("typeResourcesGift", typeResourcesGift);
  f("precess_1", precess_1);
  f("precess_2", precess_2);
  f("proccess", proccess);
  f("minute", minute);
  f("ads", ads);
  f("getGift", getGift);
}

void NewYearDuty::Methods(MethodSet& m) {
  m("WatchedADS", &NewYearDuty::WatchedADS);
  m("GetRewardPet", &NewYearDuty::GetRewardPet);
  m("ActivePanel", &NewYearDuty::ActivePanel);
  m("ActiveUI", &NewYearDuty::ActiveUI);
}

void NewYearDuty::OnLoaded(LoadContext& ctx) {
  if (!panel) ctx.Error("panel", "names no object, so the event panel never shows");
  if (!getGift) ctx.Error("getGift", "names no button, so the pet can never be claimed");
  if (typeResourcesGift == TypeResourcesGift::No_Gift) ctx.Error("typeResourcesGift", "names no event entry");
  // With a goal of 0, an entry with no adverts watched would already count as met.
  if (ads < 1) ctx.Error("ads", "the advert goal must ask for at least 1 advert");
  if (minute < 1) ctx.Error("minute", "the play-time goal must be at least 1 minute");
  // `Readable` casts this to an unsigned size, so -1 would become a huge number and no entry would
  // ever be read.
  if (proccess < 0) ctx.Error("proccess", "must be 0 or more");
  CheckWiredInCode(ctx, "onPanel", onPanel);
  CheckWiredInCode(ctx, "offPanel", offPanel);
  CheckWiredInCode(ctx, "getGift", {getGift});
}

void NewYearDuty::Start() {
  if (!RunsThrough(CurrentUtcMonth(), kLastMonth)) {
    // The order matters: `ActiveUI(false)` also shows `gate`, which must stay hidden once the
    // event is over, so it is hidden afterwards.
    ActiveUI(false);
    Show(gate, false);
    return;
  }
  // The claim stays locked until a saved entry shows both goals met.
  SetClaimable(false);
  DataManager* store = store_.Get(*this, "the New-Year event");
  if (!store) return;
  // The first visit of a slot seeds an unfinished entry at zero. Without one, the loops that add
  // progress would have nothing to count on.
  if (Entries().empty()) store->SaveNewDuty(typeResourcesGift, {0, 0}, false);
  bool advertsMet = false, timeMet = false;
  for (const Entry& entry : Entries()) {
    // A claimed slot leaves before any button is wired or any counting starts; `ActiveUI(false)`
    // leaves `gate` showing.
    if (entry.finish) {
      ActiveUI(false);
      return;
    }
    if (!Readable(entry)) continue;
    if (AdvertsMet(entry) && TimeMet(entry)) SetClaimable(true);
    if (AdvertsMet(entry)) {
      Show(precess_1, true);
      advertsMet = true;
    }
    if (TimeMet(entry)) {
      Show(precess_2, true);
      timeMet = true;
    }
  }
  WireControls();
  // Only a goal that is still open gets its source of progress, so a met goal costs no
  // subscription or routine.
  if (!advertsMet) ListenForAdverts();
  if (!timeMet) StartRoutine(Player15Minute());
}

void NewYearDuty::OnDestroy() {
  // `adverts_` is set only after a subscription, so nothing is unsubscribed when the advert goal
  // was already met or no service was found.
  if (Advertisement* service = adverts_.get()) service->watchADS.Unsubscribe(advertToken_);
}

void NewYearDuty::WireControls() {
  WireClicks(this, onPanel, [this] { ActivePanel(true); });
  WireClicks(this, offPanel, [this] { ActivePanel(false); });
  WireClicks(this, {getGift}, [this] { GetRewardPet(); });
}

void NewYearDuty::ListenForAdverts() {
  Advertisement* service = Advertisement::Instance();
  if (!service) {
    Log::Error("NewYearDuty on '{}': no advert service in this scene; watched adverts are not counted", name());
    return;
  }
  advertToken_ = service->watchADS.Subscribe(this, [this] { WatchedADS(); });
  adverts_ = service;
}

// Returns copies, so changing an entry has no effect until it is handed to `SaveNewDuty`. Callers
// can also save while looping, because they walk their own list. Without a store the list is
// empty.
std::vector<NewYearDuty::Entry> NewYearDuty::Entries() const {
  std::vector<Entry> out;
  if (const DataManager* store = DataManager::Instance())
    for (const Entry& entry : store->GiftfFestival().listGift)
      if (entry.typeResourcesGift == typeResourcesGift) out.push_back(entry);
  return out;
}

bool NewYearDuty::AdvertsMet(const Entry& entry) const { return Value(entry, kAdverts) >= ads; }
// The goal is in minutes and the progress in seconds: 15 minutes are met at 900.
bool NewYearDuty::TimeMet(const Entry& entry) const { return Value(entry, kSeconds) >= minute * 60; }

bool NewYearDuty::Claimable() const {
  for (const Entry& entry : Entries())
    if (!entry.finish && Readable(entry) && AdvertsMet(entry) && TimeMet(entry)) return true;
  return false;
}

void NewYearDuty::SetClaimable(bool claimable) {
  if (Button* claim = getGift.get()) claim->interactable = claimable;
}

// The claim asks for the whole advert goal, as the start step does.
void NewYearDuty::WatchedADS() {
  // A met entry is skipped, so the count stops at the goal. With `ads` at 3, the third advert
  // moves 2 to 3, shows the mark and saves; a fourth changes nothing.
  DataManager* store = store_.Get(*this, "a watched advert");
  if (!store) return;
  for (Entry entry : Entries()) {
    if (entry.finish) return;
    if (entry.process.empty() || AdvertsMet(entry)) continue;
    entry.process[kAdverts] += 1;
    Show(precess_1, AdvertsMet(entry));
    store->SaveNewDuty(typeResourcesGift, entry.process, false);
    // Adverts may be the last goal to be met, so the claim is tested here as well as in
    // `CreditPlayTime`.
    if (Readable(entry) && AdvertsMet(entry) && TimeMet(entry)) SetClaimable(true);
  }
}

// Real time: it keeps counting while a panel has paused the game. The
// first credit comes at once.
Routine NewYearDuty::Player15Minute() {
  while (CreditPlayTime()) co_await WaitRealSeconds(kCreditSeconds);
}

// The result drives the routine: true asks for another wait, false ends it. From 0, a goal of 900
// seconds takes 180 credits of 5, with 179 waits between them because the first credit comes
// before any wait.
bool NewYearDuty::CreditPlayTime() {
  DataManager* store = store_.Get(*this, "the event's play time");
  if (!store) return false;
  for (Entry entry : Entries()) {
    if (entry.finish) return false;
    // A list too short to hold seconds is skipped, since index 1 would lie outside it.
    if (entry.process.size() <= kSeconds) continue;
    entry.process[kSeconds] += kCreditSeconds;
    store->SaveNewDuty(typeResourcesGift, entry.process, false);
    if (AdvertsMet(entry) && TimeMet(entry)) SetClaimable(true);
    if (TimeMet(entry)) {
      Show(precess_2, true);
      return false;
    }
  }
  return true;
}

void NewYearDuty::GetRewardPet() {
  DataManager* store = store_.Get(*this, "the event's claim");
  if (!store) return;
  // A second press, or one before both goals: no second pet.
  if (!Claimable()) {
    // The button's state is not relied on here: `GetRewardPet` is also registered by name in
    // `Methods`, so the saved goals are tested again.
    Log::Info("NewYearDuty on '{}': nothing to claim", name());
    return;
  }
  SetClaimable(false);
  PlaySound(TypeResourcesAudio::ClickBuy);
  if (DescriptionManager* toasts = DescriptionManager::Instance())
    toasts->SpawnDescription(TypeResourcesDescription::Success);
  store->SaveDataUIItem(TypeResourcesUIItem::Pet, TypeResourcesItemData::Pet_8, 1, true);
  store->InvokeActionChest(TypeResourcesUIItem::Pet);
  // Progress is written back unchanged with the finished flag set, which is what makes `Claimable`
  // refuse the next press and the start step close the event on later visits.
  for (const Entry& entry : Entries()) store->SaveNewDuty(typeResourcesGift, entry.process, true);
  // Opening the panel stopped time, and a claim does not pass through `ActivePanel(false)`, so
  // time is restarted here.
  Time::timeScale = 1;
  if (GameObject* show = newyear.get()) {
    if (Animator* animator = show->GetComponent<Animator>()) animator->SetTrigger(kClaimTrigger);
    if (AudioSource* sound = show->GetComponent<AudioSource>()) sound->Play();
  }
  ActiveUI(false);
}

void NewYearDuty::ActivePanel(bool active) {
  PlaySound(TypeResourcesAudio::Click);
  Show(panel, active);
  Show(canvas, !active);
  Time::timeScale = active ? 0.0f : 1.0f;
}

void NewYearDuty::ActiveUI(bool active) {
  for (const Ref<GameObject>& object : UIactive) Show(object, active);
  // This switches off the object that carries this component too, not just the listed ones.
  gameObject()->SetActive(active);
  Show(gate, !active);
}

// Other colliders entering the area leave the prompt alone.
void NewYearDuty::OnTriggerEnter2D(Collider2D& other) {
  if (other.gameObject()->CompareTag(ToString(TypeResourcesTag::Player))) Show(canvas, true);
}

void NewYearDuty::OnTriggerExit2D(Collider2D& other) {
  if (other.gameObject()->CompareTag(ToString(TypeResourcesTag::Player))) Show(canvas, false);
}

}  // namespace game
