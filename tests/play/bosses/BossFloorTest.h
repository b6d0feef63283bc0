#pragma once
// A boss on a bare arena floor without a gate, the hero standing left of it:
// bring it in as the gate would, or fight it by hand with its clips stopped
// so a test raises the clip events itself.
#include <string>
#include <vector>

#include "core/save/PositionPlayer.h"
#include "engine/anim/Animator.h"
#include "play/bosses/DamageSenderOfBoss.h"
#include "play/camera/CameraFollowPlayer.h"
#include "play/combat/SkillManager.h"
#include "play/player/PlayerInfor.h"
#include "tests/play/PlayTest.h"

namespace game::test {

template <typename Boss>
class BossFloorTest : public PlayTest {
 protected:
  void StartFloor(const std::string& scene, Vector2 hero) {
    PlantRecord(TypeResourcesKey::Key_PositionPlayer, PositionPlayer{TypeResourcesScenes::Swamp, hero, 1});
    ASSERT_NE(LoadFixtureScene("play/scenes/" + scene), nullptr);
    WaitOutFadeIn();
    WaitUntilHeroRests();
    Hub().playerInfor->SetHP(1e6f);  // the fights below are about the boss
  }
  static Boss& B() { return *FindObjectOfType<Boss>(true); }
  static DamageSenderOfBoss& Holder() { return *B().damageSenderOfBoss; }
  static Animator& Anim() { return *B().template GetComponent<Animator>(); }
  static int Para() { return Anim().GetInteger("Para"); }
  static float Shaking() { return CameraFollowPlayer::Instance()->strengthShakeCameraCurrent; }
  static void StopShaking() { CameraFollowPlayer::Instance()->strengthShakeCameraCurrent = 0; }
  static std::vector<Ref<GameObject>>& Pool(int index) {
    return SkillManager::Instance()->objectsOld.at(static_cast<size_t>(index)).allGameObject;
  }
  // The gate's part: show the boss, then enable its behaviour.
  void BringIn() {
    B().gameObject()->SetActive(true);
    B().SetEnabled(true);
    Step(1);
  }
  // In the fight with the clips stopped and no intro.
  void FightByHand() {
    BringIn();
    Anim().SetEnabled(false);
    B().StopAllRoutines();
    B().allowMove = true;
    if constexpr (requires { B().GetAnimationIdle(); }) B().GetAnimationIdle();
  }
  // Frames of exactly one physics step.
  void FixedStep() { Step(1, Time::fixedDeltaTime); }
  // Physics steps until the boss has chosen an action.
  void UntilChosen() {
    for (int i = 0; i < 100 && B().nSkill == 0; ++i) FixedStep();
  }
  // The boss's health at `fraction` of full.
  static void SetHealth(float fraction) { Holder().hpCurrent = Holder().bossInfor->heath * fraction; }
  // Puts the boss at an offset from the hero.
  static void PlaceFromHero(float dx, float dy) {
    const Vector3 hero = HeroAt();
    B().transform()->SetPosition({hero.x + dx, hero.y + dy, 0});
  }
};

}  // namespace game::test
