// The hero's cast in the _Sample stretch at a fixed clock, through the real
// skill button: the cost asked of the equipped template and refused below
// it, the plain skill paying as it appears and handing the pose back, the
// aimed skill turned by a drag of the same button and paying only when let
// go, a shot blocked at the muzzle still paying, an unfired shot ending the
// pose for free, a second release doing nothing, shots stopped by level
// geometry but not by trigger zones, and a template that names no cost.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/save/DataManager.h"
#include "core/services/AudioManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Slider.h"
#include "play/combat/DamageReceiver.h"
#include "play/combat/SkillManager.h"
#include "play/input/InputManager.h"
#include "play/player/PlayerInfor.h"
#include "play/player/PlayerSkill.h"
#include "play/player/Player_Skill_1.h"
#include "play/player/Player_Skill_2.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;
using P = PlayerAnimation;
using Phase = engine::TouchPhase;

constexpr float kTolerance = 1e-4f;
constexpr int kFinger = 4;
constexpr float kAimReach = 40;  // pixels from the button's centre, beyond the knob's radius

class CastTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    StartSample();
    TakeAwaySpikes();
  }
  static PlayerSkill& Skill() { return *Hub().playerSkill; }
  static PlayerInfor& Infor() { return *Hub().playerInfor; }
  static SkillManager& Pool() { return *SkillManager::Instance(); }
  static float StoredMana() { return DataManager::Instance()->uIResourcesData.mana; }
  static float ManaBar() {
    return GameObject::Find("UICanvas")->transform()->Find("safe/Top/Status/Bars/ManaBar")->gameObject()
        ->GetComponent<Slider>()->value();
  }
  // The one active object made from slot 0, or none.
  static GameObject* Cast() {
    GameObject* found = nullptr;
    for (const Ref<GameObject>& go : Pool().objectsOld[SkillManager::kSlotCast].allGameObject)
      if (go && go->activeSelf()) found = go.get();
    return found;
  }
  static Player_Skill_2& Shot() { return *Cast()->GetComponent<Player_Skill_2>(); }
  // What the inventory does when a skill is equipped.
  static void Equip(TypeResourcesItemData item) {
    Pool().SetSkill(item);
    AudioManager::Instance()->SetAudioSkill(item);
  }
  static float Cost() { return Pool().GetSkill(SkillManager::kSlotCast)->GetComponent<ISubMana>()->SubMana(); }
  static void SetMana(float mana) { Infor().SetMana(mana); }
  static void Face(float facing) { Hub().transform()->SetLocalScale({facing, 1, 1}); }

  // ---- the skill button: press, drag to aim, let go ----
  static Vector2 Button() { return ScreenPointOf("Skill"); }
  void Press() {
    Touch(kFinger, Phase::Began, Button());
    Step(1);
  }
  void DragBy(Vector2 offset) {
    Touch(kFinger, Phase::Moved, Button() + offset);
    Step(1);
  }
  void Release(Vector2 offset = {}) {
    Touch(kFinger, Phase::Ended, Button() + offset);
    Step(1);
  }
  // A press and release within one frame; taps alternate between two
  // fingers, so one in the very next frame counts.
  void Tap() {
    tapFinger_ = tapFinger_ == 5 ? 6 : 5;
    Touch(tapFinger_, Phase::Began, Button());
    Touch(tapFinger_, Phase::Ended, Button());
    Step(1);
  }
  int tapFinger_ = 6;
  // Until the hero's pose is handed back.
  void WaitPoseEnds() {
    for (int i = 0; i < 300 && Parameter(P::kSkill) != 0; ++i) Step(1);
  }
  // A static block tagged as level geometry, on `layer`.
  static GameObject* Block(const char* name, const char* layer, Vector3 at, Vector2 size, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->layer = Layers::NameToLayer(layer);
    go->transform()->SetPosition(at);
    BoxCollider2D* box = go->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
  }
  static GameObject* Crate(Vector3 at) {
    GameObject* crate = GameObject::Create("Crate");
    crate->tag = "Enemy";
    crate->layer = Layers::NameToLayer("Enemy");
    crate->transform()->SetPosition(at);
    crate->AddComponent<Rigidbody2D>();
    crate->AddComponent<BoxCollider2D>()->SetSize({0.6f, 0.6f});
    crate->AddComponent<DamageReceiver>();
    return crate;
  }
};

