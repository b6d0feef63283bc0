// The hub's registries of scene interactions with stand-in registrants: the
// close-panel sequence over the dialogue book, the shop zones' close handlers
// and the teleport map; chains in registration order that skip handlers of
// destroyed registrants; the NPC and shop operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/services/GameManager.h"
#include "core/services/INPCUI.h"
#include "core/services/IUITelePost.h"
#include "engine/data/TypeRegistry.h"
#include "tests/core/services/HubScene.h"
#include "tests/core/services/ServicesTest.h"

namespace game::test {
namespace {

using namespace engine;

// Everything the stand-ins are asked, in order.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// The dialogue book: open or not, as the row says; an open book ends its dialogue.
class StandInBook : public Behaviour, public INPCUI {
 public:
  bool open = false;
  void Fields(FieldSet& f) override { f("open", open); }
  bool CheckEndText() override {
    Calls().push_back("book");
    const bool was = open;
    open = false;
    return was;
  }
  void GetText(const LocalizedString& s) override { Calls().push_back("text " + s.entry); }
  void NextText(const LocalizedString& s) override { Calls().push_back("page " + s.entry); }
  void EndText() override { Calls().push_back("end"); }
  bool Shown() const override { return gameObject()->activeInHierarchy(); }
};

// The teleport map: closes when asked.
class StandInMap : public Behaviour, public IUITelePost {
 public:
  bool CheckActive() override {
    Calls().push_back("map");
    return true;
  }
};

struct Row {
  const char* what;
  bool book;           // the scene has a dialogue book
  bool bookOpen;
  std::vector<bool> zones;  // one shop zone each; true: its panel is shown
  int destroyed = -1;       // the zone whose object is gone before the close
  bool mapPanel = true;     // the map panel carries the map's operations
  std::vector<std::string> expected;
};

const Row kRows[] = {
    {"an open book ends its dialogue and leaves the shop and the map alone", true, true, {true}, -1, true, {"book"}},
    {"the first zone in registration order whose panel is shown closes it; later ones are not asked", true, false,
     {false, true, true}, -1, true, {"book", "zone 0", "zone 1"}},
    {"with no shop zone the sequence goes straight to the map", true, false, {}, -1, true, {"book", "map"}},
    {"when no zone closes anything the map is tried", true, false, {false, false}, -1, true,
     {"book", "zone 0", "zone 1", "map"}},
    {"an absent book is skipped", false, false, {true}, -1, true, {"zone 0"}},
    {"an absent map is skipped", false, false, {false}, -1, false, {"zone 0"}},
    {"the handler of a destroyed zone is skipped", true, false, {true, true}, 0, true, {"book", "zone 1"}},
};

class SceneRegistriesTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    TypeRegistry::Instance().Register<HubRecorder>("HubRecorder");
    TypeRegistry::Instance().Register<StandInBook>("StandInBook");
    TypeRegistry::Instance().Register<StandInMap>("StandInMap");
    Calls().clear();
  }
  // The hub with a book (id 20) and the map's operations on its map panel (id 15) as asked.
  GameManager& StartHub(bool book, bool bookOpen, bool mapPanel) {
    const std::string bookObject = std::string(R"(,{"id":20,"name":"Book","components":[{"type":"StandInBook","open":)") +
                                   (bookOpen ? "true" : "false") + "}]}";
    const std::string mapObject = R"(,{"id":21,"name":"MapParts","components":[{"type":"StandInMap"}]})";
    hubFields_ = book ? R"(,"nPCInfor":{"nPCUI":20})" : "";
    more_ = (book ? bookObject : "") + (mapPanel ? mapObject : "");
    EXPECT_NE(LoadSceneJson(HubSceneJson({.hubFields = hubFields_.c_str(), .moreObjects = more_.c_str()}), "Level"),
              nullptr);
    GameManager& hub = *GameManager::Instance();
    // The map's operations sit on the map panel itself.
    if (mapPanel) hub.teleGameObject.telePostGameObject = GameObject::Find("MapParts");
    return hub;
  }
  // A registrant object of the scene.
  static GameObject& Registrant(const std::string& name) {
    return *SceneManager::GetActiveScene()->CreateObject(name);
  }

