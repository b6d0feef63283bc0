// The small scene objects with the real hero in a small scene: the
// one-sided trigger, the arrival region, distance culling, the parallax,
// the light meter, the fireflies, the two movers and the general health.
#include <gtest/gtest.h>

#include "engine/physics/Physics2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Layers.h"
#include "play/camera/CameraFollowPlayer.h"
#include "play/world/ActiveGameObject.h"
#include "play/world/ActiveGameObjectManager.h"
#include "play/world/ActiveGameObjectMove.h"
#include "play/world/FireFlyPatrol.h"
#include "play/world/GameObjectMove.h"
#include "play/world/GameObjectMoveTarget.h"
#include "play/world/Health.h"
#include "play/world/Lighting.h"
#include "play/world/MoveBackground.h"
#include "tests/play/world/WorldTest.h"

namespace game::test {
namespace {

using namespace engine;

class SceneObjectTest : public WorldTest {
 protected:
  static GameObject& Linked() { return *FindObjectOfType<ActiveGameObject>(true)->gameobject; }
};

// Leaving the trigger shows its object on one side and hides it on the
// other; leaving exactly at its x hides it either way.
TEST_F(SceneObjectTest, AOneSidedTriggerShowsItsObjectOnOneSideOnly) {
  struct Case {
    bool left;
    float playerX;
    bool shown;
  } cases[] = {{false, 21, true}, {false, 19, false}, {false, 20, false},
               {true, 19, true},  {true, 21, false},  {true, 20, false}};
  StartWorld(R"(,{"id":40,"name":"Door","position":[20,20,0]},
    {"id":41,"name":"Pass","position":[20,20,0],"components":[{"type":"ActiveGameObject","gameobject":40}]})");
  ActiveGameObject& trigger = *FindObjectOfType<ActiveGameObject>();
  EXPECT_FALSE(Linked().activeSelf()) << "hidden a second after the start";
  GameObject& player = Thing("Walker", {0, 20}, "Player");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + " at " + std::to_string(c.playerX));
    trigger.left = c.left;
    Linked().SetActive(!c.shown);
    player.transform()->SetPosition({c.playerX, 20, 0});
    trigger.check = true;
    trigger.OnTriggerExit2D(*player.GetComponent<Collider2D>());
    EXPECT_EQ(Linked().activeSelf(), c.shown);
    EXPECT_FALSE(trigger.check);
  }
}

// Within 5 units of the placed hero (5.0 counts, 5.01 not), the region sets
// the camera's limits before its first placement, shows its objects and keeps
// its triggers' objects shown; farther, nothing.
TEST_F(SceneObjectTest, TheArrivalRegionActsWithinFiveUnitsOfTheHero) {
  for (float x : {1.0f, 1.01f}) {
    SCOPED_TRACE(x);
    const bool near = x == 1.0f;
    StartWorld(R"(,{"id":40,"name":"Banner","active":false},
      {"id":41,"name":"Lamp","position":[30,30,0]},
      {"id":42,"name":"Pass","position":[30,30,0],"components":[{"type":"ActiveGameObject","gameobject":41}]},
      {"id":43,"name":"Arrival","position":[)" + std::to_string(x) + R"(,-2.2,0],"components":[
        {"type":"ActiveGameObjectMove","X":true,"LimitCameraX":[-3,12],"Y":true,"LimitCameraY":[1,6],
         "gameObjectActives":[40],"activeGameObjects":[42]}]})");
    CameraFollowPlayer& camera = *CameraFollowPlayer::Instance();
    // Else the rig's own limits.
    EXPECT_EQ(camera.distanceCamera_X, near ? Vector2(-3, 12) : Vector2(0, 42));
    EXPECT_EQ(camera.distanceCamera_Y, near ? Vector2(1, 6) : Vector2(-1, 4));
    EXPECT_EQ(GameObject::Find("Banner") != nullptr, near);
    EXPECT_EQ(GameObject::Find("Lamp") != nullptr, near) << "kept past the trigger's first second";
    if (near) {
      EXPECT_FLOAT_EQ(camera.m_Camera->transform()->position().y, 1) << "placed inside the limits at once";
    }
  }
}