// ---- the plain skill ----

TEST_F(CastTest, BelowTheCostTheButtonDoesNothingAndAtItTheSkillAppearsAheadAndPays) {
  const float cost = Cost();
  ASSERT_GT(cost, 0);
  for (float facing : {1.0f, -1.0f}) {
    SCOPED_TRACE(facing);
    Face(facing);
    SetMana(cost - 1);
    Tap();
    EXPECT_EQ(Skill().AttackCurrent, 0) << "refused";
    EXPECT_EQ(Cast(), nullptr);
    EXPECT_EQ(Infor().mana, cost - 1) << "nothing taken";

    SetMana(100);
    const Vector3 p = HeroAt();
    Tap();
    // (AttackCurrent 8 is cleared by the same frame's landing rule: the hero stands.)
    EXPECT_EQ(Parameter(P::kSkill), PlayerSkill::kCast);
    GameObject* skill = Cast();
    ASSERT_NE(skill, nullptr);
    EXPECT_NEAR(skill->transform()->position().x, p.x + 0.7f * facing, kTolerance);
    EXPECT_NEAR(skill->transform()->position().y, p.y, kTolerance);
    EXPECT_EQ(skill->transform()->localScale().x, facing);
    EXPECT_EQ(skill->transform()->eulerAngles().z, 0);
    // Fired as it appeared: paid, stored and shown.
    EXPECT_EQ(Infor().mana, 100 - cost);
    EXPECT_EQ(StoredMana(), 100 - cost);
    EXPECT_FLOAT_EQ(ManaBar(), (100 - cost) / Infor().manaMax);
    EXPECT_TRUE(Hub().playerAnimation->skillDefault);
    Step(1);
    EXPECT_EQ(Pose(), "Player_1_Skill_1");
    WaitPoseEnds();
    EXPECT_EQ(Parameter(P::kSkill), 0) << "the cast clip hands the hero back";
    for (int i = 0; i < 60 && Cast(); ++i) Step(1);
    EXPECT_EQ(Cast(), nullptr) << "its clip put it out";
    EXPECT_EQ(Pool().objectsOld[0].allGameObject.size(), 1u) << "the second cast reuses the first object";
    WaitPoseEnds();
  }
}

TEST_F(CastTest, TheRecoveryPaysHealsAndGoesOutAtOnce) {
  Equip(TypeResourcesItemData::Skill_5);
  const float cost = Cost();
  SetMana(100);
  Infor().SetHP(50);
  Tap();
  EXPECT_EQ(Infor().mana, 100 - cost);
  EXPECT_EQ(Infor().health, 50 + 0.2f * Infor().healthMax);
  EXPECT_EQ(DataManager::Instance()->uIResourcesData.hp, Infor().health) << "stored";
  ASSERT_EQ(Pool().objectsOld[SkillManager::kSlotCast].allGameObject.size(), 1u);
  EXPECT_EQ(Cast(), nullptr) << "out at once";
  EXPECT_TRUE(Hub().playerAnimation->skillDefault);
  WaitPoseEnds();
  EXPECT_EQ(Parameter(P::kSkill), 0);
}

TEST_F(CastTest, ATemplateWithoutAManaCostIsNeverCastAndSaysSoOnce) {
  Pool().objects[SkillManager::kSlotCast] = Pool().GetSkill(1);  // a combo hit: no cost of its own
  SetMana(100);
  LogCapture log;
  Tap();
  Tap();
  EXPECT_EQ(Skill().AttackCurrent, 0);
  EXPECT_TRUE(Pool().objectsOld[SkillManager::kSlotCast].allGameObject.empty());
  EXPECT_EQ(Infor().mana, 100);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("skill slot 0")) << "the error says where";
}

