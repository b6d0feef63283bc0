// Pooled spawning: reuse of the first object not active in the hierarchy,
// growth when all are in use, clearing one pool, and bad indices.
#include "core/foundation/ObjectManager.h"

#include "engine/data/Assets.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Application.h"
#include "tests/support/EngineTest.h"

namespace game {
namespace {

// Makes ClearObjectsOld callable from the tests and gives access to one pool's record. The record
// lookup is bounds checked, so a wrong index in a test throws instead of reading past the end.
class TestPool : public ObjectManager<TestPool> {
 public:
  using ObjectManager<TestPool>::ClearObjectsOld;
  // Inside a spawner `Object` is the pool record.
  Object& Record(int i) { return objectsOld.at(static_cast<size_t>(i)); }
};

// Positions pass through the parent's transform in float arithmetic, so they are compared by
// distance and not bit for bit.
bool Near(Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 1e-4f; }

class ObjectManagerTest : public engine::test::EngineTest {
 protected:
  // The content directory and the type have to be in place before the scene loads, because its
  // JSON refers to the component and both templates by name. The spawner stands at x = 10, so a
  // world position and a local one cannot be mistaken for each other.
  void SetUp() override {
    EngineTest::SetUp();
    Application::SetContentDirectory(FixturePath("core"));
    TypeRegistry::Instance().Register<TestPool>("TestPool");
    // Two templates with their pools, and an inactive shelf to park objects on.
    ASSERT_NE(LoadSceneJson(R"({"objects": [
      {"id": 1, "name": "Pool", "position": [10, 0, 0],
       "components": [{"type": "TestPool", "objects": ["Bullet", "Spark"],
                       "objectsOld": [{"allGameObject": []}, {"allGameObject": []}]}]},
      {"id": 2, "name": "Shelf", "active": false}
    ]})"),
              nullptr);
    pool = TestPool::Instance();
    ASSERT_NE(pool, nullptr);
  }

  // The reference points into the pool record, so it must not be held across a resize of
  // objectsOld.
  std::vector<Ref<GameObject>>& Pool(int i) { return pool->Record(i).allGameObject; }
  GameObject* Spawn(int index, Vector3 p = {}, float degrees = 0, Vector3 s = Vector3::one()) {
    return pool->SpawnGameObject(index, p, Quaternion::Euler(0, 0, degrees), s);
  }

  TestPool* pool = nullptr;
};

