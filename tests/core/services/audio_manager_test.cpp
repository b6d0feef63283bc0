// The sound service: sounds by kind with and without the cooldown, the two
// music sources, the volume settings and the listeners that follow the
// effect volume, among them the object-owned sound banks.
#include <gtest/gtest.h>

#include "core/services/AudioEdit.h"
#include "core/services/AudioManager.h"
#include "engine/runtime/Time.h"
#include "tests/core/services/ServicesTest.h"

namespace game::test {
namespace {

using namespace engine;
using Audio = TypeResourcesAudio;

// Sources are named after what they play; two one-shot Click entries, two
// Item entries (only the first is ever played), skill sounds with a row for
// Skill_3 only.
const char* const kSoundService = R"(
  {"id":1,"name":"AudioManager","components":[{"type":"AudioManager",
     "audioBackground":10,"audioBackgroundFight":11,"volumeDefaultBackground":0.5,"timeAllowPlayAudio":0.5,
     "setAudiosOneShot":[{"typeResourcesAudio":70,"audioSource":12,"volumeDefault":0.8},
                         {"typeResourcesAudio":70,"audioSource":13,"volumeDefault":0.4}],
     "setAudios":[{"typeResourcesAudio":60,"audioSource":14,"volumeDefault":0.6},
                  {"typeResourcesAudio":60,"audioSource":15,"volumeDefault":1},
                  {"typeResourcesAudio":40,"audioSource":16,"volumeDefault":0.9},
                  {"typeResourcesAudio":80,"audioSource":17,"volumeDefault":0.9}],
     "setAudioSourcesSkill":[{"typeResourcesItemData":120,"audioSourceSkill":18,"volumeDefault":0.3,
                              "audioSourceSkillImpact":19,"volumeDefaultImpact":0.2}]}],
   "children":[
     {"id":10,"name":"Music","components":[{"type":"AudioSource","clip":"MusicNormal","loop":true,"playOnAwake":false}]},
     {"id":11,"name":"Fight","components":[{"type":"AudioSource","clip":"MusicFight","loop":true,"playOnAwake":false}]},
     {"id":12,"name":"ClickA","components":[{"type":"AudioSource","clip":"Click","playOnAwake":false}]},
     {"id":13,"name":"ClickB","components":[{"type":"AudioSource","clip":"ClickBuy","playOnAwake":false}]},
     {"id":14,"name":"ItemA","components":[{"type":"AudioSource","clip":"Item","playOnAwake":false}]},
     {"id":15,"name":"ItemB","components":[{"type":"AudioSource","clip":"Item","playOnAwake":false}]},
     {"id":16,"name":"Skill1","components":[{"type":"AudioSource","clip":"Audio_Skill_1","playOnAwake":false}]},
     {"id":17,"name":"Impact1","components":[{"type":"AudioSource","clip":"Audio_Skill_1_Impact","playOnAwake":false}]},
     {"id":18,"name":"Skill3","components":[{"type":"AudioSource","clip":"Audio_Skill_3","playOnAwake":false}]},
     {"id":19,"name":"Impact3","components":[{"type":"AudioSource","clip":"Audio_Skill_3_Impact","playOnAwake":false}]}]})";

// A bank with two sources; `before` places it ahead of the service.
std::string SceneJson(bool store, bool bank, bool bankBefore = false) {
  // The bank's ids 30 to 32 stay clear of the service's 1 and 10 to 19 and the store's 2, so its
  // references to 31 and 32 can only mean its own child sources.
  const std::string bankJson = R"({"id":30,"name":"Boss","components":[{"type":"AudioEdit","audioInfors":[
      {"audioSource":31,"volumeDefault":0.5},{"audioSource":32,"volumeDefault":1}]}],"children":[
      {"id":31,"name":"Roar","components":[{"type":"AudioSource","clip":"Door","playOnAwake":false}]},
      {"id":32,"name":"Step","components":[{"type":"AudioSource","clip":"Destroy","playOnAwake":false}]}]})";
  // The store, when wanted, is listed ahead of the service, whose start takes the stored volumes
  // from it. Each optional part brings its own comma, so every mix of flags yields valid JSON.
  std::string objects = store ? R"({"id":2,"name":"DataManager","components":[{"type":"DataManager"}]},)" : "";
  if (bank && bankBefore) objects += bankJson + ",";
  objects += kSoundService;
  if (bank && !bankBefore) objects += "," + bankJson;
  return R"({"objects":[)" + objects + "]}";
}

