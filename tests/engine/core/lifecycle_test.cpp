// The order of creation, enable, start, update, disable and destruction steps.
#include "engine/runtime/Application.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

using V = std::vector<std::string>;

class Lifecycle : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterTestTypes();
    Events().clear();
  }
  // A: the root with child B; B points at D, which is built after it; C starts
  // inactive; D's recorder starts disabled.
  Scene* LoadFixture() {
    return LoadSceneJson(R"({"objects": [
      {"id": 1, "name": "A", "components": [{"type": "Recorder"}],
       "children": [{"id": 2, "name": "B", "components": [{"type": "Recorder", "other": 4}]}]},
      {"id": 3, "name": "C", "active": false, "components": [{"type": "Recorder"}]},
      {"id": 4, "name": "D", "components": [{"type": "Recorder", "enabled": false}]}
    ]})");
  }
};

TEST_F(Lifecycle, LoadRunsCreationStepsInAuthoredOrderOnceEverythingIsSet) {
  ASSERT_NE(LoadFixture(), nullptr);
  // B's reference to D is in place in its Awake although D is built later;
  // D is created but not enabled; C is not created at all.
  EXPECT_EQ(Events(), (V{"A:Awake", "A:OnEnable", "B:Awake+ref", "B:OnEnable", "D:Awake"}));
  Events().clear();
  Step(2);
  EXPECT_EQ(Events(), (V{"A:Start", "B:Start", "A:Update", "B:Update", "A:Update", "B:Update"}));
}

TEST_F(Lifecycle, EnableAndDisableOnlyOnRealTransitionsIncludingThroughParent) {
  LoadFixture();
  Step();
  Events().clear();
  GameObject* a = GameObject::Find("A");
  GameObject* b = GameObject::Find("B");
  b->SetActive(false);
  a->SetActive(false);  // B is already off: no second OnDisable
  b->SetActive(true);   // still off through A
  a->SetActive(true);   // both come back, no new Awake
  a->SetActive(true);   // no transition
  EXPECT_EQ(Events(), (V{"B:OnDisable", "A:OnDisable", "A:OnEnable", "B:OnEnable"}));
  EXPECT_FALSE(a->GetComponent<Recorder>() == nullptr);
}

