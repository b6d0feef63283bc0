// Transforms, handles, component lookup, finding and messages.
#include <cmath>

#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

// These tests check the object model through live objects in an empty scene: each builds a small
// tree with GameObject::Create, adds components, then reads back placement, lookups, references or
// messages. Destroying and routine waits are carried out as frames go by, so those tests call
// Step() between the request and the check. Target can be reached through two interfaces that know
// nothing of components, and Door offers routines that a message starts by name. What Recorder
// components are told goes to the shared Events() list, which the fixture clears before each test.
struct IDamage {
  virtual ~IDamage() = default;
  virtual void Hit(int n) = 0;
};
struct IHeal {
  virtual ~IHeal() = default;
  virtual void Heal() = 0;
};
// Three bases sit in one object, so a lookup by interface has to yield a pointer adjusted to that
// base, not merely the component's own address.
class Target : public Behaviour, public IDamage, public IHeal {
 public:
  int hp = 10;
  void Hit(int n) override { hp -= n; }
  void Heal() override { hp = 10; }
};

// Opens over frames; named methods that return routines.
class Door : public Behaviour {
 public:
  // Shows how far a routine got: a lone "swing 3" means it is waiting or was ended, a following
  // "open" means it finished.
  std::vector<std::string> seen;
  void Methods(MethodSet& m) override {
    m("Open", &Door::Open);
    m("Swing", &Door::Swing);
  }
  // Not a coroutine itself, as it has no co_await: it hands on the routine that Swing makes, and
  // the caller has to run that one.
  Routine Open() { return Swing(2); }
  Routine Swing(int frames) {
    seen.push_back("swing " + std::to_string(frames));
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    seen.push_back("open");
  }
};

class ObjectModel : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterTestTypes();
    TypeRegistry::Instance().Register<Target>("Target");
    Events().clear();
    LoadSceneJson(R"({"objects": []})");
  }
};

// Allows 1e-4 per axis, because sines, cosines and divisions by scale leave rounding errors. A
// failure names the axis and a line in here, not the calling line.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(ObjectModel, WorldPlacementFollowsTheParentChain) {
  GameObject* p = GameObject::Create("P");
  p->transform()->SetPosition({10, 0, 0});
  p->transform()->SetLocalScale({-2, 2, 1});  // mirrored, doubled
  p->transform()->SetLocalEulerAngles({0, 0, 90});
  GameObject* c = GameObject::Create("C", p->transform());
  c->transform()->SetLocalPosition({1, 0, 0});
  // (1,0) scaled to (-2,0), turned 90 degrees to (0,-2), moved by (10,0).
  ExpectNear(c->transform()->position(), {10, -2, 0});
  // C's own scale was never set, so P's comes through unchanged, mirror sign included.
  ExpectNear(c->transform()->lossyScale(), {-2, 2, 1});
  c->transform()->SetPosition({10, 4, 0});  // (0,4) from P, turned back to (4,0), unscaled to (-2,0)
  ExpectNear(c->transform()->localPosition(), {-2, 0, 0});
  EXPECT_NEAR(c->transform()->eulerAngles().z, 90, 1e-3f);

  // Re-parenting keeps the local placement unless asked otherwise.
  c->transform()->SetParent(nullptr);
  // The local (-2, 0, 0) is kept as it is; with no parent it is also the world position, so C
  // jumps here from (10, 4, 0).
  ExpectNear(c->transform()->position(), {-2, 0, 0});
  // Passing true keeps the world placement, so the local one is worked out anew under P.
  c->transform()->SetParent(p->transform(), true);
  ExpectNear(c->transform()->position(), {-2, 0, 0});
  EXPECT_EQ(c->transform()->parent(), p->transform());
}

TEST_F(ObjectModel, RightIsTheTurnedXAxisWhateverTheScale) {
  GameObject* p = GameObject::Create("P");
  p->transform()->SetLocalScale({-2, 3, 1});  // mirrored and stretched: neither shows in right()
  p->transform()->SetLocalEulerAngles({0, 0, 30});
  GameObject* c = GameObject::Create("C", p->transform());
  // Negative on both axes looks the same as a half turn, yet right() must come from the angles
  // alone.
  c->transform()->SetLocalScale({-1, -1, 1});
  c->transform()->SetLocalEulerAngles({0, 0, 60});
  ExpectNear(GameObject::Create("Plain")->transform()->right(), {1, 0, 0});
  const float r = 30 * Mathf::Deg2Rad;
  ExpectNear(p->transform()->right(), {std::cos(r), std::sin(r), 0});
  ExpectNear(c->transform()->right(), {0, 1, 0});  // 30 + 60 degrees
}

