/*
 * Applies the settings to the engine, the audio and the panel's controls, and keeps them in a
 * record. LoadData picks the record, either that of the registered store or own_, and pushes its
 * values through the Set methods, which the sliders and buttons use as well. Each Set method
 * raises update, and closing the panel then calls SaveData, which gathers quality and volumes from
 * the sliders but language from the record. Volumes are stored as fractions of the slider's range,
 * so they are scaled on the way in and out.
 */
#include "core/services/SettingManager.h"

#include <string>

#include "core/foundation/TypeResourcesKey.h"
#include "core/save/DataManager.h"
#include "core/save/SaveGame.h"
#include "core/save/SaveJson.h"
#include "core/services/AudioManager.h"
#include "core/services/GameManager.h"
#include "core/services/ILobbySetting.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/MethodSet.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/locale/LocalizeStringEvent.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

// Reading, saving and the first-launch test share this key, so they stay on the same record.
std::string SettingKey() { return std::string(ToString(TypeResourcesKey::Key_Setting)); }

void PlayClick() {
  if (AudioManager* sound = AudioManager::Instance()) sound->SpawnAudioOneShot(TypeResourcesAudio::Click);
}

}  // namespace

void SettingManager::Fields(FieldSet& f) {
  // store_ is first set in LoadData; until then this call yields own_.
  f("settingPara", settingPara());
  f("update", update);
  f("language", language);
  f("sliderQuality", sliderQuality);
  f("sliderAudioBackground", sliderAudioBackground);
  f("offAudioBackground", offAudioBackground);
  f("sliderAudioEffect", sliderAudioEffect);
  f("offAudioEffect", offAudioEffect);
  f("panelSetting", panelSetting);
  f("objectLanguage", objectLanguage);
}

void SettingManager::Methods(MethodSet& m) {
  m("ActivePanelSetting", &SettingManager::ActivePanelSetting);
  m("AutoActivePanelSetting", &SettingManager::AutoActivePanelSetting);
  m("OffPanel", &SettingManager::OffPanel);
  m("Home", &SettingManager::Home);
  m("ActiveQuality", &SettingManager::ActiveQuality);
  m("ActiveAudioBackground", &SettingManager::ActiveAudioBackground);
  m("ActiveAudioEffect", &SettingManager::ActiveAudioEffect);
  m("SetButtonLanguage", &SettingManager::SetButtonLanguage);
}

void SettingManager::OnLoaded(LoadContext& ctx) {
  if (!sliderQuality) ctx.Error("sliderQuality", "names no slider");
  if (!sliderAudioBackground) ctx.Error("sliderAudioBackground", "names no slider");
  if (!sliderAudioEffect) ctx.Error("sliderAudioEffect", "names no slider");
  if (!panelSetting) ctx.Error("panelSetting", "names no panel, so the settings can never be shown");
  const size_t locales = LocalizationSettings::AvailableLocales().size();
  // Extra markers are accepted; only a locale without a marker is an error.
  if (objectLanguage.toggles.size() < locales)
    ctx.Error("objectLanguage.toggles", "has " + std::to_string(objectLanguage.toggles.size()) +
                                            " markers for " + std::to_string(locales) + " locales");
}

game::SettingPara& SettingManager::settingPara() {
  DataManager* store = store_.get();
  return store ? store->settingPara : own_;
}

void SettingManager::Start() {
  // Both levels once, so that each has been applied before the stored one is.
  Application::SetQualityLevel(1);
  Application::SetQualityLevel(0);
  // The listeners are added after this, so the stored values do not come back through them as
  // changes made by the player.
  LoadData();
  if (sliderQuality) sliderQuality->onValueChanged.AddListener(this, [this](float v) { UpdateQuality(v); });
  if (sliderAudioBackground)
    sliderAudioBackground->onValueChanged.AddListener(this, [this](float v) { UpdateAudioBackground(v); });
  if (sliderAudioEffect)
    sliderAudioEffect->onValueChanged.AddListener(this, [this](float v) { UpdateAudioEffect(v); });
  // LoadData raised this flag through the Set methods, although applying stored values leaves
  // nothing to save.
  update = false;
  language = false;
}

