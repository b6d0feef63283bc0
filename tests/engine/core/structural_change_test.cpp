// Destruction, re-parenting, scene moves and scene changes asked for from
// inside callbacks: every step runs once, nothing is left dangling.
#include "engine/data/Assets.h"
#include "engine/runtime/Application.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

using V = std::vector<std::string>;

// Its leaving step destroys the recorder beside it.
class DestroysSibling : public Behaviour {
 public:
  void OnDestroy() override {
    if (auto* r = GetComponent<Recorder>()) Destroy(r);
  }
};

// Asks for another scene from its creation and destruction steps.
class LoadsNext : public Behaviour {
 public:
  std::string next;
  void Fields(FieldSet& f) override { f("next", next); }
  void Awake() override { SceneManager::LoadScene(next); }
  void OnDestroy() override { SceneManager::LoadScene(next); }
};

// Drops a new object when it goes.
class DropsOnDestroy : public Behaviour {
 public:
  void OnDestroy() override { GameObject::Create("Drop")->AddComponent<Recorder>(); }
};

// Keeps itself across loads from its first FixedUpdate or Update.
class KeepsItself : public Behaviour {
 public:
  bool inFixed = false;
  int updates = 0;
  int fixedUpdates = 0;
  void FixedUpdate() override {
    if (++fixedUpdates == 1 && inFixed) DontDestroyOnLoad(gameObject());
  }
  void Update() override {
    if (++updates == 1 && !inFixed) DontDestroyOnLoad(gameObject());
  }
};

// Takes `kid` under itself in its leaving step.
class Adopts : public Behaviour {
 public:
  Ref<GameObject> kid;
  void OnDestroy() override {
    if (kid) kid->transform()->SetParent(transform());
    if (kid) GameObject::Create("Late", transform());
  }
};

class StructuralChange : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterTestTypes();
    TypeRegistry::Instance().Register<DestroysSibling>("DestroysSibling");
    TypeRegistry::Instance().Register<LoadsNext>("LoadsNext");
    TypeRegistry::Instance().Register<DropsOnDestroy>("DropsOnDestroy");
    Application::SetContentDirectory(FixturePath("engine"));
    Events().clear();
  }
  // The object of that name in the active scene, active or not.
  static GameObject* Named(const std::string& name) {
    for (auto& go : SceneManager::GetActiveScene()->objects())
      if (go->name == name && go->IsAlive()) return go.get();
    return nullptr;
  }
};

TEST_F(StructuralChange, ALeavingStepThatDestroysASiblingRunsItsDestroyStepOnce) {
  LoadSceneJson(R"({"objects": [{"name": "A", "components": [{"type": "DestroysSibling"}, {"type": "Recorder"}]}]})");
  Step();
  Destroy(GameObject::Find("A"));
  Events().clear();
  Step();
  EXPECT_EQ(Events(), (V{"A:Update", "A:OnDisable", "A:OnDestroy"}));
  EXPECT_EQ(Named("A"), nullptr);
}

TEST_F(StructuralChange, ASceneChangeAskedForDuringASceneChangeWaitsForTheFrameEnd) {
  // Awake asks for "Second" while this scene is still being switched in.
  ASSERT_NE(LoadSceneJson(R"({"objects": [
      {"name": "A", "components": [{"type": "LoadsNext", "next": "Second"}, {"type": "Recorder"}]},
      {"name": "B", "components": [{"type": "Recorder"}]}]})"),
            nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Test");
  EXPECT_EQ(Events(), (V{"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable"}));
  Events().clear();
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
  EXPECT_EQ(Only("OnDestroy"), (V{"A:OnDestroy", "B:OnDestroy"}));
  EXPECT_EQ(Only("Awake"), (V{"S:Awake"}));
  // A's OnDestroy asked for "Second" again while leaving: that load comes a frame later.
  Events().clear();
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
  EXPECT_EQ(Events(), (V{"S:Start", "S:Update", "S:OnDisable", "S:OnDestroy", "S:Awake", "S:OnEnable"}));
}