TEST_F(Lifecycle, InactiveObjectIsCreatedOnFirstActivationAndDisabledBehaviourOnEnable) {
  LoadFixture();
  Step();
  Events().clear();
  GameObject* c = nullptr;
  for (auto& go : SceneManager::GetActiveScene()->objects())
    if (go->name == "C") c = go.get();
  ASSERT_NE(c, nullptr);
  c->SetActive(true);
  FindObjectsOfType<Recorder>();  // searching must not disturb anything
  auto* d = GameObject::Find("D")->GetComponent<Recorder>();
  d->SetEnabled(true);
  Step();
  // Start waits for the first frame after becoming enabled; per-frame calls
  // go in the order the creation steps ran (D woke at load, C only now).
  EXPECT_EQ(Events(), (V{"C:Awake", "C:OnEnable", "D:OnEnable", "D:Start", "C:Start", "A:Update", "B:Update",
                         "D:Update", "C:Update"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  LoadFixture();
  Step();
  GameObject* a = GameObject::Find("A");
  Ref<GameObject> ra = a;
  Ref<Recorder> rb = GameObject::Find("B")->GetComponent<Recorder>();
  Events().clear();
  Destroy(a);
  EXPECT_TRUE(ra);  // still there until the frame ends
  Step();
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);  // the child goes with it
  // Every leaving step of the tree runs before any destruction step.
  EXPECT_EQ(Only("OnDisable"), (V{"A:OnDisable", "B:OnDisable"}));
  EXPECT_EQ(Only("OnDestroy"), (V{"A:OnDestroy", "B:OnDestroy"}));
  auto it = std::find(Events().begin(), Events().end(), "B:OnDisable");
  EXPECT_LT(it - Events().begin(), std::find(Events().begin(), Events().end(), "A:OnDestroy") - Events().begin());
  EXPECT_EQ(GameObject::Find("A"), nullptr);
}

TEST_F(Lifecycle, DelayedDestroyUsesGameTimeAndTheFirstRequestDecides) {
  LoadFixture();
  Ref<GameObject> a = GameObject::Find("A");
  Destroy(a.get(), 0.5f);
  Destroy(a.get(), 0.1f);  // ignored: the first request decides
  StepSeconds(0.3f);
  EXPECT_TRUE(a);
  Time::timeScale = 0;  // game time stands still
  StepSeconds(1.0f);
  EXPECT_TRUE(a);
  Time::timeScale = 1;
  StepSeconds(0.25f);
  EXPECT_FALSE(a);
}

TEST_F(Lifecycle, InstantiateAndAddComponentRunCreationStepsAtOnce) {
  LoadFixture();
  Step();
  Events().clear();
  GameObject* a = GameObject::Find("A");
  GameObject* copy = Instantiate(a, {5, 0, 0}, Quaternion::identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Events(), (V{"A:Awake", "A:OnEnable", "B:Awake+ref", "B:OnEnable"}));
  EXPECT_EQ(copy->transform()->position(), Vector3(5, 0, 0));
  // The copy's child points at the same D (outside the copied tree).
  auto* copyB = copy->transform()->GetChild(0)->gameObject()->GetComponent<Recorder>();
  EXPECT_EQ(copyB->other.get(), GameObject::Find("D"));
  Events().clear();
  auto* added = GameObject::Find("D")->AddComponent<Recorder>();
  added->label = "late";
  EXPECT_EQ(Events(), (V{"D:Awake", "D:OnEnable"}));
}

TEST_F(Lifecycle, SceneChangeLeavesTheOldSceneCompletelyBeforeTheNewOneStarts) {
  LoadFixture();
  Step();
  GameObject* keeper = GameObject::Create("Keeper");
  keeper->AddComponent<Recorder>();
  DontDestroyOnLoad(keeper);
  Events().clear();
  ASSERT_NE(LoadSceneJson(R"({"objects": [{"name": "N", "components": [{"type": "Recorder"}]}]})", "Next"), nullptr);
  // C never woke, so it never leaves; Keeper lives on.
  EXPECT_EQ(Events(), (V{"A:OnDisable", "B:OnDisable", "A:OnDestroy", "B:OnDestroy", "D:OnDestroy", "N:Awake",
                         "N:OnEnable"}));
  Events().clear();
  Step();
  EXPECT_EQ(Events(), (V{"N:Start", "Keeper:Start", "N:Update", "Keeper:Update"}));
}

// Looks round in its creation step, as a manager finding its parts does.
class Looker : public Behaviour {
 public:
  void Awake() override {
    auto& e = Events();
    e.push_back(std::string("Looker:Find ") + (GameObject::Find("Later") ? "yes" : "none"));
    e.push_back(std::string("Looker:FindWithTag ") + (GameObject::FindWithTag("Finish") ? "yes" : "none"));
    e.push_back(std::string("Looker:FindObjectOfType ") + (FindObjectOfType<Recorder>() ? "yes" : "none"));
    auto* kid = GetComponentInChildren<Recorder>();
    e.push_back(std::string("Looker:GetComponentInChildren ") + (kid ? "yes" : "none"));
    RoutineHandle h = kid ? kid->StartRoutine(Idle()) : RoutineHandle{};
    e.push_back(std::string("Looker:StartRoutine ") + (h ? "yes" : "none"));
  }
  void OnEnable() override { Events().push_back("Looker:OnEnable"); }

 private:
  static Routine Idle() { co_await NextFrame(); }
};

class ComingUp : public Lifecycle {
 protected:
  void SetUp() override {
    Lifecycle::SetUp();
    TypeRegistry::Instance().Register<Looker>("Looker");
  }
};

// Whatever will be active counts as active from the first creation step, and
// the steps still run object by object in authored order, depth first.
TEST_F(ComingUp, EveryObjectThatWillBeActiveIsFoundFromTheFirstCreationStep) {
  LogCapture cap;
  ASSERT_NE(LoadSceneJson(R"({"objects": [
    {"name": "Early", "components": [{"type": "Looker"}],
     "children": [{"name": "Kid", "components": [{"type": "Recorder"}]},
                  {"name": "Off", "active": false, "components": [{"type": "Recorder"}]}]},
    {"name": "Later", "tag": "Finish", "components": [{"type": "Recorder"}]}
  ]})"),
            nullptr);
  const V found = {"Looker:Find yes", "Looker:FindWithTag yes", "Looker:FindObjectOfType yes",
                   "Looker:GetComponentInChildren yes", "Looker:StartRoutine yes"};
  V atLoad = found;
  atLoad.insert(atLoad.end(), {"Looker:OnEnable", "Kid:Awake", "Kid:OnEnable", "Later:Awake", "Later:OnEnable"});
  EXPECT_EQ(Events(), atLoad);
  Step();
  Events().clear();
  // A copy: its creation steps see its own children.
  GameObject* copy = Instantiate(GameObject::Find("Early"), {2, 0, 0}, Quaternion::identity());
  ASSERT_NE(copy, nullptr);
  V atCopy = found;
  atCopy.insert(atCopy.end(), {"Looker:OnEnable", "Kid:Awake", "Kid:OnEnable"});
  EXPECT_EQ(Events(), atCopy);
  EXPECT_FALSE(cap.Contains("couldn't be started"));
  // An inactive child stays inactive and asleep (it is in no list above).
  EXPECT_FALSE(copy->transform()->Find("Off")->gameObject()->activeInHierarchy());
}

