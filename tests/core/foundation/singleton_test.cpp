// Registration of single-instance managers: first live instance wins, a
// duplicate is reported and keeps running, a destroyed one counts as absent.
#include "core/foundation/Singleton.h"

#include <string>
#include <vector>

#include "engine/data/TypeRegistry.h"
#include "tests/support/EngineTest.h"

namespace game {
namespace {

// Records what a manager does after registration: whether its own creation code ran, and how many
// frames it was updated.
class TestManager : public Singleton<TestManager> {
 public:
  bool ownAwakeRan = false;
  int updates = 0;
  void Update() override { ++updates; }

 protected:
  // The base call performs the registration and returns normally even when it refuses, so a
  // derived class cannot tell from the call alone and has to compare itself with Instance().
  void Awake() override {
    Singleton<TestManager>::Awake();
    ownAwakeRan = true;  // runs whether or not the registration was refused
  }
};

// A second manager type, to show that registrations are per type.
class OtherManager : public Singleton<OtherManager> {};

// Searches the active scene and returns null if no object has the name or it carries no
// TestManager. With equal names the last object wins, so the scenes below use distinct ones.
TestManager* ManagerOn(const char* objectName) {
  GameObject* go = nullptr;
  for (auto& o : SceneManager::GetActiveScene()->objects())
    if (o->name == objectName) go = o.get();
  return go ? go->GetComponent<TestManager>() : nullptr;
}

// Keeps the order and the full text, so a test can check the exact messages and not just their
// number.
std::vector<std::string> ErrorLines(const LogCapture& log) {
  std::vector<std::string> out;
  for (const LogLine& line : log.Lines())
    if (line.level == LogLevel::Error) out.push_back(line.text);
  return out;
}

class SingletonTest : public engine::test::EngineTest {
 protected:
  // The scenes name these components in JSON, so both types must be registered before a load.
  void SetUp() override {
    EngineTest::SetUp();
    TypeRegistry::Instance().Register<TestManager>("TestManager");
    TypeRegistry::Instance().Register<OtherManager>("OtherManager");
  }
};

TEST_F(SingletonTest, FirstCreatedRegistersAndLaterOnesReportTheFirstObjectsName) {
  LogCapture log;
  ASSERT_NE(LoadSceneJson(R"({"objects": [
    {"id": 1, "name": "First", "components": [{"type": "TestManager"}, {"type": "OtherManager"}]},
    {"id": 2, "name": "Second", "components": [{"type": "TestManager"}]},
    {"id": 3, "name": "Third", "components": [{"type": "TestManager"}]}
  ]})"),
            nullptr);
  TestManager* first = ManagerOn("First");
  EXPECT_EQ(TestManager::Instance(), first);
  // OtherManager sits on the same object and registers without an error, as its registration is
  // separate.
  EXPECT_EQ(OtherManager::Instance(), first->gameObject()->GetComponent<OtherManager>());
  // Each duplicate is reported once, naming the first object of the type found.
  EXPECT_EQ(ErrorLines(log), (std::vector<std::string>{"Only 1 Script First Allow Exist",
                                                       "Only 1 Script First Allow Exist"}));

  // The refused ones finish their own creation step and keep running.
  TestManager* second = ManagerOn("Second");
  TestManager* third = ManagerOn("Third");
  EXPECT_TRUE(second->ownAwakeRan);
  EXPECT_TRUE(third->ownAwakeRan);
  Step(2);
  // Exactly one update per step, the same as for an accepted manager.
  EXPECT_EQ(second->updates, 2);
  EXPECT_EQ(third->updates, 2);
  EXPECT_EQ(TestManager::Instance(), first);
}

TEST_F(SingletonTest, DestroyedInstanceCountsAsAbsentAndANewOneRegisters) {
  LoadSceneJson(R"({"objects": [{"id": 1, "name": "Manager", "components": [{"type": "TestManager"}]}]})");
  ASSERT_NE(TestManager::Instance(), nullptr);
  // Destroy is deferred, so the step is needed before the instance counts as gone.
  Destroy(TestManager::Instance()->gameObject());
  Step();
  EXPECT_EQ(TestManager::Instance(), nullptr);

  LogCapture log;
  GameObject* later = GameObject::Create("Later");
  TestManager* added = later->AddComponent<TestManager>();
  // No step lies between adding the component and this check: registration happens inside
  // AddComponent.
  EXPECT_EQ(TestManager::Instance(), added);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SingletonTest, NewScenesManagerRegistersAfterASceneLoad) {
  LoadSceneJson(R"({"objects": [{"id": 1, "name": "Old", "components": [{"type": "TestManager"}]}]})", "SceneA");
  TestManager* old = TestManager::Instance();
  ASSERT_NE(old, nullptr);
  LogCapture log;
  // The old scene's manager must be out of the way before the new one is created, or the new one
  // would be refused and an error logged.
  LoadSceneJson(R"({"objects": [{"id": 1, "name": "New", "components": [{"type": "TestManager"}]}]})", "SceneB");
  TestManager* fresh = TestManager::Instance();
  ASSERT_NE(fresh, nullptr);
  // The name identifies the new manager. Comparing with the old pointer would prove little, as its
  // memory may have been reused.
  EXPECT_EQ(fresh->gameObject()->name, "New");
  EXPECT_EQ(fresh, ManagerOn("New"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SingletonTest, ManagerInactiveFromTheStartRegistersOnlyWhenFirstActivated) {
  LoadSceneJson(R"({"objects": [{"id": 1, "name": "Dormant", "active": false,
                                  "components": [{"type": "TestManager"}]}]})");
  // Loading alone does not register an inactive manager, and neither does a frame passing.
  EXPECT_EQ(TestManager::Instance(), nullptr);
  Step();
  EXPECT_EQ(TestManager::Instance(), nullptr);
  GameObject* dormant = SceneManager::GetActiveScene()->objects().front().get();
  // Activation runs the creation step at once, so the instance is there without another frame.
  dormant->SetActive(true);
  EXPECT_EQ(TestManager::Instance(), dormant->GetComponent<TestManager>());
}

TEST_F(SingletonTest, KeptInstanceStaysRegisteredAndTheNewScenesDuplicateIsRefused) {
  LoadSceneJson(R"({"objects": [{"id": 1, "name": "Kept", "components": [{"type": "TestManager"}]}]})", "SceneA");
  TestManager* kept = TestManager::Instance();
  // Without this the first manager would go with its scene and the second would register, as in
  // the test before last.
  DontDestroyOnLoad(kept->gameObject());
  LogCapture log;
  LoadSceneJson(R"({"objects": [{"id": 1, "name": "Fresh", "components": [{"type": "TestManager"}]}]})", "SceneB");
  EXPECT_EQ(TestManager::Instance(), kept);
  EXPECT_EQ(log.Count("Allow Exist"), 1);
  // Even when refused, the new scene's manager finishes its own creation code.
  EXPECT_TRUE(ManagerOn("Fresh")->ownAwakeRan);
}

}  // namespace
}  // namespace game