// Once a second of real time, a frame after the wait: shown exactly within
// the distance; it goes on at time scale 0 and stops while disabled.
TEST_F(SceneObjectTest, CullingShowsExactlyWhatLiesWithinTheDistanceEverySecondOfRealTime) {
  StartWorld(R"(,{"id":40,"name":"Near"},{"id":41,"name":"Far"},
    {"id":42,"name":"Culling","components":[{"type":"ActiveGameObjectManager","distance":3,"gameObjects":[40,41]}]})");
  ActiveGameObjectManager& culling = *FindObjectOfType<ActiveGameObjectManager>();
  Ref<GameObject> nearThing = culling.gameObjects[0];
  Ref<GameObject> farThing = culling.gameObjects[1];
  const Vector3 hero = HeroAt();
  nearThing->transform()->SetPosition(hero + Vector3{3, 0, 0});
  farThing->transform()->SetPosition(hero + Vector3{0, -3.01f, 0});
  Step(62);
  EXPECT_TRUE(nearThing->activeSelf()) << "exactly the distance away";
  EXPECT_FALSE(farThing->activeSelf());
  // The next check comes within a second and a frame.
  farThing->transform()->SetPosition(hero + Vector3{-2, 0, 0});
  Time::timeScale = 0;  // a panel is open
  Step(62);
  EXPECT_TRUE(farThing->activeSelf()) << "culled on real time";
  Time::timeScale = 1;
  culling.SetEnabled(false);
  farThing->transform()->SetPosition(hero + Vector3{20, 0, 0});
  Step(130);
  EXPECT_TRUE(farThing->activeSelf()) << "no culling while disabled";
  culling.SetEnabled(true);
  Step(60);
  EXPECT_TRUE(farThing->activeSelf()) << "the first check comes a second and a frame after enabling";
  Step(2);
  EXPECT_FALSE(farThing->activeSelf());
}

// Culling shows what comes near, so it may not list an object whose removal
// the slot remembers: a killed enemy or a taken chest would come back. A
// group that merely holds one is fine: showing the group leaves the removed
// object hidden.
TEST_F(SceneObjectTest, CullingAnObjectWhoseRemovalIsRememberedIsALoadError) {
  struct Case {
    const char* what;
    const char* placed;
    const char* message;  // none: it loads
  } cases[] = {
      {"an enemy", R"({"template":"Enemy_Goblin","id":40,"position":[20,-2.26,0],"overrides":{"Body/EnemyController":{"id":11}}})",
       "World.scene.json: Culling.ActiveGameObjectManager.gameObjects: lists 'Enemy_Goblin', whose removal is "
       "remembered (EnemyController id 11); culling would show it again after it was removed"},
      {"a chest", R"({"template":"Chest","id":40,"position":[22,-2.26,0],"overrides":{"ChestController":{"id":14}}})",
       "World.scene.json: Culling.ActiveGameObjectManager.gameObjects: lists 'Chest', whose removal is "
       "remembered (ChestController id 14)"},
      {"a group holding an enemy", R"({"id":40,"name":"Camp","children":[{"template":"Enemy_Goblin","id":41,
         "position":[20,-2.26,0],"overrides":{"Body/EnemyController":{"id":11}}}]})",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    Scene* scene = LoadSceneJson(WorldScene(std::string(",") + c.placed + R"(,
      {"id":42,"name":"Culling","components":[{"type":"ActiveGameObjectManager","distance":3,"gameObjects":[40]}]})"),
                                 "World");
    if (c.message) {
      EXPECT_EQ(scene, nullptr);
      EXPECT_TRUE(log.Contains(c.message)) << c.message;
    } else {
      EXPECT_NE(scene, nullptr);
      EXPECT_FALSE(log.Contains("whose removal is remembered"));
    }
  }
}