// Loads the service scene for each test and reads results back by object name: starts through the
// recording backend, volumes and playing state through the AudioSource itself.
class AudioManagerTest : public ServicesTest {
 protected:
  // Without the store no saved settings apply, and the effect volume begins at 1. With the default
  // bank, the service already has one listener of its own before a test adds any.
  AudioManager* StartSound(bool store = false, bool bank = true) {
    LoadSceneJson(SceneJson(store, bank), "Level");
    Step(1);
    // Forgets whatever the scene start played, so that the counts in a test cover only its own
    // requests.
    Audio().ClearCalls();
    return AudioManager::Instance();
  }
  // The result of Find is dereferenced unchecked, so `name` must belong to an object in the loaded
  // scene that carries an AudioSource.
  static AudioSource& Source(const char* name) {
    return *GameObject::Find(name)->GetComponent<AudioSource>();
  }
};

TEST_F(AudioManagerTest, CooldownSoundPlaysOncePerCooldownOfGameTime) {
  AudioManager* sound = StartSound();
  sound->SpawnAudio(Audio::Item);
  sound->SpawnAudio(Audio::Item);
  EXPECT_EQ(StartsOf("ItemA"), 1);
  // 0.3 s is still inside the 0.5 s cooldown set by timeAllowPlayAudio, so the next request is
  // dropped.
  StepSeconds(0.3f);
  sound->SpawnAudio(Audio::Item);
  EXPECT_EQ(StartsOf("ItemA"), 1);

  Time::timeScale = 0;  // the cooldown waits in game time
  StepSeconds(2);
  sound->SpawnAudio(Audio::Item);
  EXPECT_EQ(StartsOf("ItemA"), 1);

  Time::timeScale = 1;
  // Game time since the first play is now 0.3 + 0 + 0.25 = 0.55 s, just past the 0.5 s cooldown.
  // Had the two paused seconds counted, the request before this would already have played.
  StepSeconds(0.25f);
  sound->SpawnAudio(Audio::Item);
  EXPECT_EQ(StartsOf("ItemA"), 2);
  EXPECT_EQ(StartsOf("ItemB"), 0) << "a blocked entry does not hand over to a later one of its kind";
}

// The two lists are searched separately: Click is authored only as a one-shot and Item only with a
// cooldown, so asking through the other method finds nothing. Door is in neither list.
TEST_F(AudioManagerTest, KindsWithoutAnEntryPlayNothing) {
  AudioManager* sound = StartSound();
  sound->SpawnAudio(Audio::No_Audio);
  sound->SpawnAudio(Audio::Door);
  sound->SpawnAudio(Audio::Click);  // a one-shot kind has no cooldown entry
  sound->SpawnAudioOneShot(Audio::Item);
  sound->SpawnAudioOneShot(Audio::No_Audio);
  EXPECT_TRUE(Audio().Starts().empty());
}

// Two requests over two Click entries give four starts. At time scale 0 a cooldown could never run
// out, so the second request shows that one-shots have none.
TEST_F(AudioManagerTest, OneShotPlaysEveryEntryOfItsKindAlsoWhilePaused) {
  AudioManager* sound = StartSound();
  Time::timeScale = 0;
  sound->SpawnAudioOneShot(Audio::Click);
  sound->SpawnAudioOneShot(Audio::Click);
  EXPECT_EQ(StartsOf("ClickA"), 2);
  EXPECT_EQ(StartsOf("ClickB"), 2);
  Step(1);
  for (const AudioCall& start : Audio().Starts()) EXPECT_TRUE(Audio().IsPlaying(start.voice)) << "one-shots overlap";
}