// In its creation step turns one later object off, asks for another's
// destruction and adds a component to a third.
class Meddles : public Behaviour {
 public:
  Ref<GameObject> off, doomed, grow;
  void Fields(FieldSet& f) override {
    f("off", off);
    f("doomed", doomed);
    f("grow", grow);
  }
  void Awake() override {
    off->SetActive(false);
    Destroy(doomed.get());
    grow->AddComponent<Recorder>()->label = "added";
  }
};

TEST_F(ComingUp, WhatAnEarlierCreationStepTurnsOffOrDestroysNeverWakes) {
  TypeRegistry::Instance().Register<Meddles>("Meddles");
  ASSERT_NE(LoadSceneJson(R"({"objects": [
    {"name": "M", "components": [{"type": "Meddles", "off": 1, "doomed": 2, "grow": 3}]},
    {"id": 1, "name": "Off", "components": [{"type": "Recorder"}], "children": [{"name": "Under", "components": [{"type": "Recorder"}]}]},
    {"id": 2, "name": "Doomed", "components": [{"type": "Recorder"}]},
    {"id": 3, "name": "Grows", "components": [{"type": "Recorder"}]}
  ]})"),
            nullptr);
  // The added component wakes in its object's turn, after the authored one.
  EXPECT_EQ(Events(), (V{"Grows:Awake", "Grows:OnEnable", "added:Awake", "added:OnEnable"}));
  EXPECT_EQ(GameObject::Find("Off"), nullptr);
  EXPECT_EQ(GameObject::Find("Under"), nullptr);
}

// Changes the scene from inside Update: spawns, destroys and activates.
class Meddler : public Behaviour {
 public:
  void Update() override {
    Events().push_back("Meddler:Update");
    if (Time::frameCount != 2) return;
    Destroy(GameObject::Find("A"));
    GameObject* n = GameObject::Create("Spawned");
    n->AddComponent<Recorder>();
    GameObject::Find("D")->GetComponent<Recorder>()->SetEnabled(true);
  }
};

