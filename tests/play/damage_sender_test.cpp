// The damage senders on objects made for the test, away from the _Sample
// stretch's ground: once per activation, the big circle ignored, the sweep
// for further receivers (mirrored with the facing), the player's
// multiplier, the hide or destroy without a receiver, and the trap.
#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "play/combat/DamageReceiver.h"
#include "play/combat/DamageSender.h"
#include "play/combat/DamageSenderDefault.h"
#include "play/combat/DamageSenderMultiOfPlayer.h"
#include "play/combat/DamagerSenderOfTrap.h"
#include "play/combat/IDirection.h"
#include "play/player/PlayerInfor.h"
#include "tests/play/DamageRecorder.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;

class SenderTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    StartSample();
  }
  // A receiver tagged Enemy with a box of its own at `at`.
  static Recorder& Enemy(Vector2 at, bool enabled = true) {
    GameObject* go = GameObject::Create("Enemy");
    go->tag = "Enemy";
    go->transform()->SetPosition({at.x, at.y, 0});
    go->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    Recorder* r = go->AddComponent<Recorder>();
    r->SetEnabled(enabled);
    return *r;
  }
  static DamageSender& Sender(Vector2 at, float facing = 1) {
    GameObject* go = GameObject::Create("Hitbox");
    go->transform()->SetPosition({at.x, at.y, 0});
    go->transform()->SetLocalScale({facing, 1, 1});
    BoxCollider2D* box = go->AddComponent<BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetSize({1, 1});
    DamageSender* s = go->AddComponent<DamageSender>();
    s->tagReceiveDamage = TypeResourcesTag::Enemy;
    s->boxCollider2 = box;
    s->damage = 10;
    return *s;
  }
  static Collider2D& ColliderOf(Recorder& r) { return *r.GetComponent<Collider2D>(); }
};

// A contact with an enemy already hit, or with a tagged object that takes no
// damage, still sweeps the box for the others.
TEST_F(SenderTest, TheSweepRunsAlsoWhenTheDirectReceiverWasAlreadyHitOrAbsent) {
  DamageSender& s = Sender({40, 5});
  s.continueSendDamage = true;
  s.multiTarget = true;
  Recorder& first = Enemy({40, 5});
  Step(1);
  s.OnTriggerEnter2D(ColliderOf(first));
  ASSERT_EQ(first.hits.size(), 1u);
  Recorder& late = Enemy({40.2f, 5});  // comes into the box after the first contact
  Step(1);
  s.OnTriggerEnter2D(ColliderOf(first));  // already hit: no second hit, but the sweep runs
  EXPECT_EQ(first.hits.size(), 1u);
  EXPECT_EQ(late.hits.size(), 1u) << "found by the sweep";
  // A tagged object without a receiver as the direct contact.
  GameObject* post = GameObject::Create("Post");
  post->tag = "Enemy";
  post->transform()->SetPosition({40, 5, 0});
  Collider2D* postBox = post->AddComponent<BoxCollider2D>();
  Recorder& third = Enemy({39.8f, 5});
  Step(1);
  s.OnTriggerEnter2D(*postBox);
  EXPECT_EQ(third.hits.size(), 1u) << "found by the sweep though the contact took no damage";
}

TEST_F(SenderTest, EachReceiverIsHitOncePerActivationAndEnablingRearms) {
  DamageSender& s = Sender({30, 5});
  s.continueSendDamage = true;
  Recorder& r = Enemy({30, 5}, false);  // reached whether enabled or not
  Step(1);
  s.OnTriggerEnter2D(ColliderOf(r));
  s.OnTriggerEnter2D(ColliderOf(r));
  ASSERT_EQ(r.hits.size(), 1u);
  EXPECT_FALSE(r.hits[0].direction);
  EXPECT_EQ(r.hits[0].position, (Vector3{30, 5, 0}));
  s.SetEnabled(false);
  s.SetEnabled(true);
  s.OnTriggerEnter2D(ColliderOf(r));
  EXPECT_EQ(r.hits.size(), 2u);
}

TEST_F(SenderTest, ABigCircleIsIgnoredAndTheHitboxStays) {
  DamageSender& s = Sender({30, 5});
  s.destroy = true;
  Recorder& r = Enemy({40, 5});
  GameObject* zone = GameObject::Create("Zone");
  zone->tag = "Enemy";
  CircleCollider2D* circle = zone->AddComponent<CircleCollider2D>();
  circle->SetRadius(1.5f);
  zone->AddComponent<Recorder>();
  s.OnTriggerEnter2D(*circle);
  EXPECT_TRUE(zone->GetComponent<Recorder>()->hits.empty());
  EXPECT_TRUE(s.getDamage);
  EXPECT_TRUE(s.gameObject()->activeSelf());
  s.OnTriggerEnter2D(ColliderOf(r));
  EXPECT_EQ(r.hits.size(), 1u);
}