TEST_F(AudioManagerTest, EffectVolumeReachesEverySoundAndEveryListener) {
  AudioManager* sound = StartSound();
  std::vector<float> first, second;
  // Subscribing calls the listener at once with the current volume, which is why `first` begins
  // with 1 before any change is made.
  EventToken a = sound->AddAction(sound, [&](float v) { first.push_back(v); });
  sound->SetVolumeEffect(0.5f);
  EventToken b = sound->AddAction(sound, [&](float v) { second.push_back(v); });
  EXPECT_EQ(second, std::vector<float>{0.5f}) << "a new listener hears the current volume at once";

  // Each source gets its authored volume times the setting: 0.8 * 0.5 = 0.4 for ClickA, and
  // likewise 0.4, 0.6 and 0.9 halved for the next three.
  EXPECT_FLOAT_EQ(Source("ClickA").volume, 0.4f);
  EXPECT_FLOAT_EQ(Source("ClickB").volume, 0.2f);
  EXPECT_FLOAT_EQ(Source("ItemA").volume, 0.3f);
  EXPECT_FLOAT_EQ(Source("Impact1").volume, 0.45f);
  EXPECT_FLOAT_EQ(Source("Music").volume, 1) << "music has its own setting";

  sound->Sub(a);
  sound->SetVolumeEffect(0.2f);
  EXPECT_EQ(first, (std::vector<float>{1, 0.5f})) << "removed: no further calls";
  EXPECT_EQ(second, (std::vector<float>{0.5f, 0.2f}));
  EXPECT_FLOAT_EQ(Source("Roar").volume, 0.1f) << "exactly that listener went; the bank still hears";
  // The listener holds a reference to the local `second`, so it has to be removed before the test
  // body ends and the vector is gone.
  sound->Sub(b);
}

TEST_F(AudioManagerTest, MusicSourcesSwitchAndFollowTheirVolume) {
  AudioManager* sound = StartSound();
  // This setting scales the authored default, 0.5 * 0.8 = 0.4, for both music sources, whether or
  // not they are playing.
  sound->SetVolumeBackground(0.8f);
  EXPECT_FLOAT_EQ(Source("Music").volume, 0.4f);
  EXPECT_FLOAT_EQ(Source("Fight").volume, 0.4f);
  EXPECT_FLOAT_EQ(sound->GetVolumeCurrentAudioBackground(), 0.4f);
  // Sets the source volume directly, limited to 1. Scaled by the default of 0.5 it would have come
  // out as 0.7.
  sound->SetVolumeAudioBackground(1.4f);
  EXPECT_FLOAT_EQ(Source("Music").volume, 1);
  EXPECT_FLOAT_EQ(Source("Fight").volume, 1);

  sound->PlayAudioFight(false);
  EXPECT_TRUE(Source("Music").isPlaying());
  EXPECT_FALSE(Source("Fight").isPlaying());
  sound->PlayAudioFight(true);
  EXPECT_FALSE(Source("Music").isPlaying());
  EXPECT_TRUE(Source("Fight").isPlaying());
  sound->StopAudioBackground();
  EXPECT_FALSE(Source("Music").isPlaying());
  EXPECT_FALSE(Source("Fight").isPlaying());
}

// Equipping a skill swaps the sources and base volumes behind the Skill and ImpactHit kinds, so
// callers keep asking for the same kinds. A skill without a row leaves the previous sources in
// place.
TEST_F(AudioManagerTest, SkillSoundsFollowTheEquippedSkill) {
  AudioManager* sound = StartSound();
  sound->SetVolumeEffect(0.5f);
  sound->SetAudioSkill(TypeResourcesItemData::Skill_2);  // no row: nothing changes
  sound->SpawnAudio(Audio::Skill);
  EXPECT_EQ(StartsOf("Skill1"), 1);

  sound->SetAudioSkill(TypeResourcesItemData::Skill_3);
  // The new sources take the current effect volume during the swap: 0.3 * 0.5 = 0.15 and 0.2 * 0.5
  // = 0.1.
  EXPECT_FLOAT_EQ(Source("Skill3").volume, 0.15f);
  EXPECT_FLOAT_EQ(Source("Impact3").volume, 0.1f);
  // Outlasts the 0.5 s cooldown begun by the earlier Skill sound, so that it cannot hold back the
  // new one.
  StepSeconds(0.6f);
  sound->SpawnAudio(Audio::Skill);
  sound->SpawnAudio(Audio::ImpactHit);
  EXPECT_EQ(StartsOf("Skill3"), 1);
  EXPECT_EQ(StartsOf("Impact3"), 1);
  EXPECT_EQ(StartsOf("Skill1"), 1);

  sound->SetVolumeEffect(1);
  EXPECT_FLOAT_EQ(Source("Skill3").volume, 0.3f) << "the row's base volume now applies";
  EXPECT_FLOAT_EQ(Source("Impact3").volume, 0.2f);
}

