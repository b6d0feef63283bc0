// The skill pool: its creation fills the equippable rows and replaces the
// first templates of the slots its table names; equipping swaps slot 0 and
// drops what was made from it; a table the slots cannot hold is a load
// error; the hero equips the saved skill at scene start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/Assets.h"
#include "play/combat/SkillManager.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;

// Templates of data/ that stand for skills in these tests, one per shipped
// row Skill_1 to Skill_5, and one for the slots the table leaves alone.
const char* const kSkillTemplates[] = {"Effect_Gold", "Effect_HP", "Effect_Mana", "Effect_Light", "Effect_Stone"};
constexpr const char* kHitTemplate = "Effect_Hit";

GameObject* Template(const std::string& name) { return Assets::Load<GameObject>(name); }
SOSkillInfor& Row(int skill) { return *Assets::Load<SOSkillInfor>("SOSkillInfor_Skill_" + std::to_string(skill)); }
SOSkillManager& Table() { return *Assets::Load<SOSkillManager>("SOSkillManager"); }

// The pool alone, with the shipped table unless `component` says otherwise.
std::string PoolScene(const std::string& component) {
  return R"({"objects":[{"id":1,"name":"SkillManager","components":[{"type":"SkillManager",)" + component + "}]}]}";
}
std::string Records(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += std::string(i ? "," : "") + R"({"allGameObject":[]})";
  return "[" + out + "]";
}

class SkillPoolTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // The cached rows get test templates before any scene loads, in place of the shipped skills.
    for (int i = 0; i < 5; ++i) Row(i + 1).skill = Template(kSkillTemplates[i]);
  }
  static SkillManager& Pool() { return *SkillManager::Instance(); }
  static std::vector<Ref<GameObject>>& Made(int slot) {
    return Pool().objectsOld.at(static_cast<size_t>(slot)).allGameObject;
  }
  // The template of a slot by name, so a failure reads as the skill it is.
  static std::string SlotTemplate(int slot) {
    GameObject* t = Pool().GetSkill(slot);
    return t ? t->name : "none";
  }
  static GameObject* Spawn(int slot) { return Pool().SpawnGameObject(slot, {}, Quaternion{}, Vector3::one()); }
  void LoadPool(int slots) {
    std::string objects;
    for (int i = 0; i < slots; ++i) objects += std::string(i ? "," : "") + '"' + kHitTemplate + '"';
    ASSERT_NE(LoadSceneJson(PoolScene(R"("skillManager":"SOSkillManager","objects":[)" + objects +
                                      R"(],"objectsOld":)" + Records(slots)),
                            "Level"),
              nullptr);
    ASSERT_NE(SkillManager::Instance(), nullptr);
  }
};

TEST_F(SkillPoolTest, CreationFillsTheRowsAndReplacesTheNamedSlotsInPlace) {
  Table().sOSkillInforsCurrent.push_back(&Row(3));  // slot 1 gets Skill_3's template too
  LoadPool(3);
  // Slots 0 and 1 replaced, slot 2 as authored, none added.
  ASSERT_EQ(Pool().objects.size(), 3u);
  EXPECT_EQ(SlotTemplate(0), "Effect_Gold");
  EXPECT_EQ(SlotTemplate(1), "Effect_Mana");
  EXPECT_EQ(SlotTemplate(2), kHitTemplate);
  EXPECT_EQ(Pool().GetSkill(0), Template("Effect_Gold")) << "the template itself";
  ASSERT_EQ(Pool().skillInfors.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(static_cast<int>(Pool().skillInfors[static_cast<size_t>(i)].typeResourcesItemData), 100 + 10 * i);
    EXPECT_EQ(Pool().skillInfors[static_cast<size_t>(i)].skill, Template(kSkillTemplates[i]));
  }
}

struct Equip {
  const char* what;
  TypeResourcesItemData item;
  const char* slot0After;  // the template of slot 0 afterwards
  bool cleared;            // the objects made from slot 0 are gone
};

const Equip kEquips[] = {
    {"another skill", TypeResourcesItemData::Skill_2, "Effect_HP", true},
    {"the skill already equipped", TypeResourcesItemData::Skill_1, "Effect_Gold", true},
    {"a skill listed twice takes its first row", TypeResourcesItemData::Skill_3, "Effect_Mana", true},
    {"an item that is no skill", TypeResourcesItemData::ItemHPSmall, "Effect_Gold", false},
    {"no item", TypeResourcesItemData::No_Item, "Effect_Gold", false},
};