TEST_F(SenderTest, TheSweepHitsTheOthersInTheBoxAheadOfTheFacing) {
  for (float facing : {1.0f, -1.0f}) {
    SCOPED_TRACE(facing);
    DamageSender& s = Sender({30, 5}, facing);
    s.multiTarget = true;
    s.boxCollider2->SetOffset({1, 0});
    s.gameObject()->AddComponent<SendDirection>();
    Recorder& direct = Enemy({30, 5});
    Recorder& ahead = Enemy({30 + facing * 1.2f, 5});
    Recorder& behind = Enemy({30 - facing * 1.2f, 5});
    Step(1);
    s.OnTriggerEnter2D(ColliderOf(direct));
    ASSERT_EQ(direct.hits.size(), 1u);
    EXPECT_TRUE(direct.hits[0].direction);
    EXPECT_EQ(direct.hits[0].position, (Vector3{30, 5, 0}));
    ASSERT_EQ(ahead.hits.size(), 1u) << "not stopped by the disarming";
    EXPECT_FALSE(ahead.hits[0].direction);
    EXPECT_EQ(ahead.hits[0].position, (Vector3{0, 0, 0}));
    EXPECT_TRUE(behind.hits.empty());
    EXPECT_FALSE(s.getDamage);
    // A later contact of the same activation sweeps again but hits no one twice.
    s.OnTriggerEnter2D(ColliderOf(ahead));
    EXPECT_EQ(ahead.hits.size(), 1u);
    for (GameObject* go : {s.gameObject(), direct.gameObject(), ahead.gameObject(), behind.gameObject()}) Destroy(go);
    Step(1);
  }
}

TEST_F(SenderTest, ThePlayersHitboxDealsTheHerosMultiplier) {
  Hub().playerInfor->damageMulti = 1.25f;
  DamageSender& s = Sender({30, 5});
  s.gameObject()->AddComponent<DamageSenderMultiOfPlayer>();
  Recorder& r = Enemy({30, 5});
  s.OnTriggerEnter2D(ColliderOf(r));
  ASSERT_EQ(r.hits.size(), 1u);
  EXPECT_FLOAT_EQ(r.hits[0].damage, 12.5f);
}

TEST_F(PlayTest, WithoutAPlayerTheMultiplierIsOneWithAnError) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Empty"));
  GameObject* go = GameObject::Create("Hitbox");
  DamageSenderMultiOfPlayer* multi = go->AddComponent<DamageSenderMultiOfPlayer>();
  LogCapture log;
  EXPECT_EQ(multi->MultiDamage(), 1);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
}

TEST_F(SenderTest, AContactWithoutAReceiverStillHidesOrDestroysTheHitbox) {
  for (bool destroy : {false, true}) {
    DamageSender& s = Sender({30, 5});
    s.destroy = destroy;
    s.disable = true;
    GameObject* rock = GameObject::Create("Rock");
    rock->tag = "Enemy";
    s.OnTriggerEnter2D(*rock->AddComponent<BoxCollider2D>());
    Ref<GameObject> hitbox(s.gameObject());
    Step(1);
    if (destroy) EXPECT_FALSE(hitbox) << "destroy wins over disable";
    else EXPECT_FALSE(hitbox->activeSelf());
  }
}

TEST_F(SenderTest, TheTrapHitsTheHeroForTwentyWithoutDirectionAndThePlainReceiverGoes) {
  GameObject* trap = GameObject::Create("Trap");
  DamagerSenderOfTrap* sender = trap->AddComponent<DamagerSenderOfTrap>();
  EXPECT_EQ(sender->damage, 20);
  const float health = Hub().playerInfor->health;
  const float facing = Facing();
  sender->OnTriggerEnter2D(*Hub().GetComponent<Collider2D>());
  EXPECT_EQ(Hub().playerInfor->health, health - 20);
  EXPECT_EQ(Facing(), facing) << "no turn toward the trap";
  // The default sender has no memory; the plain receiver destroys its object.
  GameObject* crate = GameObject::Create("Crate");
  crate->tag = "Enemy";
  crate->AddComponent<DamageReceiver>();
  DamageSenderDefault* plain = trap->AddComponent<DamageSenderDefault>();
  plain->tagReceiveDamage = TypeResourcesTag::Enemy;
  plain->OnTriggerEnter2D(*crate->AddComponent<BoxCollider2D>());
  Ref<GameObject> gone(crate);
  Step(1);
  EXPECT_FALSE(gone);
}

}  // namespace
}  // namespace game::test