TEST_F(StructuralChange, InstantiatingAnObjectWaitingForDestructionCopiesItWhole) {
  LoadSceneJson(R"({"objects": [{"name": "A", "children": [{"name": "B", "children": [{"name": "C"}]},
                                                         {"name": "Gone"}]}]})");
  GameObject* a = GameObject::Find("A");
  Destroy(GameObject::Find("Gone"));  // destroyed by itself: not copied
  Destroy(a);
  GameObject* copy = Instantiate(a);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->transform()->childCount(), 1);
  EXPECT_NE(copy->transform()->Find("B/C"), nullptr);
  Step();
  EXPECT_TRUE(copy->IsAlive());
  EXPECT_NE(copy->transform()->Find("B/C"), nullptr);
}

TEST_F(StructuralChange, InstantiatingUnderAPartOfItsOwnTreeCopiesTheTreeAsItWas) {
  LoadSceneJson(R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}], "children": [{"name": "B"}]}]})");
  GameObject* a = GameObject::Find("A");
  GameObject* b = GameObject::Find("B");
  GameObject* underA = Instantiate(a, a->transform());
  GameObject* underB = Instantiate(a, b->transform());
  ASSERT_NE(underA, nullptr);
  ASSERT_NE(underB, nullptr);
  EXPECT_EQ(underA->transform()->parent(), a->transform());
  EXPECT_EQ(underB->transform()->parent(), b->transform());
  ASSERT_EQ(underA->transform()->childCount(), 1);
  EXPECT_EQ(underA->transform()->GetChild(0)->childCount(), 0);
  // The second copy takes A as it then was: B and the first copy.
  ASSERT_EQ(underB->transform()->childCount(), 2);
  EXPECT_EQ(underB->transform()->GetChild(0)->childCount(), 0);
  EXPECT_EQ(underB->transform()->GetChild(1)->childCount(), 1);
  EXPECT_EQ(Only("Awake").size(), 4u);  // A, and one per copy of A (the second copy holds two)
}

TEST_F(StructuralChange, ATemplateCannotBeDestroyedOrKeptAcrossLoads) {
  LoadSceneJson(R"({"objects": []})");
  GameObject* coin = Assets::Load<GameObject>("Coin");
  ASSERT_NE(coin, nullptr);
  LogCapture cap;
  Destroy(coin);
  Destroy(coin->GetComponent<Recorder>());
  DontDestroyOnLoad(coin);
  Step();
  EXPECT_EQ(cap.Count(LogLevel::Error), 3);
  EXPECT_EQ(coin->scene()->kind(), Scene::Kind::Template);
  GameObject* copy = Instantiate(coin);
  EXPECT_NE(copy->GetComponent<Recorder>(), nullptr);
  EXPECT_NE(copy->transform()->Find("Glow"), nullptr);
}

TEST_F(StructuralChange, AChildTakenOutOfATreeWaitingForDestructionLivesOn) {
  LoadSceneJson(R"({"objects": [{"name": "P", "children": [
      {"name": "C", "components": [{"type": "Recorder"}], "children": [{"name": "D", "components": [{"type": "Recorder"}]}]},
      {"name": "E", "components": [{"type": "Recorder"}]}]}]})");
  Step();
  Ref<GameObject> c = GameObject::Find("C");
  Ref<GameObject> d = GameObject::Find("D");
  Ref<GameObject> e = GameObject::Find("E");
  Destroy(GameObject::Find("P"));
  Destroy(e.get());  // asked for by itself too: it goes wherever it is put
  Events().clear();
  c->transform()->SetParent(nullptr);
  e->transform()->SetParent(nullptr);
  EXPECT_TRUE(c->activeInHierarchy());
  EXPECT_EQ(GameObject::Find("D"), d.get());
  Step();
  EXPECT_TRUE(c);
  EXPECT_TRUE(d);
  EXPECT_FALSE(e);
  // E stops at once, as any object waiting for destruction does when its activity is refreshed.
  EXPECT_EQ(Events(), (V{"E:OnDisable", "C:Update", "D:Update", "E:OnDestroy"}));
}