TEST_F(AudioManagerTest, StoredVolumeSettingsApplyAtSceneStart) {
  // The record must be stored before the scene loads, since it is read at the start. 0.4 is the
  // music volume and 0.25 the effect volume: Music gets 0.5 * 0.4 = 0.2, ClickA 0.8 * 0.25 = 0.2.
  Plant("Key_Setting", SaveJson::Write(SettingPara{0, 0.4f, 0.25f, 0}));
  AudioManager* sound = StartSound(true, true);
  EXPECT_FLOAT_EQ(sound->volumeDefault, 0.25f);
  EXPECT_FLOAT_EQ(Source("Music").volume, 0.2f);
  EXPECT_FLOAT_EQ(Source("Fight").volume, 0.2f);
  EXPECT_FLOAT_EQ(Source("ClickA").volume, 0.2f);
  EXPECT_FLOAT_EQ(Source("Roar").volume, 0.125f) << "banks follow the setting too";
}

// ---- object-owned sound banks ----

TEST_F(AudioManagerTest, BankTakesTheVolumeAtOnceAndFollowsItUntilDestroyed) {
  AudioManager* sound = StartSound();
  sound->SetVolumeEffect(0.5f);
  GameObject* copy = Instantiate(GameObject::Find("Boss"));
  ASSERT_NE(copy, nullptr);
  // Looked up through the copy's own transform, because a search by name could return the original
  // bank's Roar instead.
  auto* copyRoar = copy->transform()->Find("Roar")->gameObject()->GetComponent<AudioSource>();
  EXPECT_FLOAT_EQ(copyRoar->volume, 0.25f) << "a bank created later takes the current volume";

  sound->SetVolumeEffect(0.8f);
  EXPECT_FLOAT_EQ(copyRoar->volume, 0.4f);
  Destroy(copy);
  // Lets the requested destruction happen, which removes the copy's listener. `copyRoar` must not
  // be used from here on.
  Step(1);
  EXPECT_EQ(sound->action.Count(), 1u) << "only the original bank still listens";
  sound->SetVolumeEffect(0.1f);
  EXPECT_FLOAT_EQ(Source("Roar").volume, 0.05f) << "the original still listens";
}

// A bank plays by index into its own list and has no cooldown: two requests in a row give two
// starts.
TEST_F(AudioManagerTest, BankPlaysAndStopsItsOwnSources) {
  StartSound();
  auto* bank = GameObject::Find("Boss")->GetComponent<AudioEdit>();
  bank->PlayAudio(0, true);
  bank->PlayAudio(0, true);
  EXPECT_EQ(StartsOf("Roar"), 2);
  EXPECT_TRUE(Source("Roar").isPlaying());
  bank->PlayAudio(0, false);
  EXPECT_FALSE(Source("Roar").isPlaying());

  LogCapture log;
  // Valid indexes are 0 and 1. One past the end and a negative one each log an error and start
  // nothing, so the total stays at the two earlier starts.
  bank->PlayAudio(2, true);
  bank->PlayAudio(-1, true);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_EQ(Audio().Starts().size(), 2u);
}

TEST_F(AudioManagerTest, BankAuthoredBeforeTheServiceIsReported) {
  // The capture has to be listening before the load, as the message comes while the scene starts.
  // That order, and the bank placed first, are why StartSound is not used here.
  LogCapture log;
  LoadSceneJson(SceneJson(false, true, true), "Level");
  EXPECT_TRUE(log.Contains("AudioEdit on 'Boss': no sound service registered yet"));
  // The service does exist once the load is over, but the bank that came too early has not been
  // subscribed afterwards.
  EXPECT_FALSE(AudioManager::Instance()->action.HasSubscribers());
}

}  // namespace
}  // namespace game::test