void SettingManager::LoadData() {
  store_ = DataManager::Instance();
  // own_ is filled only without a store, because settingPara() ignores it otherwise.
  if (!store_) own_ = ReadStored();
  const game::SettingPara para = settingPara();  // the steps below write into the record
  SetQuality(para.quality);
  // With a maxValue of 10, a stored 0.5 puts the slider at 5, and SaveData turns that back into
  // 0.5. Without a slider the volume becomes 0.
  SetAudio(para.audioBackground * (sliderAudioBackground ? sliderAudioBackground->maxValue : 0), true);
  SetAudio(para.audioEffect * (sliderAudioEffect ? sliderAudioEffect->maxValue : 0), false);
  SetLanguage(para.language);
  // Must follow SetLanguage, since the texts are fetched in the locale selected there.
  RefreshLanguage();
}

game::SettingPara SettingManager::ReadStored() {
  const std::string key = SettingKey();
  std::optional<std::string> text = SaveGame::LoadData(key);  // an absent or scrambled-wrong value is logged there
  if (!text) return {};
  // Text that fails to parse is reported and replaced by the defaults in memory; the stored text
  // stays until the next save.
  try {
    return SaveJson::Read<game::SettingPara>(*text);
  } catch (const std::exception& e) {
    Log::Error("SettingManager: {} cannot be read ({}); showing the default settings until they are saved", key,
               e.what());
    return {};
  }
}

void SettingManager::SetQuality(float value) {
  if (sliderQuality) sliderQuality->SetValue(value);
  update = true;
  Application::SetTargetFrameRate(kTargetFrameRate);
  // The slider works as a switch: 0 selects level 0 and every other value level 1.
  Application::SetQualityLevel(value != 0 ? 1 : 0);
}

void SettingManager::SetAudio(float value, bool background) {
  Slider* slider = background ? sliderAudioBackground.get() : sliderAudioEffect.get();
  if (slider) slider->SetValue(value);
  if (AudioManager* sound = AudioManager::Instance()) {
    // The volume is read back from the slider after SetValue, so what is heard matches what the
    // slider holds. The off marker follows the value passed in.
    if (background) sound->SetVolumeBackground(Fraction(slider));
    else sound->SetVolumeEffect(Fraction(slider));
  }
  SetShown(background ? offAudioBackground.get() : offAudioEffect.get(), value == 0);
  update = true;
}

float SettingManager::Fraction(const Slider* slider) {
  // A slider with a maxValue of 0 counts as silent, which avoids a division by zero.
  return slider && slider->maxValue != 0 ? slider->value() / slider->maxValue : 0.0f;
}

void SettingManager::SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

int SettingManager::ValidLanguage(int index, bool warn) const {
  const int locales = static_cast<int>(LocalizationSettings::AvailableLocales().size());
  const int markers = static_cast<int>(objectLanguage.toggles.size());
  // The index must fit both lists: with two locales and three markers, 2 is refused and becomes 0.
  if (index >= 0 && index < locales && index < markers) return index;
  // A cloud copy or a damaged record may name a language this build lacks.
  if (warn)
    Log::Warning("SettingManager: the stored language {} has no locale or marker ({} locales, {} markers); using 0",
                 index, locales, markers);
  return 0;
}

void SettingManager::SetLanguage(int index) {
  index = ValidLanguage(index, true);
  const int locales = static_cast<int>(LocalizationSettings::AvailableLocales().size());
  const int markers = static_cast<int>(objectLanguage.toggles.size());
  for (const Ref<GameObject>& marker : objectLanguage.toggles) SetShown(marker.get(), false);
  // ValidLanguage returns 0 even when a list is empty, so the index is tested again before each
  // use.
  if (index < markers) SetShown(objectLanguage.toggles[index].get(), true);
  update = true;
  // No slider holds the language, so the record is the only place from which SaveData can take it.
  settingPara().language = index;
  if (index < locales) LocalizationSettings::SetSelectedLocale(index);
}