TEST_F(SkillPoolTest, SetSkillSwapsSlotZeroAndDropsWhatWasMadeFromIt) {
  Row(5).typeResourcesItemData = TypeResourcesItemData::Skill_3;  // a second row for Skill_3, after the first
  for (const Equip& c : kEquips) {
    LoadPool(2);
    Ref<GameObject> inUse = Spawn(0);
    Ref<GameObject> free = Spawn(0);
    free->SetActive(false);
    Ref<GameObject> hit = Spawn(1);
    Pool().SetSkill(c.item);
    Step(1);
    EXPECT_EQ(SlotTemplate(0), c.slot0After) << c.what;
    EXPECT_EQ(SlotTemplate(1), kHitTemplate) << c.what;
    EXPECT_EQ(Made(1), (std::vector<Ref<GameObject>>{hit})) << c.what << ": the other slots keep theirs";
    if (c.cleared) {
      EXPECT_TRUE(Made(0).empty()) << c.what;
      EXPECT_FALSE(inUse) << c.what << ": an object still in play is destroyed too";
      EXPECT_FALSE(free) << c.what;
      GameObject* next = Spawn(0);
      ASSERT_NE(next, nullptr) << c.what;
      EXPECT_EQ(next->name, c.slot0After) << c.what << ": the next cast makes the new skill";
    } else {
      EXPECT_EQ(Made(0), (std::vector<Ref<GameObject>>{inUse, free})) << c.what;
      EXPECT_EQ(Spawn(0), free.get()) << c.what << ": and still hands out the free one";
    }
  }
}

struct Fault {
  const char* what;
  const char* component;
  const char* message;  // none: the pool loads clean
};

const Fault kFaults[] = {
    {"fewer slots than the table fills", R"("skillManager":"SOSkillManager","objects":[],"objectsOld":[])",
     "SkillManager.SkillManager.objects: has 0 slots but 'SOSkillManager' fills 1 (sOSkillInforsCurrent)"},
    {"fewer pool records than slots",
     R"("skillManager":"SOSkillManager","objects":["Effect_Hit","Effect_Hit"],"objectsOld":[{"allGameObject":[]}])",
     "SkillManager.SkillManager.objectsOld: has 1 pool records for 2 slots of objects"},
    {"no table", R"("objects":["Effect_Hit"],"objectsOld":[{"allGameObject":[]}])",
     "SkillManager.SkillManager.skillManager: names no SOSkillManager"},
    {"as many slots as the table fills and a record each",
     R"("skillManager":"SOSkillManager","objects":[null],"objectsOld":[{"allGameObject":[]}])", nullptr},
};

TEST_F(SkillPoolTest, ATableTheSlotsCannotHoldIsALoadErrorNamingTheField) {
  for (const Fault& f : kFaults) {
    LogCapture log;
    LoadSceneJson(PoolScene(f.component), "Level");
    if (f.message) {
      EXPECT_TRUE(log.Contains(f.message)) << f.what;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), f.message ? 1 : 0) << f.what;
  }
}

// The hero on flat ground with the store, the hub and the shipped pool.
std::string HeroWithPool() {
  return R"({"objects":[
    {"id":1,"name":"DataManager","components":[{"type":"DataManager"}]},
    {"template":"GameManager","id":2,"overrides":{"GameManager":{"typeResourcesScenes":10}}},
    {"template":"SkillManager","id":3},
    {"id":4,"name":"Floor","layer":"Ground","position":[0,-3.2,0],"components":[{"type":"BoxCollider2D","size":[20,1]}]},
    {"template":"Player","id":5,"position":[-4,-2.2,0]}]})";
}

TEST_F(SkillPoolTest, SceneStartEquipsTheSavedSkill) {
  const struct {
    TypeResourcesItemData saved;
    const char* slot0;
  } kSaved[] = {{TypeResourcesItemData::Skill_2, "Effect_HP"},
                {TypeResourcesItemData::Skill_4, "Effect_Light"},
                {TypeResourcesItemData::No_Item, "Effect_Gold"}};  // nothing to equip: the table's first skill stays
  for (const auto& c : kSaved) {
    UIResourcesData planted;
    planted.typeResourcesItemData = c.saved;
    PlantRecord(TypeResourcesKey::Key_Resources, planted);
    ASSERT_NE(LoadSceneJson(HeroWithPool(), "Level"), nullptr);
    Step(2);
    EXPECT_EQ(SlotTemplate(0), c.slot0) << "saved skill " << static_cast<int>(c.saved);
  }
}

}  // namespace
}  // namespace game::test
