#pragma once
// The services fixture with level play's and the meta game's types
// registered too, so scenes and templates of data/ (which hold the dialogue
// book, the guide and the teleport map) load whole; and helpers to read the hero and press the
// on-screen controls through the real input layer.
#include <string>

#include "core/save/UIResourcesData.h"
#include "core/services/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Time.h"
#include "engine/ui/RectTransform.h"
#include "meta/RegisterMetaTypes.h"
#include "play/RegisterPlayTypes.h"
#include "play/player/PlayerAnimation.h"
#include "play/player/PlayerController.h"
#include "play/player/PlayerMovement.h"
#include "tests/core/services/ServicesTest.h"

namespace game::test {

class PlayTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    RegisterPlayTypes();
    RegisterMetaTypes();  // the shipped scenes hold the meta game's panels too
    // Level play runs on a slot that has seen the first-play guide, which
    // would otherwise take the control a few seconds in; the guide's own
    // tests plant a fresh record.
    PlantRecord(TypeResourcesKey::Key_Resources, GuideSeen());
  }
  static UIResourcesData GuideSeen() {
    UIResourcesData seen;
    seen.start = false;
    return seen;
  }

  // ---- the hero ----
  static PlayerController& Hub() { return *GameObject::Find("Player")->GetComponent<PlayerController>(); }
  static engine::Vector3 HeroAt() { return Hub().rigid->transform()->position(); }
  static engine::Vector2 HeroVelocity() { return Hub().rigid->velocity(); }
  static float Facing() { return Hub().direction->transform()->localScale().x; }
  static int Parameter(int index) { return Hub().playerAnimation->GetParameterAnimator(index); }
  static std::string Pose() { return Hub().playerAnimation->animator->currentStateName(); }
  static bool Frozen() { return Hub().rigid->constraints() == engine::RigidbodyConstraints2D::FreezeAll; }

  // ---- the controls, by their path under the interface canvas ----
  static engine::RectTransform& Control(const std::string& path) {
    return *GameObject::Find("UICanvas")->transform()->Find("safe/Controls/" + path)->gameObject()
                ->GetComponent<engine::RectTransform>();
  }
  static engine::Vector2 ScreenPointOf(const std::string& path) { return Control(path).ScreenPosition(); }
  static void Touch(int finger, engine::TouchPhase phase, engine::Vector2 at) {
    engine::Input::InjectPointer(finger, phase, at);
  }

  // The test stretches of the earlier mechanics (plank, hill, mud, crates,
  // goblin, chest, heights with traps, pool, caster ledge...), kept as a
  // fixture so the shipped _Sample can be laid out as a level.
  static constexpr const char* kSampleStretches = "play/scenes/Sample_Stretches.scene.json";
  // From now on every load of _Sample (by name, a death, a teleport, the
  // lobby) reads the stretches.
  static void UseSampleStretches() { SceneManager::SetScenePath("_Sample", FixturePath(kSampleStretches)); }
  // Loads the stretches as _Sample; its start runs next.
  [[nodiscard]] static bool LoadSampleStretches() {
    UseSampleStretches();
    return SceneManager::LoadSceneNow("_Sample");
  }
  // Loads the stretches as _Sample and waits until it has faded in and the
  // hero stands at rest with control.
  void StartSample() {
    ASSERT_TRUE(LoadSampleStretches());
    WaitOutFadeIn();
    WaitUntilHeroRests();
  }
  // Until the hero stands on the ground, frozen, with control; a few physics
  // steps first find its contacts.
  void WaitUntilHeroRests() {
    Step(10);
    for (int i = 0; i < 600 && !(Hub().enabled() && Hub().checkGround && Frozen()); ++i) Step(1);
    ASSERT_TRUE(Hub().enabled() && Hub().checkGround && Frozen()) << "the hero never stood at rest";
  }
  // A scene starts without control: 1.5 s of black, then the fade-in. Steps
  // until the fade image is hidden and the hero has control again.
  void WaitOutFadeIn() {
    GameManager* flow = GameManager::Instance();
    ASSERT_NE(flow, nullptr);
    constexpr float kSeconds = GameManager::kSceneFadeDelaySeconds + 21 * GameManager::kStepSeconds;
    for (int i = 0; i < static_cast<int>(kSeconds * 60) && (flow->ImagePanel() || !Hub().enabled()); ++i) Step(1);
    ASSERT_FALSE(flow->ImagePanel()) << "the fade-in is over";
    ASSERT_TRUE(Hub().enabled()) << "and the hero has control";
  }

  // The spikes past the platform's end hurt a hero running by; runs about
  // moving alone take them out of the way (the spikes have their own run).
  static void TakeAwaySpikes() {
    if (GameObject* spikes = GameObject::Find("Spikes")) spikes->SetActive(false);
  }

  // Steps until the frame counter reads `frame`.
  void RunTo(int64_t frame) {
    while (engine::Time::frameCount < frame) Step(1);
  }
};

}  // namespace game::test