void SettingManager::RefreshLanguage() {
  for (LocalizeStringEvent* localized : FindObjectsOfType<LocalizeStringEvent>(true)) {
    // An empty component, or one without a Text on the same object, is passed over and its label
    // keeps its text.
    if (localized->IsEmpty()) continue;
    Text* label = localized->GetComponent<Text>();
    if (!label) continue;
    label->text = localized->StringReference().GetLocalizedString();
    localized->RefreshString();
  }
}

void SettingManager::ApplyStoredLanguage() {
  const int locales = static_cast<int>(LocalizationSettings::AvailableLocales().size());
  if (locales == 0) return;  // no locale data: the texts show their keys
  // The key is tested first because reading an absent record would log an error on every first
  // launch. Only the locales limit the index here, as there is no panel whose markers could count.
  int index = Preferences::HasKey(SettingKey()) ? ReadStored().language : 0;  // none on a first launch
  if (index < 0 || index >= locales) {
    Log::Warning("SettingManager: the stored language {} names none of the {} locales; starting in the first", index,
                 locales);
    index = 0;
  }
  LocalizationSettings::SetSelectedLocale(index);
}

void SettingManager::SaveData() {
  const float quality = sliderQuality ? sliderQuality->value() : 0;
  const float background = Fraction(sliderAudioBackground.get());
  const float effect = Fraction(sliderAudioEffect.get());
  const std::int32_t languageIndex = settingPara().language;
  if (DataManager* store = store_.get()) {
    store->SaveDataSetting(quality, background, effect, languageIndex);
    return;
  }
  // The language is not copied, because without a store SetLanguage has already written it into
  // own_.
  own_.quality = quality;
  own_.audioBackground = background;
  own_.audioEffect = effect;
  SaveGame::SaveData(SaveJson::Write(own_), SettingKey(), false);
  if (ILobbySetting* lobby = ILobbySetting::Registered()) lobby->SaveSetting(quality, background, effect, languageIndex);
}

void SettingManager::ActivePanelSetting(bool active) {
  if (!ILobbySetting::Registered()) PlayClick();  // in the lobby its menu plays it
  SetShown(panelSetting.get(), active);
  if (active) {
    Time::timeScale = 0;
    if (!store_) {
      // The record is read afresh at each opening, and its language is checked again because
      // SetButtonLanguage and SaveData use it directly.
      own_ = ReadStored();
      own_.language = ValidLanguage(own_.language, false);  // warned when it was first applied
    }
    return;
  }
  Time::timeScale = 1;
  if (update) {
    update = false;
    SaveData();
  }
  // The search through all texts waits for the close, so it runs once however often the language
  // was switched.
  if (language) {
    language = false;
    RefreshLanguage();
  }
}

void SettingManager::AutoActivePanelSetting() { ActivePanelSetting(!Shown()); }

void SettingManager::OffPanel() {
  if (Shown()) ActivePanelSetting(false);
}

void SettingManager::Home() {
  if (GameManager* flow = GameManager::Instance()) flow->LoadScene(std::string(ToString(TypeResourcesScenes::Lobby)));
  // Saves whether or not update is set. The close that follows also restores the time scale, which
  // opening the panel had set to 0.
  SaveData();
  ActivePanelSetting(false);
}

void SettingManager::ActiveQuality() {
  PlayClick();
  const float value = sliderQuality && sliderQuality->value() != 0 ? 0.0f : 1.0f;
  SetQuality(value);
}

void SettingManager::ActiveAudioBackground() {
  PlayClick();
  // A mute button does not remember the earlier level: from 3 it goes to 0, and the next press
  // gives kVolumeOn, which is in slider units.
  SetAudio(sliderAudioBackground && sliderAudioBackground->value() != 0 ? 0 : kVolumeOn, true);
}

void SettingManager::ActiveAudioEffect() {
  PlayClick();
  SetAudio(sliderAudioEffect && sliderAudioEffect->value() != 0 ? 0 : kVolumeOn, false);
}

void SettingManager::SetButtonLanguage() {
  const int current = settingPara().language;
  // Switches between the first two languages only; with any other index the language stays as it
  // is.
  if (current == 0 || current == 1) SetLanguage(current == 0 ? 1 : 0);
  PlayClick();
  language = true;
}

}  // namespace game