TEST_F(StructuralChange, AnObjectDestroyedAndKeptInTheSameFrameIsStillDestroyedOnce) {
  LoadSceneJson(R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]},
                                {"name": "B", "components": [{"type": "Recorder"}, {"type": "Recorder", "label": "b2"}]}]})");
  SceneManager::Persistent();
  Step();
  Ref<GameObject> a = GameObject::Find("A");
  GameObject* b = GameObject::Find("B");
  Destroy(a.get());
  DontDestroyOnLoad(a.get());
  Destroy(b->GetComponents<Recorder>()[1]);
  DontDestroyOnLoad(b);
  Events().clear();
  Step(2);
  EXPECT_FALSE(a);
  EXPECT_EQ(b->GetComponents<Recorder>().size(), 1u);
  EXPECT_EQ(Events(), (V{"A:Update", "B:Update", "b2:Update", "b2:OnDisable", "b2:OnDestroy", "A:OnDisable",
                         "A:OnDestroy", "B:Update"}));
  Events().clear();
  SceneManager::UnloadAll();
  EXPECT_EQ(Events(), (V{"B:OnDisable", "B:OnDestroy"}));
}

TEST_F(StructuralChange, ObjectsMadeWhileASceneUnloadsNeverWake) {
  LoadSceneJson(R"({"objects": [{"name": "A", "components": [{"type": "DropsOnDestroy"}]}]})");
  Step();
  Destroy(GameObject::Find("A"));  // during a frame the drop is an ordinary new object
  Step();
  EXPECT_EQ(Events(), (V{"Drop:Awake", "Drop:OnEnable"}));
  Destroy(GameObject::Find("Drop"));
  GameObject::Create("B")->AddComponent<DropsOnDestroy>();
  Events().clear();
  LoadSceneJson(R"({"objects": []})", "Next");
  EXPECT_EQ(Events(), (V{"Drop:OnDisable", "Drop:OnDestroy"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->objects().size(), 0u);
}

TEST_F(StructuralChange, MovingToASceneDispatchedLaterInTheFrameNeverCallsTwice) {
  LoadSceneJson(R"({"objects": []})");
  SceneManager::Persistent();  // dispatched after the active scene
  auto* inUpdate = GameObject::Create("U")->AddComponent<KeepsItself>();
  auto* inFixed = GameObject::Create("F")->AddComponent<KeepsItself>();
  inFixed->inFixed = true;
  Step(1, 0.04f);  // two fixed steps
  for (auto* k : {inUpdate, inFixed}) {
    EXPECT_EQ(k->gameObject()->scene(), &SceneManager::Persistent());
    EXPECT_EQ(k->fixedUpdates, 2);
    EXPECT_EQ(k->updates, 1);
  }
  Step(3, 0.02f);
  for (auto* k : {inUpdate, inFixed}) {
    EXPECT_EQ(k->fixedUpdates, 5);
    EXPECT_EQ(k->updates, 4);
  }
}

TEST_F(StructuralChange, ReparentingAndCreatingUnderAnObjectThatIsLeavingAreRefused) {
  LoadSceneJson(R"({"objects": [{"name": "P"}, {"name": "K", "components": [{"type": "Recorder"}]}]})");
  GameObject::Find("P")->AddComponent<Adopts>()->kid = GameObject::Find("K");
  Step();
  Destroy(GameObject::Find("P"));
  LogCapture cap;
  Step();
  EXPECT_TRUE(cap.Contains("is being destroyed"));
  GameObject* k = GameObject::Find("K");
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->transform()->parent(), nullptr);
  GameObject* late = GameObject::Find("Late");
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->transform()->parent(), nullptr);
  Step();
  EXPECT_EQ(k->transform()->position(), Vector3(0, 0, 0));
}

}  // namespace
}  // namespace engine::test