// A negative index is a quiet "nothing to spawn", unlike an index past the end, which logs an
// error.
TEST_F(ObjectManagerTest, NegativeIndexReturnsNoneAndCreatesNothing) {
  LogCapture log;
  EXPECT_EQ(Spawn(-1), nullptr);
  EXPECT_TRUE(Pool(0).empty());
  EXPECT_TRUE(Pool(1).empty());
  EXPECT_EQ(pool->transform()->childCount(), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ObjectManagerTest, CreatesChildrenWhileInUseAndReusesADeactivatedOneWithTheNewPose) {
  GameObject* a = Spawn(0, {1, 2, 0}, 30, {2, 2, 1});
  GameObject* b = Spawn(0, {3, 4, 0});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  // The pool lists its objects in creation order, and the search for a free one follows that
  // order.
  EXPECT_EQ(Pool(0), (std::vector<Ref<GameObject>>{a, b}));
  EXPECT_TRUE(Pool(1).empty());
  EXPECT_EQ(a->name, "Bullet");
  EXPECT_EQ(a->tag, "Skill");
  EXPECT_EQ(a->transform()->parent(), pool->transform());
  // Had the position been taken as local, x would come out as 11.
  EXPECT_TRUE(Near(a->transform()->position(), {1, 2, 0}));  // world position, not local to the spawner
  EXPECT_NEAR(a->transform()->eulerAngles().z, 30, 1e-3);
  EXPECT_TRUE(Near(a->transform()->localScale(), {2, 2, 1}));
  EXPECT_TRUE(a->activeSelf());

  a->SetActive(false);
  // Every part of the pose differs from the first spawn, so a value left over from the earlier use
  // would show.
  GameObject* again = Spawn(0, {-5, 6, 0}, 90, {-1, 1, 1});
  EXPECT_EQ(again, a);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_TRUE(Near(a->transform()->position(), {-5, 6, 0}));
  EXPECT_NEAR(a->transform()->eulerAngles().z, 90, 1e-3);
  EXPECT_TRUE(Near(a->transform()->localScale(), {-1, 1, 1}));
  EXPECT_EQ(Pool(0).size(), 2u);
}

// The object's own flag is still on here. Only the inactive parent makes it free, so a pool that
// tested activeSelf would create a second object.
TEST_F(ObjectManagerTest, ObjectInactiveThroughItsParentIsFreeAndReused) {
  GameObject* a = Spawn(1);
  GameObject* shelf = nullptr;
  for (auto& go : SceneManager::GetActiveScene()->objects())
    if (go->name == "Shelf") shelf = go.get();
  ASSERT_NE(shelf, nullptr);
  a->transform()->SetParent(shelf->transform());
  ASSERT_TRUE(a->activeSelf());
  ASSERT_FALSE(a->activeInHierarchy());
  EXPECT_EQ(Spawn(1, {7, 0, 0}), a);
  EXPECT_EQ(Pool(1).size(), 1u);
  EXPECT_TRUE(Near(a->transform()->position(), {7, 0, 0}));
}

TEST_F(ObjectManagerTest, DestroyedPooledObjectIsSkipped) {
  GameObject* a = Spawn(0);
  a->SetActive(false);
  Destroy(a);
  GameObject* b = Spawn(0);  // a is free but about to go: not handed out
  EXPECT_NE(b, a);
  Step();
  // Destruction takes effect in the step, after which the reference reads as empty. Its entry
  // stays in the list, so the size is still 2 and later searches must pass over it.
  EXPECT_FALSE(Pool(0)[0]);
  EXPECT_EQ(Pool(0).size(), 2u);
  b->SetActive(false);
  EXPECT_EQ(Spawn(0), b);
}

TEST_F(ObjectManagerTest, ClearingOnePoolDestroysItsObjectsAndLeavesTheOthers) {
  // These are Refs and not plain pointers, because they are tested after the objects are gone.
  Ref<GameObject> a = Spawn(0);
  Ref<GameObject> b = Spawn(0);
  Ref<GameObject> spark = Spawn(1);
  // One object is free and one in use, which shows that clearing takes both.
  a->SetActive(false);
  pool->ClearObjectsOld(0);
  Step();
  EXPECT_TRUE(Pool(0).empty());
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(Pool(1), (std::vector<Ref<GameObject>>{spark}));
  EXPECT_TRUE(spark);
  EXPECT_EQ(pool->GetSkill(0), Assets::Load<GameObject>("Bullet"));

  GameObject* fresh = Spawn(0);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(Pool(0), (std::vector<Ref<GameObject>>{fresh}));
}

TEST_F(ObjectManagerTest, GetSkillReturnsTheTemplateItself) {
  GameObject* spawned = Spawn(1);
  GameObject* tmpl = pool->GetSkill(1);
  ASSERT_NE(tmpl, nullptr);
  EXPECT_EQ(tmpl, Assets::Load<GameObject>("Spark"));
  EXPECT_NE(tmpl, spawned);
  EXPECT_TRUE(tmpl->scene()->isTemplate());
}

// Indices past the templates or the pools: an error, and nothing changes.
struct BadIndex {
  const char* what;
  int templates;
  int pools;
  int index;
};

class ObjectManagerBadIndex : public ObjectManagerTest, public ::testing::WithParamInterface<BadIndex> {};

TEST_P(ObjectManagerBadIndex, IsAnErrorThatChangesNothing) {
  const BadIndex& c = GetParam();
  pool->objects.resize(static_cast<size_t>(c.templates));
  pool->objectsOld.resize(static_cast<size_t>(c.pools));
  // Index 0 is valid in all the cases. The object is then left free, so a bad index that fell back
  // to pool 0 would reactivate it and be noticed below.
  GameObject* first = Spawn(0);
  first->SetActive(false);

  LogCapture log;
  EXPECT_EQ(Spawn(c.index), nullptr);
  EXPECT_EQ(pool->GetSkill(c.index), nullptr);
  pool->ClearObjectsOld(c.index);
  Step();
  // One error from each of the three calls.
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_EQ(log.Count("out of range"), 3);
  EXPECT_EQ(pool->objects.size(), static_cast<size_t>(c.templates));
  EXPECT_EQ(pool->objectsOld.size(), static_cast<size_t>(c.pools));
  EXPECT_EQ(Pool(0), (std::vector<Ref<GameObject>>{first}));
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(pool->transform()->childCount(), 1);
}

// Both lists must cover the index for any of the calls to go through. With 2 templates and 1 pool,
// GetSkill(1) fails although that template exists; with 1 template and 2 pools, ClearObjectsOld(1)
// fails although that pool exists. The names become part of the test names, so they hold letters
// only.
INSTANTIATE_TEST_SUITE_P(Cases, ObjectManagerBadIndex,
                         ::testing::Values(BadIndex{"PastBoth", 2, 2, 2}, BadIndex{"FarPastBoth", 2, 2, 100},
                                           BadIndex{"PastThePools", 2, 1, 1},
                                           BadIndex{"PastTheTemplates", 1, 2, 1}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace game