// Each step every tile moves by -moveX x speed_X x the step; one lying too
// far from the camera goes to the other side of its partner.
TEST_F(SceneObjectTest, TheParallaxMovesEachTileAndWrapsItPastItsPartner) {
  StartWorld(R"(,{"id":40,"name":"Back","components":[{"type":"MoveBackground","backgrounds":[
      {"images":[41,42],"speed_X":10,"distance":8,"distanceDestroy":6}]}],
    "children":[{"id":41,"name":"Tile0","position":[-4,0,0]},{"id":42,"name":"Tile1","position":[4,0,0]}]})");
  MoveBackground& back = *FindObjectOfType<MoveBackground>();
  Transform& camera = *GameManager::Instance()->mainCamera->transform();
  back.SetEnabled(false);  // the steps below are the test's own
  Transform& t0 = *back.backgrounds[0].images[0]->transform();
  Transform& t1 = *back.backgrounds[0].images[1]->transform();
  camera.SetLocalPosition({0, 0, -10});
  back.FixedUpdate();
  t0.SetLocalPosition({-4, 0, 0});
  t1.SetLocalPosition({4, 0, 0});
  camera.SetLocalPosition({1, 0, -10});
  back.FixedUpdate();
  EXPECT_FLOAT_EQ(back.moveX, 1);
  EXPECT_FLOAT_EQ(back.positionCameraX, 1);
  EXPECT_FLOAT_EQ(t0.localPosition().x, -4 - 1 * 10 * 0.02f);
  EXPECT_FLOAT_EQ(t1.localPosition().x, 4 - 1 * 10 * 0.02f);
  // Tile 0 then lies more than 6 left of a camera at 3: it goes right of
  // tile 1 as tile 1 stands before its own move in the same step.
  camera.SetLocalPosition({3, 0, -10});
  const float partner = t1.localPosition().x;
  back.FixedUpdate();
  EXPECT_FLOAT_EQ(t0.localPosition().x, partner + 8);
  EXPECT_FLOAT_EQ(t1.localPosition().x, partner - 2 * 10 * 0.02f);
  // And a tile far right of the camera goes left of its partner.
  t0.SetLocalPosition({3, 0, 0});
  t1.SetLocalPosition({30, 0, 0});
  back.FixedUpdate();
  EXPECT_FLOAT_EQ(t0.localPosition().x, 3) << "close enough to stay";
  EXPECT_FLOAT_EQ(t1.localPosition().x, 3 - 8);
}

TEST_F(SceneObjectTest, AParallaxLayerNeedsExactlyTwoTiles) {
  for (const char* images : {"[41]", "[41,42,43]"}) {
    SCOPED_TRACE(images);
    LogCapture log;
    EXPECT_EQ(LoadSceneJson(WorldScene(R"(,{"id":40,"name":"Back","components":[{"type":"MoveBackground",
      "backgrounds":[{"images":)" + std::string(images) + R"(,"distance":8,"distanceDestroy":6}]}],
      "children":[{"id":41,"name":"A"},{"id":42,"name":"B"},{"id":43,"name":"C"}]})"), "World"),
              nullptr);
    EXPECT_TRUE(log.Contains("World.scene.json: Back.MoveBackground.backgrounds[0].images: a layer needs exactly two tiles"));
  }
}

// A frame after the start and then every timeLoop and a frame, the meter
// loses `speed`, never below its minimum; collected light is capped both
// ways; the hero's own light shows it, switched on.
TEST_F(SceneObjectTest, TheLightMeterDecaysToItsFloorAndCollectedLightIsCapped) {
  StartWorld(R"(,{"id":40,"name":"Meter","components":[
    {"type":"Lighting","currentLight":5,"lightMin":3,"lightMax":6,"speed":0.25,"timeLoop":0.5}]})");
  Lighting& meter = *Lighting::Instance();
  Light2D& light = *meter.light2D;
  EXPECT_EQ(light.gameObject()->transform()->parent()->gameObject(), Hub().gameObject()) << "the hero's light";
  EXPECT_TRUE(light.enabled());
  // The fade-in took frames 1 to now: decays at frames 2, 33, 64 ...
  const int64_t now = Time::frameCount;
  const int steps = 1 + static_cast<int>((now - 2) / 31);
  EXPECT_FLOAT_EQ(meter.currentLight, std::max(5 - 0.25f * steps, 3.0f));
  EXPECT_FLOAT_EQ(light.pointLightOuterRadius, meter.currentLight);
  meter.currentLight = 4;
  RunTo(2 + 31 * ((now - 2) / 31 + 1) - 1);
  EXPECT_FLOAT_EQ(meter.currentLight, 4) << "not yet";
  Step(1);
  EXPECT_FLOAT_EQ(meter.currentLight, 3.75f);
  StepSeconds(5);
  EXPECT_FLOAT_EQ(meter.currentLight, 3) << "the floor";
  meter.AddLightCurrent(10);
  EXPECT_FLOAT_EQ(meter.currentLight, 6);
  meter.AddLightCurrent(-10);
  EXPECT_FLOAT_EQ(meter.currentLight, 3);
}