class PauseListener : public Behaviour {
 public:
  std::vector<bool> heard;
  void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

// A minimised window and then a stop signal both say "paused": behaviours
// hear each change once.
TEST_F(Lifecycle, ThePauseNotificationIsSentOnChangesOnly) {
  ASSERT_NE(LoadSceneJson(R"({"objects": [{"name": "L"}]})"), nullptr);
  auto* listener = GameObject::Find("L")->AddComponent<PauseListener>();
  for (bool paused : {false, true, true, false, false, true}) Engine::Get().SendApplicationPause(paused);
  EXPECT_EQ(listener->heard, (std::vector<bool>{true, false, true}));
}

TEST_F(Lifecycle, StructuralChangesDuringUpdateNeverSkipOrDoubleCall) {
  LoadFixture();
  GameObject::Create("M")->AddComponent<Meddler>();
  Step();
  Events().clear();
  Step();  // frame 2: the meddler acts after A and B updated
  EXPECT_EQ(Only("Update"), (V{"A:Update", "B:Update", "Meddler:Update"}));
  Events().clear();
  Step();  // frame 3: A and B are gone, the new ones start
  EXPECT_EQ(Only("Update"), (V{"D:Update", "Meddler:Update", "Spawned:Update"}));
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// Fails in the step it is told to fail in.
class Faulty : public Behaviour {
 public:
  std::string failIn;
  void Fields(FieldSet& f) override { f("failIn", failIn); }
  void Awake() override { Fail("Awake"); }
  void Start() override { Fail("Start"); }
  void Update() override { Fail("Update"); }
  void Fail(const std::string& step) {
    if (step == failIn) throw std::runtime_error("broken " + step);
  }
};

class Faults : public Lifecycle {
 protected:
  void SetUp() override {
    Lifecycle::SetUp();
    TypeRegistry::Instance().Register<Faulty>("Faulty");
  }
};

TEST_F(Faults, AFailingCallbackIsLoggedAndTheFrameGoesOn) {
  LogCapture cap;
  ASSERT_NE(LoadSceneJson(R"({"objects": [
      {"name": "W", "components": [{"type": "Faulty", "failIn": "Awake"}, {"type": "Recorder"}]},
      {"name": "U", "components": [{"type": "Faulty", "failIn": "Update"}]},
      {"name": "A", "components": [{"type": "Recorder"}]}]})"),
            nullptr);
  Step(2);
  EXPECT_TRUE(cap.Contains("Awake of Faulty on 'W' failed: broken Awake"));
  EXPECT_EQ(cap.Count("Update of Faulty on 'U' failed: broken Update"), 2);
  // Everything after the failing component kept its steps, in both frames.
  EXPECT_EQ(Only("Update"), (V{"W:Update", "A:Update", "W:Update", "A:Update"}));
}

// Asks for a scene change while the application quits.
class QuitLoader : public Behaviour {
 public:
  void OnApplicationQuit() override { SceneManager::LoadScene("Second"); }
};

TEST_F(Faults, ASceneLoadAskedForWhileQuittingWaitsForAFrame) {
  Application::SetContentDirectory(FixturePath("engine"));
  ASSERT_NE(LoadSceneJson(R"({"objects": [{"name": "Q", "components": [{"type": "Recorder"}]}]})"), nullptr);
  GameObject::Find("Q")->AddComponent<QuitLoader>();
  GameObject::Find("Q")->AddComponent<QuitLoader>();  // a second one walks the list after the first asked
  Engine::Get().SendApplicationQuit();
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Test");
  EXPECT_TRUE(SceneManager::HasPending());
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
}

TEST_F(Faults, AnAsynchronousLoadReplacedByAnotherEndsAsFailed) {
  Application::SetContentDirectory(FixturePath("engine"));
  LoadSceneJson(R"({"objects": []})");
  auto first = SceneManager::LoadSceneAsync("Placed");
  auto second = SceneManager::LoadSceneAsync("Second");
  EXPECT_TRUE(first->isDone);
  EXPECT_TRUE(first->failed);
  for (int i = 0; i < 5 && !second->isDone; ++i) Step();
  EXPECT_TRUE(second->isDone);
  EXPECT_FALSE(second->failed);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
}

}  // namespace
}  // namespace engine::test
