// The data check over what a player meets in a level: a boss without a hurt
// clip, an NPC standing on one frame, a pickup that does not shine and a prop
// showing its motion through no bool of its controller are load errors naming
// the object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/data/DataCheck.h"
#include "engine/runtime/Application.h"
#include "tests/play/PlayTest.h"
#include "tests/support/ContentFolder.h"

namespace game::test {
namespace {

using namespace engine;

// The text of a sprite file two pixels wide and two high. Each frame in these cases shows this one
// sprite, so cases differ in clip names, frame counts and looping, not in pictures.
constexpr const char* kShaded = "pixelsPerUnit: 16\npalette:\n  g #4E4E5E\n  G #6E6E80\nrows:\n  gG\n  Gg\n";

// Filled by position in the cases: {"hurt", 1, false} is a clip of one frame that plays once.
struct Clip {
  const char* name;
  int frames;
  bool loop;
};

// A controller playing its first clip, each clip showing `frames` shaded frames.
std::string Controller(const std::vector<Clip>& clips) {
  // Grows into the comma-separated clip objects; the separator goes in front of each clip but the
  // first, since JSON takes no trailing comma.
  std::string list;
  for (const Clip& c : clips) {
    std::string frames;
    // Two frames give two equal entries joined by a comma. Zero frames leave the text empty, so
    // the clip is still listed but with "frames": [], which is what BossWithAnEmptyHurt needs.
    for (int i = 0; i < c.frames; ++i) frames += std::string(i ? ", " : "") + R"({"sprite": "Shaded", "time": 0.1})";
    list += std::string(list.empty() ? "" : ", ") + R"({"name": ")" + c.name + R"(", "loop": )" +
            (c.loop ? "true" : "false") + R"(, "frames": [)" + frames + "]}";
  }
  // Only the first clip gets a state; a later one such as 'hurt' is merely listed. at(0) throws on
  // an empty list, where [0] would be undefined behaviour.
  return R"({"states": [{"name": "First", "clip": ")" + std::string(clips.at(0).name) + R"("}], "clips": [)" + list +
         "]}";
}

// The drawing of an object: its sprite and, unless `controller` is empty, an animator playing it.
std::string Drawing(const std::string& controller) {
  // The result is a bare run of component objects without brackets, to be pasted into a longer
  // "components" array; callers supply the commas around it. `controller` is the name of a
  // controller file, not its JSON.
  std::string out = R"({"type": "SpriteRenderer", "sprite": "Shaded"})";
  if (!controller.empty()) out += R"(, {"type": "Animator", "controller": ")" + controller + R"("})";
  return out;
}

// The ids tie the two objects together: the controller points to child 10 and to the body on
// object 1, and the child points back to 1. Change an id and its references together, or the scene
// may fail for another reason than the one under test. "Infor" is the asset file the test body
// writes.
std::string Boss(const std::string& controller) {
  return R"({"name": "Boss", "id": 1, "components": [{"type": "Rigidbody2D", "bodyType": 1}, )" + Drawing(controller) +
         R"(, {"type": "BossCaveController", "damageSenderOfBoss": 10, "rigidbody2d": 1}], "children": [
           {"name": "Health", "id": 10,
            "components": [{"type": "DamageSenderOfBoss", "aBBoss": 1, "bossInfor": "Infor"}]}]})";
}

// The prompt is the child with id 20, and the greeting is the entry 'Hello' of the table that the
// test body writes as locale/Table.en.json. Renaming either side alone breaks the link.
std::string Npc(const std::string& controller) {
  return R"({"name": "Villager", "id": 2, "components": [)" + Drawing(controller) +
         R"(, {"type": "NPCGameObject", "UIGameObject": 20, "localizedString": {"table": "Table", "entry": "Hello"}}],
           "children": [{"name": "Prompt", "id": 20}]})";
}

// The id inside ItemContact is that component's own field; the object itself has id 3.
std::string Pickup(const std::string& controller) {
  return R"({"name": "Coin", "id": 3, "components": [{"type": "CircleCollider2D", "isTrigger": true, "radius": 0.3},
           )" + Drawing(controller) + R"(, {"type": "ItemContact", "id": 1, "typeResourcesItem": 10}]})";
}

// A door whose animator is told while its body moves, through the bool `parameter`.
std::string Door(const std::string& parameter) {
  // The controller name is fixed, so a door case must supply its clips under the key "Door"; only
  // the parameter name varies.
  return R"({"name": "Door", "id": 4, "components": [{"type": "Rigidbody2D", "bodyType": 1}, )" + Drawing("Door") +
         R"(, {"type": "AnimateWhileMoving", "parameter": ")" + parameter + R"("}]})";
}

// Written out by hand because Controller() writes no parameters. It holds one bool and one
// trigger, so a case can name a parameter that exists but has the wrong type ('open') as well as
// one that is absent ('lift').
const std::string kDoorClips = R"({
  "parameters": [{"name": "moving", "type": "bool"}, {"name": "open", "type": "trigger"}],
  "states": [{"name": "Closed", "clip": "closed"}], "clips": [{"name": "closed", "frames": [{"sprite": "Shaded"}]}]})";

struct FrameCase {
  const char* what;
  std::string object;                        // the one object of the scene
  std::map<std::string, std::string> clips;  // controller name -> its file
  const char* fault;                         // a fragment of the one error expected, or "" for none
  // GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
  // instead of a dump of the struct's bytes.
  friend void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.what; }
};

