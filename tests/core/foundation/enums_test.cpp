// The integers of every enumeration value are written into saves, the cloud
// copy and authored data, and three enumerations' value names are keys,
// scene names and tags: all of them are pinned here.
#include "core/foundation/Enums.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {
namespace {

// One expected row of a name table. The number and the text are written as literals and not taken
// from the enumerator, so a reordered or renamed enumerator disagrees with its row instead of
// moving along with it.
template <typename E>
struct Pin {
  E value;
  std::int32_t number;
  // Rows point at string literals, which live for the whole run, so holding views here is enough.
  std::string_view name;
};

// Checks both halves of a row: the cast of the enumerator gives the number, and ToString gives the
// text. It sees only the rows it is handed, so a new enumerator without a row goes unnoticed until
// one is added. Callers name the enumeration explicitly because a nested braced list gives the
// compiler nothing to deduce E from.
template <typename E>
void ExpectPinned(const std::vector<Pin<E>>& pins) {
  for (const Pin<E>& p : pins) {
    // These are expectations and not assertions, so one run lists every row that moved. Each
    // message prints the half of the row that the comparison itself does not show.
    EXPECT_EQ(static_cast<std::int32_t>(p.value), p.number) << p.name;
    EXPECT_EQ(ToString(p.value), p.name) << p.number;
  }
}

TEST(EnumNames, StorageKeys) {
  using enum TypeResourcesKey;
  // The spacing is uneven and has to stay so: Key_Gift is 105, between Key_Duty at 100 and
  // Key_DutyScene at 110, and nothing stands at 120 or 160. Closing the gaps would change the
  // meaning of numbers already stored.
  ExpectPinned<TypeResourcesKey>({{No_Key, 0, "No_Key"},
                                  {Key_Slot, 5, "Key_Slot"},
                                  {Key_Setting, 10, "Key_Setting"},
                                  {Key_Resources, 20, "Key_Resources"},
                                  {Key_Item, 30, "Key_Item"},
                                  {Key_PositionPlayer, 40, "Key_PositionPlayer"},
                                  {Key_BossData, 50, "Key_BossData"},
                                  {Key_StoneData, 60, "Key_StoneData"},
                                  {Key_TelePost, 70, "Key_TelePost"},
                                  {Key_TimePlayGame, 80, "Key_TimePlayGame"},
                                  {Key_LoadScene, 90, "Key_LoadScene"},
                                  {Key_Duty, 100, "Key_Duty"},
                                  {Key_Gift, 105, "Key_Gift"},
                                  {Key_DutyScene, 110, "Key_DutyScene"},
                                  {Key_Controller, 130, "Key_Controller"},
                                  {Key_UserID, 140, "Key_UserID"},
                                  {Key_UserInfor, 150, "Key_UserInfor"},
                                  {Key_UserADS, 170, "Key_UserADS"},
                                  {Key_UserIP, 180, "Key_UserIP"},
                                  {Key_TimeFinishGame, 190, "Key_TimeFinishGame"}});
  // A per-slot key is the name with the slot text right after it.
  EXPECT_EQ(std::string(ToString(static_cast<TypeResourcesKey>(80))) + "1", "Key_TimePlayGame1");
}

// The texts are compared exactly, letter case and leading underscore included, because they serve
// as scene names. The scene called Empty is 1; the value for no scene at all is No_Scene, 0.
TEST(EnumNames, Scenes) {
  using enum TypeResourcesScenes;
  ExpectPinned<TypeResourcesScenes>({{No_Scene, 0, "No_Scene"},
                                     {Empty, 1, "Empty"},
                                     {Lobby, 5, "Lobby"},
                                     {_Sample, 10, "_Sample"},
                                     {Valley, 20, "Valley"},
                                     {Castle, 25, "Castle"},
                                     {Forest, 30, "Forest"},
                                     {Cave, 50, "Cave"},
                                     {Swamp, 60, "Swamp"},
                                     {LastSence, 70, "LastSence"}});
}

// Untagged and No_Tag are two different values, 5 and 0, so code that tests for zero does not
// catch an object tagged Untagged.
TEST(EnumNames, Tags) {
  using enum TypeResourcesTag;
  ExpectPinned<TypeResourcesTag>({{No_Tag, 0, "No_Tag"},
                                  {Untagged, 5, "Untagged"},
                                  {Player, 10, "Player"},
                                  {Skill, 11, "Skill"},
                                  {Enemy, 20, "Enemy"},
                                  {Respawn, 30, "Respawn"}});
}

// Casting an undeclared number is well defined here because the underlying type is fixed, so a
// number read from old or foreign data can reach ToString. It has to answer with empty text, which
// a caller building a key or scene name must be ready for.
TEST(EnumNames, ValueWithoutANameHasEmptyText) {
  // 7 falls in the gap between Key_Slot at 5 and Key_Setting at 10, so rounding to a neighbour
  // would show.
  EXPECT_EQ(ToString(static_cast<TypeResourcesKey>(7)), "");
  // A negative number would run off the front of a table indexed by value.
  EXPECT_EQ(ToString(static_cast<TypeResourcesScenes>(-1)), "");
  // 12 is one past Skill at 11 and still far below Enemy at 20.
  EXPECT_EQ(ToString(static_cast<TypeResourcesTag>(12)), "");
}

// The other enumerations have no text; their numbers are what is stored.
template <typename E>
void ExpectNumbers(const std::vector<std::pair<E, std::int32_t>>& pins) {
  // A failure prints just the two integers, so the row has to be found by its expected number.
  for (const auto& [value, number] : pins) EXPECT_EQ(static_cast<std::int32_t>(value), number);
}

// ItemStone is 50, among the potions and skills, while the other collectables run from ItemHP at
// 400 to ItemJewel at 490. A range check such as 400 to 490 would therefore miss the stone, and
// moving it into the group would turn each stored 50 into a value without a name.
TEST(EnumValues, InventoryEntriesWithTheStoneOutsideThe400Group) {
  using enum TypeResourcesItemData;
  ExpectNumbers<TypeResourcesItemData>(
      {{No_Item, 0},      {ItemHPSmall, 10},     {ItemHPLarge, 20},     {ItemManaSmall, 30}, {ItemManaLarge, 40},
       {ItemDamageSmall, 43}, {ItemDamageLarge, 45}, {Skill_1, 100},    {Skill_2, 110},      {Skill_3, 120},
       {Skill_4, 130},    {Skill_5, 140},        {Pet_1, 210},          {Pet_2, 220},        {Pet_3, 230},
       {Pet_4, 240},      {Pet_5, 250},          {Pet_6, 260},          {Pet_7, 270},        {Pet_8, 280},
       {ItemHP, 400},     {ItemMana, 410},       {ItemGold, 420},       {ItemStone, 50},     {ItemMeat, 430},
       {ItemString, 440}, {ItemSkull, 450},      {ItemLeather, 460},    {ItemEye, 470},      {ItemBone, 480},
       {ItemJewel, 490}});
  // A stored 50 reads back as the stone.
  EXPECT_EQ(static_cast<TypeResourcesItemData>(50), ItemStone);
}

// Each table has its own block because the enumerations share names: Skill is in both
// TypeResourcesUIItem and TypeResourcesInputKey, and two using enum declarations in one scope
// would clash.
TEST(EnumValues, StoredInSaveRecords) {
  {
    using enum TypeResourcesUIItem;
    ExpectNumbers<TypeResourcesUIItem>({{No_UI, 0}, {Item, 10}, {Skill, 20}, {Pet, 25}, {Other, 30}});
  }
  {
    using enum TypeResourcesDuty;
    // The numbers form groups a hundred apart, and from 110 on each group ends in its boss: 130,
    // 220, 330, 420. The order is not that of the scene numbers: the swamp boss, 330, comes before
    // the cave boss, 420, although Cave is 50 and Swamp 60, so one cannot be computed from the
    // other.
    ExpectNumbers<TypeResourcesDuty>({{No_Duty, 0},
                                      {Duty_Collection_ItemHP, 10},
                                      {Duty_Collection_ItemMana, 20},
                                      {Duty_Collection_Meat, 30},
                                      {Duty_Collection_String, 40},
                                      {Duty_Collection_Stone, 110},
                                      {Duty_Collection_Skull, 120},
                                      {Duty_Destroy_The_Boss_Castle, 130},
                                      {Duty_Collection_Leather, 210},
                                      {Duty_Destroy_The_Boss_Forest, 220},
                                      {Duty_Collection_Eye, 310},
                                      {Duty_Collection_Bone, 320},
                                      {Duty_Destroy_The_Boss_Swamp, 330},
                                      {Duty_Collection_Jewel, 410},
                                      {Duty_Destroy_The_Boss_Cave, 420}});
  }
  {
    using enum TypeResourcesInputKey;
    // Skill is 60 here but 20 in TypeResourcesUIItem, so a stored number means something only
    // together with the enumeration that wrote it.
    ExpectNumbers<TypeResourcesInputKey>({{No_Input, 0},
                                          {Move_left, 10},
                                          {Move_right, 20},
                                          {Jump, 30},
                                          {Dash, 40},
                                          {Attack, 50},
                                          {Skill, 60},
                                          {Setting, 70},
                                          {Controller, 80},
                                          {Bag, 90},
                                          {Duty, 100},
                                          {NPC, 110}});
  }
  {
    using enum TypeResourcesGift;
    ExpectNumbers<TypeResourcesGift>({{No_Gift, 0}, {Gift_1_NewYear2025, 10}, {Duty_1_NewYear2025, 20}});
  }
}

// Renumbering one of these changes what existing authored files refer to, even though no player
// save holds the number.
TEST(EnumValues, AuthoredDataOnly) {
  {
    using enum TypeResourcesItem;
    // This is a different numbering from TypeResourcesItemData, and a cast between the two is
    // wrong for most entries: Meat is 100 here and ItemMeat 430 there, Gold is 10 against ItemGold
    // at 420. Stone happens to be 50 in both, so a test with the stone alone would not reveal such
    // a cast.
    ExpectNumbers<TypeResourcesItem>({{No_Item, 0},
                                      {Gold, 10},
                                      {HP, 20},
                                      {Mana, 30},
                                      {Damage, 40},
                                      {Stone, 50},
                                      {Light, 60},
                                      {Meat, 100},
                                      {String, 110},
                                      {Skull, 120},
                                      {Leather, 130},
                                      {Eye, 140},
                                      {Bone, 150}});
  }
  {
    using enum TypeResourcesAudio;
    // The skill sounds follow no formula: skill 1 starts at 200, skill 3 at 230 and skill 5 at
    // 250, each with its impact sound ten higher. Skills 2 and 4 have no row, so a sound number
    // must be looked up and not calculated from the skill number.
    ExpectNumbers<TypeResourcesAudio>({{No_Audio, 0},
                                       {Attack, 10},
                                       {Attack_Effect, 15},
                                       {Jump, 20},
                                       {DoubleJump, 25},
                                       {Skill, 40},
                                       {Dash, 50},
                                       {Hurt, 55},
                                       {Death, 58},
                                       {Item, 60},
                                       {Recover, 63},
                                       {Destroy, 65},
                                       {Click, 70},
                                       {ClickBuy, 75},
                                       {ImpactHit, 80},
                                       {Teleport, 90},
                                       {SavaData, 100},
                                       {Light, 110},
                                       {Sword, 120},
                                       {OpenBook, 130},
                                       {CloseBook, 140},
                                       {Door, 150},
                                       {Audio_Skill_1, 200},
                                       {Audio_Skill_1_Impact, 210},
                                       {Audio_Skill_3, 230},
                                       {Audio_Skill_3_Impact, 240},
                                       {Audio_Skill_5, 250},
                                       {Audio_Skill_5_Impact, 260},
                                       {Audio_Pet_Skill_Impact, 270}});
  }
  {
    using enum TyResourcesEffect;
    // The skill effects are out of skill order as well: SkillExplosion_4 is 40, ahead of
    // SkillExplosion_1 at 60, Skill_2 at 70 and SkillExplosion_3 at 80. Names shared with the
    // items differ in number too, as with Stone, 35 here and 50 there.
    ExpectNumbers<TyResourcesEffect>({{No_Effect, 0},
                                      {Gold, 10},
                                      {HP, 13},
                                      {Mana, 15},
                                      {Light, 17},
                                      {RecoverHP, 20},
                                      {RecoverMana, 30},
                                      {IncreaseDamage, 33},
                                      {Stone, 35},
                                      {SkillExplosion_4, 40},
                                      {Hit, 50},
                                      {SkillExplosion_1, 60},
                                      {Skill_2, 70},
                                      {SkillExplosion_3, 80},
                                      {SkillPet, 90}});
  }
  {
    using enum TypeResourcesDescription;
    // SuccessDescription, 10, and Success, 70, are separate values despite their similar names.
    ExpectNumbers<TypeResourcesDescription>({{NoDescription, 0},
                                             {SuccessDescription, 10},
                                             {FailDescription, 20},
                                             {FullHP, 30},
                                             {FullMana, 40},
                                             {NotEnoughGold, 50},
                                             {KeyExist, 60},
                                             {Success, 70}});
  }
  {
    // Each mission scene group carries its scene's number.
    using enum TypeResourcesSceneDuty;
    // The numbers equal those pinned for TypeResourcesScenes, for example Castle at 25 in both,
    // but nothing here compares the two enumerations directly, so a change to one needs the same
    // change in both tables. Lobby at 5 has no counterpart here, and a cast from it gives a value
    // without a name.
    ExpectNumbers<TypeResourcesSceneDuty>({{No_Scene, 0},
                                           {Valley, 20},
                                           {Castle, 25},
                                           {Forest, 30},
                                           {Cave, 50},
                                           {Swamp, 60}});
  }
}

// Every enumeration is stored as a 32-bit signed integer.
template <typename... E>
constexpr bool kAllInt32 = (std::is_same_v<std::underlying_type_t<E>, std::int32_t> && ...);
// Checked while compiling, so a changed underlying type stops the build before a test runs. It
// also means the casts to int32_t in the helpers above lose nothing. The list is kept by hand: a
// new enumeration is covered only once it is added here.
static_assert(kAllInt32<TypeResourcesKey, TypeResourcesScenes, TypeResourcesTag, TypeResourcesItem,
                        TypeResourcesItemData, TypeResourcesUIItem, TypeResourcesAudio, TyResourcesEffect,
                        TypeResourcesDescription, TypeResourcesDuty, TypeResourcesSceneDuty, TypeResourcesInputKey,
                        TypeResourcesGift>);

}  // namespace
}  // namespace game
