// Scene exits: the plain player walks into an exit of a small _Sample,
// arrives at Valley's start side facing right, walks into Valley's exit back
// and arrives at _Sample's end side facing left (the content of
// tests/fixtures/flow); an exit that leads nowhere is a load error.
#include <gtest/gtest.h>

#include "core/services/GameManager.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "tests/core/services/HubScene.h"
#include "tests/core/services/ServicesTest.h"

namespace game::test {
namespace {

using namespace engine;
using Scene = TypeResourcesScenes;

class SceneExitTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    TypeRegistry::Instance().Register<HubRecorder>("HubRecorder");
  }
  static GameObject& Player() { return *GameObject::Find("Player"); }
  static HubRecorder& Recorder() { return *Player().GetComponent<HubRecorder>(); }
  static Vector3 PlayerAt() { return Player().transform()->position(); }
  static float Facing() { return Player().transform()->localScale().x; }
  static bool SceneIs(const char* name) { return SceneManager::GetActiveScene()->name() == name; }
  static LoadSceneData::SceneInfor EntryOf(Scene scene) {
    for (const auto& e : DataManager::Instance()->loadSceneData.sceneInfor)
      if (e.typeResourcesScenes == scene) return e;
    ADD_FAILURE() << "no entry";
    return {};
  }
  // Steps until the recorder has seen `n` changes of control.
  void StepToControl(size_t n) {
    for (int i = 0; i < 600 && Recorder().controls.size() < n; ++i) Step(1);
    ASSERT_EQ(Recorder().controls.size(), n);
  }
  // Walks the player at `speed` into the scene's exit, then steps until `next` has loaded.
  int64_t WalkOut(float speed, const char* next) {
    Player().GetComponent<Rigidbody2D>()->SetVelocity({speed, 0});
    StepToControl(3);
    const int64_t left = Time::frameCount;
    for (int i = 0; i < 600 && !SceneIs(next); ++i) Step(1);
    EXPECT_TRUE(SceneIs(next));
    return Time::frameCount - left;
  }
};

TEST_F(SceneExitTest, AnExitLeadsToTheSideItNamesAndBack) {
  Application::SetContentDirectory(FixturePath("flow"));
  ASSERT_TRUE(SceneManager::LoadSceneNow("_Sample"));
  StepToControl(2);  // the fade-in is over
  EXPECT_FALSE(EntryOf(Scene::Valley).load) << "a crate in the exit is no player";

  // Into the exit to Valley's start side: the entry is marked, then 1.5 s and the fade before the load.
  const int64_t frames = WalkOut(3, "Valley");
  EXPECT_EQ(frames, 90 + 20 * 3);
  Step(1);  // Valley starts
  EXPECT_EQ(PlayerAt(), (Vector3{-7, -1.9f, 0}));
  EXPECT_EQ(Facing(), 1);
  EXPECT_FALSE(EntryOf(Scene::Valley).load) << "the entry is cleared on arrival";
  auto checkpoint = StoredRecord<game::PositionPlayer>(TypeResourcesKey::Key_PositionPlayer);
  EXPECT_EQ(checkpoint.typeResourcesScenes, Scene::_Sample);
  EXPECT_EQ(checkpoint.position, (Vector2{-4, -2.2f}));
  EXPECT_EQ(checkpoint.direction, 1);

  // Back through Valley's exit to _Sample's end side, facing left.
  StepToControl(2);
  WalkOut(-3, "_Sample");
  Step(1);
  EXPECT_EQ(PlayerAt(), (Vector3{51, -3, 0}));
  EXPECT_EQ(Facing(), -1);
  EXPECT_FALSE(EntryOf(Scene::_Sample).load);
  EXPECT_FALSE(EntryOf(Scene::_Sample).start);
  checkpoint = StoredRecord<game::PositionPlayer>(TypeResourcesKey::Key_PositionPlayer);
  EXPECT_EQ(checkpoint.typeResourcesScenes, Scene::_Sample) << "the checkpoint stays";
  EXPECT_EQ(checkpoint.position, (Vector2{-4, -2.2f}));
  StepToControl(2);
}

TEST_F(SceneExitTest, TheMarkComesBeforeTheFade) {
  Application::SetContentDirectory(FixturePath("flow"));
  ASSERT_TRUE(SceneManager::LoadSceneNow("_Sample"));
  StepToControl(2);
  Player().GetComponent<Rigidbody2D>()->SetVelocity({3, 0});
  StepToControl(3);
  const LoadSceneData::SceneInfor entry = EntryOf(Scene::Valley);
  EXPECT_TRUE(entry.load);
  EXPECT_TRUE(entry.start);
  EXPECT_FALSE(Recorder().controls.back().active);
  EXPECT_EQ(Player().GetComponent<Rigidbody2D>()->velocity(), (Vector2{0, 0})) << "the player stops in the exit";
}

struct BadExit {
  int target;
  const char* message;
};

const BadExit kBadExits[] = {
    {0, "Exit.LoadSceneGameObject.typeResourcesScenes: names no scene, so the exit leads nowhere"},
    {5, "Exit.LoadSceneGameObject.typeResourcesScenes: 'Lobby' is not a scene of build.json, so the exit leads nowhere"},
};

TEST_F(SceneExitTest, AnExitToNoSceneOfTheBuildIsALoadError) {
  // The lobby stands for a scene of the vocabulary that a build leaves out.
  std::vector<std::string> build = SceneManager::BuildScenes();
  std::erase(build, "Lobby");
  SceneManager::SetBuildScenes(build);
  for (const BadExit& b : kBadExits) {
    LogCapture log;
    const std::string scene = R"({"objects":[{"id":1,"name":"Exit","components":[
        {"type":"BoxCollider2D","isTrigger":true},{"type":"LoadSceneGameObject","typeResourcesScenes":)" +
                              std::to_string(b.target) + "}]}]}";
    EXPECT_EQ(LoadSceneJson(scene, "Level"), nullptr) << b.target;
    EXPECT_TRUE(log.Contains(b.message)) << b.target;
  }
  LogCapture log;
  EXPECT_NE(LoadSceneJson(R"({"objects":[{"id":1,"name":"Exit","components":[
      {"type":"LoadSceneGameObject","typeResourcesScenes":20}]}]})", "Level"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace game::test