// Two points: 0, 1, 0, 1; three: 0, 1, 2, 1, 0, 1; one: it stays there.
TEST_F(SceneObjectTest, FirefliesPingPongAlongTheirPoints) {
  struct Case {
    int points;
    std::vector<int> order;
  } cases[] = {{2, {0, 1, 0, 1, 0}}, {3, {0, 1, 2, 1, 0, 1, 2}}, {1, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    std::string points, ids;
    for (int i = 0; i < c.points; ++i) {
      points += R"(,{"id":)" + std::to_string(50 + i) + R"(,"name":"P","position":[)" + std::to_string(10 + 2 * i) + ",5,0]}";
      ids += (i ? "," : "") + std::to_string(50 + i);
    }
    StartWorld(points + R"(,{"id":40,"name":"Fly","position":[10,5,0],"components":[
      {"type":"FireFlyPatrol","speed":30,"points":[)" + ids + "]}]}");
    FireFlyPatrol& fly = *FindObjectOfType<FireFlyPatrol>();
    // The fade-in let it fly already: from its first point again.
    fly.currentPoint = 0;
    fly.movingForward = true;
    fly.isWaiting = false;
    fly.transform()->SetPosition({10, 5, 0});
    std::vector<int> seen = {fly.currentPoint};
    float lastX = fly.transform()->position().x;
    for (int i = 0; i < 600 && seen.size() < c.order.size(); ++i) {
      Step(1);
      const float x = fly.transform()->position().x;
      if (x != lastX) {
        EXPECT_EQ(fly.transform()->localScale().x, x > lastX ? 1 : -1) << "faces its way";
      }
      lastX = x;
      if (fly.currentPoint != seen.back()) seen.push_back(fly.currentPoint);
    }
    EXPECT_EQ(seen, c.order);
    if (c.points == 1) {
      EXPECT_EQ(fly.transform()->position(), (Vector3{10, 5, 0}));
    }
  }
}

// Shown, it sets off along its scale and hides later; hidden sooner, that
// hide is dropped and the next showing has its own.
TEST_F(SceneObjectTest, TheStraightMoverHidesItselfOnlyAfterItsOwnTime) {
  StartWorld(R"(,{"id":40,"name":"Bird","active":false,"position":[0,10,0],"scale":[-1,1,1],"components":[
    {"type":"Rigidbody2D","bodyType":1},{"type":"GameObjectMove","speed":3,"timeDisable":1}]})");
  GameObject& bird = *FindObjectOfType<GameObjectMove>(true)->gameObject();
  bird.SetActive(true);
  EXPECT_EQ(bird.GetComponent<Rigidbody2D>()->velocity(), (Vector2{-3, 0}));
  StepSeconds(0.5f);
  bird.SetActive(false);
  bird.SetActive(true);
  StepSeconds(0.7f);
  EXPECT_TRUE(bird.activeSelf()) << "the first showing's hide was dropped";
  StepSeconds(0.4f);
  EXPECT_FALSE(bird.activeSelf());
}