 private:
  std::string hubFields_, more_;
};

TEST_F(SceneRegistriesTest, OffAllPanelClosesTheBookElseTheFirstZoneThatClosesElseTheMap) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    Calls().clear();
    GameManager& hub = StartHub(row.book, row.bookOpen, row.mapPanel);
    std::vector<GameObject*> zones;
    for (size_t i = 0; i < row.zones.size(); ++i) {
      GameObject& zone = Registrant("Zone" + std::to_string(i));
      zones.push_back(&zone);
      const bool shown = row.zones[i];
      const std::string name = "zone " + std::to_string(i);
      hub.AddUIGameObject(
          &zone, [] {}, [] {}, [] { return false; },
          [shown, name] {
            Calls().push_back(name);
            return shown;
          });
    }
    if (row.destroyed >= 0) {
      Destroy(zones[static_cast<size_t>(row.destroyed)]);
      Step(1);
    }
    hub.OffAllPanel();
    EXPECT_EQ(Calls(), row.expected);
  }
}

TEST_F(SceneRegistriesTest, ChainsRunInRegistrationOrderAndSkipDestroyedRegistrants) {
  GameManager& hub = StartHub(true, false, false);
  EXPECT_FALSE(hub.nPCInfor.nPCAction.HasSubscribers()) << "empty until the first registration";
  hub.InvokeNPCInfor();
  hub.InvokeUIGameObject();  // no registrant: nothing happens
  EXPECT_TRUE(Calls().empty());

  GameObject& first = Registrant("First");
  GameObject& second = Registrant("Second");
  GameObject& third = Registrant("Third");
  for (GameObject* r : {&first, &second, &third}) {
    const std::string n = r->name;
    hub.AddNPCInfor(r, [n] { Calls().push_back("end " + n); }, [n] { Calls().push_back("open " + n); },
                    [] { return false; });
    hub.AddUIGameObject(r, [n] { Calls().push_back("shop " + n); }, [] {}, [] { return false; },
                        [] { return false; });
    hub.AddTelePost(r, [n] { Calls().push_back("cancel " + n); }, [n] { Calls().push_back("effect " + n); },
                    [] { return false; });
    hub.AddCheckPoint(r, [n] { Calls().push_back("check " + n); });
  }
  Destroy(&second);
  Step(1);
  hub.InvokeNPCInfor();
  hub.InvokeUIGameObject();
  hub.teleGameObject.telePostsAction.Invoke();
  hub.teleGameObject.effectTelePostsAction.Invoke();
  hub.CheckPoint.Invoke();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"end First", "end Third", "shop First", "shop Third", "cancel First",
                                               "cancel Third", "effect First", "effect Third", "check First",
                                               "check Third"}));
}

TEST_F(SceneRegistriesTest, TheNPCAndShopIdentitiesHoldTheLastValueWritten) {
  GameManager& hub = StartHub(true, false, false);
  hub.ActiveNPCUI({"Table", "Hello"}, 31);
  EXPECT_EQ(hub.GetIDNPCUIInfor(), 31);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"text Hello"}));
  EXPECT_TRUE(hub.ActiveNPC());
  hub.SetIDUIGameObject(12);
  hub.OffAllPanel();  // a close keeps the identities
  EXPECT_EQ(hub.GetIDUIGameObject(), 12);
  EXPECT_EQ(hub.GetIDNPCUIInfor(), 31);

  // Without a book the NPC's identity is still written and one error says why nothing opens.
  Calls().clear();
  GameManager& bare = StartHub(false, false, false);
  LogCapture log;
  bare.ActiveNPCUI({"Table", "Hello"}, 32);
  EXPECT_EQ(bare.GetIDNPCUIInfor(), 32);
  EXPECT_FALSE(bare.ActiveNPC());
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("no dialogue book"));
}

}  // namespace
}  // namespace game::test
