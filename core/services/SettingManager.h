#pragma once
// The settings panel of the lobby and of every gameplay scene: graphics
// quality, music and effect volume and language, applied at once and kept
// in the settings record under Key_Setting. In a gameplay scene it works on
// the registered save store's own record; in the lobby, whose store never
// registers, it reads and writes the record itself and hands it on to the
// lobby. Also the way back to the lobby.
#include "core/save/SettingPara.h"
#include "core/services/ObjectLanguage.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Slider.h"

namespace game {
using namespace engine;

class DataManager;

class SettingManager : public Behaviour {
 public:
  static constexpr float kVolumeOn = 10;  // a mute button's full volume
  static constexpr int kTargetFrameRate = 120;

  bool update = false;    // a change waits to be saved when the panel closes
  bool language = false;  // the language was switched; texts refresh when the panel closes
  Ref<Slider> sliderQuality;
  Ref<Slider> sliderAudioBackground;
  Ref<GameObject> offAudioBackground;  // shown while the music is off
  Ref<Slider> sliderAudioEffect;
  Ref<GameObject> offAudioEffect;  // shown while the effects are off
  Ref<GameObject> panelSetting;
  ObjectLanguage objectLanguage;

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;

  // The record shown: the registered store's own record, else the panel's.
  game::SettingPara& settingPara();

  // Takes the record and applies it (the lobby calls it again after a sign-in).
  void LoadData();
  void SetQuality(float value);
  void SetAudio(float value, bool background);
  void SetLanguage(int index);
  // Every localised text of the scene, inactive ones too, in the selected locale.
  static void RefreshLanguage();
  // Selects the stored language before the first scene is drawn, so that a
  // scene without a settings panel (the loading screen, the signed-out
  // screen) speaks it too. No record leaves the default locale; an unknown
  // or unreadable one falls back to it, with a line in the log.
  static void ApplyStoredLanguage();
  void SaveData();

  // ---- bound to the panel's controls ----
  void ActivePanelSetting(bool active);
  void AutoActivePanelSetting();
  void OffPanel();  // closes the panel when it is shown
  void Home();
  void UpdateQuality(float value) { SetQuality(value); }
  void UpdateAudioBackground(float value) { SetAudio(value, true); }
  void UpdateAudioEffect(float value) { SetAudio(value, false); }
  void ActiveQuality();
  void ActiveAudioBackground();
  void ActiveAudioEffect();
  void SetButtonLanguage();

  bool Shown() const { return panelSetting && panelSetting->activeSelf(); }

 private:
  // The record under Key_Setting; the defaults, logged, when it cannot be read.
  static game::SettingPara ReadStored();
  // `index` when it names a locale and a marker, else 0.
  int ValidLanguage(int index, bool warn) const;
  static float Fraction(const Slider* slider);
  static void SetShown(GameObject* object, bool shown);

  Ref<DataManager> store_;  // the registered store whose record is shown, or none
  game::SettingPara own_;   // the record without a registered store
};

}  // namespace game