// Shown, it shows its companions and falls; at its landing height it stops
// with its sound, its checks end, and it hides later. Shown below that
// height it lands at once.
TEST_F(SceneObjectTest, TheFallingMoverLandsOnceAndHidesItself) {
  for (float startY : {8.0f, 3.0f}) {
    SCOPED_TRACE(startY);
    StartWorld(R"(,{"id":41,"name":"Dust","active":false},
      {"id":40,"name":"Rock","active":false,"position":[5,)" + std::to_string(startY) + R"(,0],"components":[
      {"type":"Rigidbody2D","bodyType":1},
      {"type":"GameObjectMoveTarget","body":40,"speed":6,"pos_Y":4,"timeLoop":0.1,"timeDisable":0.5,
       "typeResourcesAudio":65,"m_Targets":[41]}]})");
    GameObjectMoveTarget& rock = *FindObjectOfType<GameObjectMoveTarget>(true);
    const int sounds = StartsOf("Destroy");
    rock.gameObject()->SetActive(true);
    EXPECT_NE(GameObject::Find("Dust"), nullptr);
    if (startY < 4) {
      EXPECT_EQ(rock.transform()->position().y, 4) << "landed at once";
    }
    StepSeconds(0.8f);
    EXPECT_EQ(rock.transform()->position(), (Vector3{5, 4, 0}));
    EXPECT_EQ(rock.body->velocity(), (Vector2{}));
    EXPECT_EQ(StartsOf("Destroy"), sounds + 1);
    rock.transform()->SetPosition({5, 2, 0});
    StepSeconds(0.2f);
    EXPECT_EQ(StartsOf("Destroy"), sounds + 1) << "the checks ended at the landing";
    StepSeconds(0.6f);
    EXPECT_FALSE(rock.gameObject()->activeSelf());
  }
}

// Hurt, it flashes and lets players and enemies pass each other; a hit
// while flashing counts for nothing; it dies once; a flash cut short puts
// the collisions, the colour and the vulnerability back.
TEST_F(SceneObjectTest, HealthFlashesDiesOnceAndACutFlashRestoresEverything) {
  EXPECT_EQ(Layers::NameToLayer("Player"), Health::kPlayerLayer);
  EXPECT_EQ(Layers::NameToLayer("Enemy"), Health::kEnemyLayer);
  StartWorld(R"(,{"id":40,"name":"Crate","position":[10,10,0],"components":[
    {"type":"SpriteRenderer"},{"type":"BoxCollider2D"},
    {"type":"Health","startingHealth":30,"iFramesDuration":1,"numberOfFlashes":2,"components":[{"object":40,"index":0}]}]})");
  Health& health = *FindObjectOfType<Health>();
  ASSERT_FLOAT_EQ(health.currentHealth(), 30);
  health.TakeDamage(10);
  EXPECT_FLOAT_EQ(health.currentHealth(), 20);
  EXPECT_TRUE(health.invulnerable);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(10, 11));
  EXPECT_EQ(health.spriteRend->color, (Color{1, 0, 0, 0.5f}));
  health.TakeDamage(10);
  EXPECT_FLOAT_EQ(health.currentHealth(), 20) << "no hit while flashing";
  StepSeconds(1.1f);
  EXPECT_FALSE(health.invulnerable);
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(10, 11));
  EXPECT_EQ(health.spriteRend->color, Color::white());

  health.TakeDamage(5);
  StepSeconds(0.3f);
  health.gameObject()->SetActive(false);  // hidden mid-flash
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(10, 11)) << "the run's collision matrix is whole again";
  EXPECT_FALSE(health.invulnerable);
  EXPECT_EQ(health.spriteRend->color, Color::white());
  health.gameObject()->SetActive(true);

  health.AddHealth(100);
  EXPECT_FLOAT_EQ(health.currentHealth(), 30) << "capped";
  health.TakeDamage(50);
  EXPECT_TRUE(health.dead);
  EXPECT_FLOAT_EQ(health.currentHealth(), 0);
  EXPECT_FALSE(health.spriteRend->enabled()) << "its listed behaviour is disabled";
  health.TakeDamage(1);
  EXPECT_FLOAT_EQ(health.currentHealth(), 0);
}

}  // namespace
}  // namespace game::test