class FrameCheck : public PlayTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameCheck, AnObjectWithoutItsFramesIsALoadError) {
  const FrameCase& c = GetParam();
  const std::string root = saveDir + "/content";
  // Paths relative to the content folder, each with its file's text. These are the same for each
  // case except the scene, which holds the case's object; the asset and locale files serve the
  // references made by Boss() and Npc().
  std::map<std::string, std::string> files = {
      {"build.json", R"({"scenes": ["Level"]})"},
      {"sprites/Shaded.sprite.txt", kShaded},
      {"assets/Infor.json", R"({"type": "BossInfor", "heath": 240, "speed": 2, "damages": [8, 6, 5]})"},
      {"locale/Locales.json", R"({"locales": [{"code": "en", "name": "English"}]})"},
      {"locale/Table.en.json", R"({"Hello": "Hello"})"},
      {"scenes/Level.scene.json", R"({"objects": [)" + c.object + "]}"}};
  // The map key becomes the file name, so it must equal the controller name given to the object:
  // "Warlord" becomes animations/Warlord.json. A case without an animator adds nothing here.
  for (auto& [name, text] : c.clips) files["animations/" + name + ".json"] = text;
  // The folder must be in place first: the check on the next line is given only the expected text,
  // with "" for a load without errors.
  engine::test::UseContentFolder(root, files);
  engine::test::ExpectOneFaultOrNone(c.fault);
}

// The passing controllers sit exactly at the smallest frame counts: 1 for 'hurt', 2 for 'idle', 3
// for 'shine'. The cases with 0, 1 and 2 frames fall one short, so together they pin each limit
// from both sides.
const std::string kBossClips = Controller({{"idle", 2, true}, {"hurt", 1, false}});
const std::string kBreathing = Controller({{"idle", 2, true}});
const std::string kShining = Controller({{"shine", 3, true}});

// Each kind of object has one passing case, and its failing cases depart from that one. `what`
// becomes part of the test's name, so it must be unique and made of letters and digits, without
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameCheck,
    ::testing::Values(
        FrameCase{"BossWithItsHurt", Boss("Warlord"), {{"Warlord", kBossClips}}, ""},
        FrameCase{"BossWithoutAHurt",
                  Boss("Warlord"),
                  {{"Warlord", Controller({{"idle", 2, true}, {"death", 3, false}})}},
                  "Level.scene.json: Boss.BossCaveController: its controller 'Warlord' has no clip 'hurt'; a boss "
                  "shows its 'hurt' clip when a hit lands"},
        FrameCase{"BossWithAnEmptyHurt",
                  Boss("Warlord"),
                  {{"Warlord", Controller({{"idle", 2, true}, {"hurt", 0, false}})}},
                  "Boss.BossCaveController: its controller 'Warlord' shows 0 frame(s) in 'hurt'"},
        FrameCase{"BossWithoutAnAnimator", Boss(""), {}, "Boss.BossCaveController: has no Animator with a controller"},
        FrameCase{"NpcBreathing", Npc("Villager"), {{"Villager", kBreathing}}, ""},
        FrameCase{"NpcStandingOnOneFrame",
                  Npc("Villager"),
                  {{"Villager", Controller({{"idle", 1, true}})}},
                  "Level.scene.json: Villager.NPCGameObject: its controller 'Villager' shows 1 frame(s) in 'idle'; "
                  "an NPC breathes in a looping 'idle' of at least 2 frames"},
        FrameCase{"NpcAsAStillSprite", Npc(""), {}, "Villager.NPCGameObject: has no Animator with a controller"},
        FrameCase{"NpcBreathingOnce",
                  Npc("Villager"),
                  {{"Villager", Controller({{"idle", 2, false}})}},
                  "Villager.NPCGameObject: its controller 'Villager' plays 'idle' once"},
        FrameCase{"PickupShining", Pickup("Coin"), {{"Coin", kShining}}, ""},
        FrameCase{"PickupWithoutAShine",
                  Pickup("Coin"),
                  {{"Coin", Controller({{"idle", 3, true}})}},
                  "Level.scene.json: Coin.ItemContact: its controller 'Coin' has no clip 'shine'; a pickup shines "
                  "in a looping 'shine' of at least 3 frames"},
        FrameCase{"PickupShiningOnTwoFrames",
                  Pickup("Coin"),
                  {{"Coin", Controller({{"shine", 2, true}})}},
                  "Coin.ItemContact: its controller 'Coin' shows 2 frame(s) in 'shine'"},
        FrameCase{"PickupShiningOnce",
                  Pickup("Coin"),
                  {{"Coin", Controller({{"shine", 3, false}})}},
                  "Coin.ItemContact: its controller 'Coin' plays 'shine' once"},
        FrameCase{"PickupAsAStillSprite", Pickup(""), {}, "Coin.ItemContact: has no Animator with a controller"},
        // A prop showing its motion names a bool of its controller.
        FrameCase{"DoorShowingItsMotion", Door("moving"), {{"Door", kDoorClips}}, ""},
        FrameCase{"DoorNamingATrigger",
                  Door("open"),
                  {{"Door", kDoorClips}},
                  "Door.AnimateWhileMoving.parameter: 'open' is no bool of the controller 'Door'"},
        FrameCase{"DoorNamingNoParameter", Door("lift"), {{"Door", kDoorClips}},
                  "Door.AnimateWhileMoving.parameter: 'lift' is no bool of the controller 'Door'"}),
    [](const auto& info) { return info.param.what; });

}  // namespace
}  // namespace game::test