// ---- the aimed skill ----

struct Aim {
  float facing;
  Vector2 drag;  // pixels from the button's centre
};

const Aim kAims[] = {
    {1, {kAimReach, kAimReach}},    // up and ahead
    {1, {-kAimReach, kAimReach}},   // up and back, still facing right
    {-1, {-kAimReach, kAimReach}},  // up and ahead, facing left
    {-1, {kAimReach, 0.5f}},        // back to the right while facing left
};

TEST_F(CastTest, TheAimedSkillTurnsWithTheDragAndPaysOnlyWhenLetGo) {
  Equip(TypeResourcesItemData::Skill_2);
  const float cost = Cost();
  for (const Aim& aim : kAims) {
    SCOPED_TRACE(testing::Message() << "facing " << aim.facing << ", drag " << aim.drag.x << "," << aim.drag.y);
    Face(aim.facing);
    SetMana(100);
    Press();
    ASSERT_NE(Cast(), nullptr);
    Player_Skill_2& shot = Shot();
    EXPECT_FALSE(shot.move);
    EXPECT_EQ(Infor().mana, 100) << "nothing paid while aiming";
    EXPECT_FALSE(Hub().playerAnimation->skillDefault) << "the pose holds";
    EXPECT_TRUE(shot.lineRenderer->enabled());
    EXPECT_FALSE(shot.collider2d->enabled());
    // The first aim is the facing.
    EXPECT_NEAR(shot.transform()->right().x, aim.facing, kTolerance);

    DragBy(aim.drag);
    const float expected = std::atan2(aim.drag.y, aim.drag.x) * Mathf::Rad2Deg;
    const Vector3 right = shot.transform()->right();
    EXPECT_NEAR(std::atan2(right.y, right.x) * Mathf::Rad2Deg, expected, 1e-3f);
    EXPECT_EQ(shot.transform()->localScale().x, 1);
    EXPECT_EQ(shot.transform()->localScale().y, aim.facing < 0 ? -1 : 1) << "upright by the facing, not the aim";
    EXPECT_EQ(Infor().mana, 100);

    Release(aim.drag);
    EXPECT_TRUE(shot.move);
    EXPECT_TRUE(shot.collider2d->enabled());
    EXPECT_FALSE(shot.lineRenderer->enabled());
    EXPECT_EQ(Infor().mana, 100 - cost) << "paid as it leaves";
    EXPECT_EQ(StoredMana(), 100 - cost);
    EXPECT_TRUE(Hub().playerAnimation->skillDefault);
    const Vector2 v = shot.rigidbody2d->velocity();
    EXPECT_NEAR(v.x, right.x * shot.velocity, 1e-3f);
    EXPECT_NEAR(v.y, right.y * shot.velocity, 1e-3f);
    const Vector3 from = shot.transform()->position();
    Step(3);
    const Vector3 moved = shot.transform()->position() - from;
    EXPECT_GT(moved.x * right.x + moved.y * right.y, 0.3f) << "it flies along its own x axis";

    shot.gameObject()->SetActive(false);
    WaitPoseEnds();
    Skill().AttackCurrent = 0;
  }
}

TEST_F(CastTest, ASecondReleaseOfAFiredShotDoesNothing) {
  Equip(TypeResourcesItemData::Skill_2);
  SetMana(100);
  Press();
  DragBy({kAimReach, 0});
  Release({kAimReach, 0});
  ASSERT_NE(Cast(), nullptr);
  const float paid = Infor().mana;
  const Vector2 v = Shot().rigidbody2d->velocity();
  // The button again while the shot flies: the cast is refused (the pose is
  // on), the release reaches the shot and changes nothing.
  Press();
  DragBy({0, -kAimReach});
  Release({0, -kAimReach});
  ASSERT_NE(Cast(), nullptr);
  EXPECT_EQ(Infor().mana, paid);
  EXPECT_EQ(Shot().rigidbody2d->velocity(), v);
  EXPECT_EQ(Pool().objectsOld[0].allGameObject.size(), 1u);
}