TEST_F(ObjectModel, RefsTestFalseOnceTheObjectOrComponentIsDestroyed) {
  GameObject* go = GameObject::Create("X");
  auto* t = go->AddComponent<Target>();
  auto* r = go->AddComponent<Recorder>();
  Ref<Target> rt = t;
  // IDamage has no tie to Object, yet the reference must still notice when the component behind it
  // dies.
  Ref<IDamage> ri = static_cast<IDamage*>(t);
  Ref<Recorder> rr = r;
  Ref<GameObject> rg = go;
  // The count of deaths moves with each one, so a cache of plain pointers knows to look again.
  const std::uint64_t deaths = Object::Deaths();
  Step();
  EXPECT_EQ(Object::Deaths(), deaths) << "nothing died";
  // Only asks for destruction, which happens within the next step; the object and its Target stay
  // alive.
  Destroy(r);
  Step();
  EXPECT_FALSE(rr);
  EXPECT_TRUE(rt);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(Object::Deaths(), deaths + 1);
  Destroy(go);
  Step();
  EXPECT_FALSE(rg);
  EXPECT_FALSE(rt);
  EXPECT_FALSE(ri);
  EXPECT_TRUE(ri == nullptr);
  EXPECT_EQ(Object::Deaths(), deaths + 3) << "the object and its last component";
}

TEST_F(ObjectModel, ComponentsAreFoundByClassAndByInterface) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", root->transform());
  child->AddComponent<Target>();
  child->AddComponent<Recorder>();
  EXPECT_EQ(root->GetComponent<IDamage>(), nullptr);
  IDamage* d = root->GetComponentInChildren<IDamage>();
  ASSERT_NE(d, nullptr);
  // Hit through the interface, then read through the class: 10 - 3 = 7 shows that both lookups
  // reach the same Target.
  d->Hit(3);
  EXPECT_EQ(child->GetComponent<Target>()->hp, 7);
  EXPECT_NE(child->GetComponent<IHeal>(), nullptr);
  EXPECT_EQ(child->GetComponents<Behaviour>().size(), 2u);
  // The search upwards starts at the object itself, so Child finds its own Target although Root
  // has none.
  EXPECT_EQ(child->GetComponentInParent<Target>(), child->GetComponent<Target>());

  // From here the searches skip Child unless true is passed to include inactive objects.
  child->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<IDamage>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<IDamage>(true), nullptr);
  EXPECT_EQ(FindObjectOfType<Target>(), nullptr);
  EXPECT_NE(FindObjectOfType<Target>(true), nullptr);
  EXPECT_EQ(FindObjectsOfType<IHeal>(true).size(), 1u);
}

TEST_F(ObjectModel, FindByNameAndTagSeesOnlyActiveObjects) {
  GameObject* a = GameObject::Create("Hero");
  a->tag = "Player";
  GameObject* b = GameObject::Create("Foe");
  b->tag = "Enemy";
  GameObject* c = GameObject::Create("Foe2");
  c->tag = "Enemy";
  EXPECT_EQ(GameObject::Find("Hero"), a);
  EXPECT_EQ(GameObject::FindWithTag("Player"), a);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 2u);
  // The lookups below must miss it at once, without a frame in between.
  c->SetActive(false);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 1u);
  EXPECT_EQ(GameObject::Find("Foe2"), nullptr);
  EXPECT_TRUE(a->CompareTag("Player"));
}

TEST_F(ObjectModel, SendMessageReachesEveryComponentThatRegisteredTheMethod) {
  GameObject* go = GameObject::Create("M");
  auto* r1 = go->AddComponent<Recorder>();
  auto* r2 = go->AddComponent<Recorder>();
  // Registers no methods, and must not spoil a send that the recorders answer.
  go->AddComponent<Target>();
  r2->label = "second";
  Events().clear();
  EXPECT_TRUE(go->SendMessage("Ping"));
  EXPECT_TRUE(go->SendMessage("Add", 4));
  EXPECT_TRUE(go->SendMessage("Add", 2.9f));  // converted to the method's int
  EXPECT_FALSE(go->SendMessage("Nobody"));
  EXPECT_EQ(Events(), (std::vector<std::string>{"M:Ping", "second:Ping"}));
  // Each recorder got 4, then 2.9 cut down to 2, which makes 6; rounding would give 7.
  EXPECT_EQ(r1->count, 6);
  EXPECT_EQ(r2->count, 6);
}

// A method returning a routine, called by name, runs as a routine of its
// component: past its waits, and ended when its object is deactivated.
TEST_F(ObjectModel, SendMessageStartsANamedRoutineOnItsComponent) {
  GameObject* go = GameObject::Create("Gate");
  auto* door = go->AddComponent<Door>();
  EXPECT_TRUE(go->SendMessage("Swing", 3));
  EXPECT_EQ(door->seen, (std::vector<std::string>{"swing 3"}));
  Step(3);
  EXPECT_EQ(door->seen, (std::vector<std::string>{"swing 3", "open"}));

  door->seen.clear();
  EXPECT_TRUE(go->SendMessage("Open"));
  // Ends the routine instead of pausing it: its two waits would be over within the three frames
  // below, yet "open" never arrives.
  go->SetActive(false);
  Step(3);
  EXPECT_EQ(door->seen, (std::vector<std::string>{"swing 2"}));

  LogCapture log;  // an inactive object cannot run it, and says so
  // Still true: the result says that a component has the method, not that its routine could start.
  EXPECT_TRUE(go->SendMessage("Open"));
  EXPECT_EQ(door->seen, (std::vector<std::string>{"swing 2"}));
  EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(ObjectModel, InstanceIdsAreUniqueAndFindTheirObject) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
  EXPECT_EQ(Object::FindByInstanceID(a->GetInstanceID()), a);
}

}  // namespace
}  // namespace engine::test