TEST_F(CastTest, AShotNeverLetGoGoesOutWithItsClipAndEndsThePoseForFree) {
  Equip(TypeResourcesItemData::Skill_2);
  SetMana(100);
  Press();
  Ref<GameObject> shot(Cast());
  ASSERT_TRUE(shot);
  InputManager& input = *InputManager::Instance();
  for (int i = 0; i < 300 && shot->activeSelf(); ++i) Step(1);
  ASSERT_FALSE(shot->activeSelf()) << "its clip put it out";
  EXPECT_FALSE(input.actionDragSkill.HasSubscribers()) << "it stops listening while out";
  EXPECT_FALSE(input.actionEndDragSkill.HasSubscribers());
  EXPECT_TRUE(Hub().playerAnimation->skillDefault);
  WaitPoseEnds();
  EXPECT_EQ(Parameter(P::kSkill), 0) << "the pose ended";
  Release();
  EXPECT_EQ(Infor().mana, 100) << "never paid, not even by a late release";
  EXPECT_FALSE(shot->activeSelf());
}

TEST_F(CastTest, AShotStillAimedWhenTheSceneEndsGoesOutQuietly) {
  Equip(TypeResourcesItemData::Skill_2);
  SetMana(100);
  Press();
  ASSERT_NE(Cast(), nullptr);
  LogCapture log;
  // The services stop before the shot does: it must not reach for them.
  ASSERT_TRUE(SceneManager::LoadSceneNow("Empty"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(CastTest, AShotAgainstAWallGoesOutAtOnceAndStillPays) {
  Equip(TypeResourcesItemData::Skill_2);
  SetMana(100);
  Block("WallAhead", "Wall", HeroAt() + Vector3{0.6f, 0, 0}, {0.3f, 3});
  Step(1);
  Press();
  Ref<GameObject> shot(Cast());
  ASSERT_TRUE(shot);
  Release();
  EXPECT_FALSE(shot->activeSelf()) << "blocked at the muzzle";
  EXPECT_EQ(Infor().mana, 100 - Cost());
  WaitPoseEnds();
  EXPECT_EQ(Parameter(P::kSkill), 0);
}

TEST_F(CastTest, LevelGeometryStopsAShotTriggerZonesDoNotAndACrateBreaks) {
  Equip(TypeResourcesItemData::Skill_2);
  const Vector3 p = HeroAt();
  // A trigger zone tagged like the level right in the shot's path.
  Block("Zone", "Trigger", p + Vector3{2, 0, 0}, {0.5f, 3}, true);
  Ref<GameObject> crate(Crate(p + Vector3{3.2f, 0, 0}));
  Step(1);
  SetMana(100);
  Press();
  Ref<GameObject> shot(Cast());
  ASSERT_TRUE(shot);
  Release();
  for (int i = 0; i < 30 && crate; ++i) Step(1);
  EXPECT_FALSE(crate) << "the shot passed the zone and broke the crate";
  EXPECT_FALSE(shot->activeSelf()) << "and went out on it";
  WaitPoseEnds();
  Skill().AttackCurrent = 0;

  // Aimed into the ground under the hero.
  Press();
  shot = Cast();
  ASSERT_TRUE(shot);
  DragBy({0.5f, -kAimReach});
  Release({0.5f, -kAimReach});
  ASSERT_TRUE(shot->activeSelf());
  for (int i = 0; i < 30 && shot->activeSelf(); ++i) Step(1);
  EXPECT_FALSE(shot->activeSelf()) << "the ground stopped it";
}

}  // namespace
}  // namespace game::test
