/*
 * Reads a route file into a start and a list of steps, and gives the text that names a step in
 * messages and the scene argument for the runner. LoadRoute parses the JSON, reads the start and
 * hands each step to ReadStep, which finds the action, gathers the members into a StepText, turns
 * that into a Step and checks its values. Faults are collected in one shared error list instead of
 * stopping at the first, and a single new one makes the whole route fail to load.
 */
#include "tools/route_driver/Route.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace route {
namespace {

using engine::FieldSet;
using engine::Json;
using engine::LoadErrors;

// One step as written: every member any step may have.
struct StepText {
  // FromText copies these over the members of Step, so for a loaded route the defaults here count.
  // Changing tolerance or range in Step alone has no effect on a step read from a file.
  std::vector<float> to, jumpAt, range{0.3f, 1.5f};
  float tolerance = 0.3f, wait = 0;
  bool ifShown = false;
  int jump = 1, dash = 1, skill = 1, frames = 0, budget = Step::kDefaultBudgetFrames;
  std::string strike, tap, type, hold, until;
  void Fields(FieldSet& f) {
    f("goto", to); f("tolerance", tolerance); f("jumpAt", jumpAt);
    f("jump", jump); f("dash", dash); f("skill", skill);
    f("strike", strike); f("range", range); f("ifShown", ifShown); f("tap", tap); f("type", type); f("wait", wait);
    f("until", until); f("hold", hold); f("frames", frames); f("budget", budget);
  }
};

// Each action's key and the other members that go with it.
struct ActionForm {
  Action action;
  const char* key;
  std::vector<const char*> with;
};
// StepText::Fields reads a member whatever the action; this table decides whether it is accepted.
// A new member has to be added in both places, or ReadStep reports it as not going with the
// action.
const ActionForm kForms[] = {
    {Action::Goto, "goto", {"tolerance", "jumpAt", "budget"}},
    {Action::Jump, "jump", {"budget"}},
    {Action::Strike, "strike", {"range", "ifShown", "budget"}},
    {Action::Dash, "dash", {"budget"}},
    {Action::Skill, "skill", {"budget"}},
    {Action::Tap, "tap", {"budget"}},
    {Action::Type, "type", {}},
    {Action::Wait, "wait", {}},
    {Action::Until, "until", {"budget"}},
    {Action::Hold, "hold", {"frames"}},
};

// What is wrong with a step's values, or nothing.
std::string Fault(const Step& s, const StepText& t) {
  switch (s.action) {
    case Action::Goto:
      if (s.to.empty() || s.to.size() > 2) return "goto wants [x] or [x, y]";
      if (s.tolerance <= 0) return "tolerance must be above 0";
      return "";
    case Action::Jump:
    case Action::Dash:
    case Action::Skill:
      return s.count < 1 ? "the count of presses must be 1 or more" : "";
    case Action::Strike:
      if (s.name.empty()) return "strike names no object";
      // The size is tested first because the next two tests index the list. [0.3, 1.5] passes; [1,
      // 1] is refused, since it leaves no distance to strike from.
      if (s.range.size() != 2 || s.range[0] < 0 || s.range[1] <= s.range[0])
        return "range wants [nearest, farthest] with 0 <= nearest < farthest";
      return "";
    case Action::Tap: return s.name.empty() ? "tap names no object" : "";
    case Action::Type: return s.name.empty() ? "type wants the text to type" : "";
    case Action::Wait: return s.seconds <= 0 ? "wait wants a number of seconds above 0" : "";
    // An empty name means that the pattern in FromText did not match, so the message quotes the
    // text as written, which only StepText still holds.
    case Action::Until: return s.name.empty() ? "until wants \"scene NAME loaded\", not \"" + t.until + "\"" : "";
    case Action::Hold:
      if (std::none_of(std::begin(kControlNames), std::end(kControlNames), [&](const char* c) { return s.name == c; }))
        return "hold names no control: '" + s.name + "' is none of left, right, jump, attack, dash, skill";
      return s.frames < 1 ? "hold wants \"frames\": 1 or more" : "";
  }
  return "";
}

Step FromText(Action action, const StepText& t) {
  Step s;
  s.action = action;
  s.to = t.to;
  s.tolerance = t.tolerance;
  s.jumpAt = t.jumpAt;
  // Three members share one count. Actions other than jump, dash and skill get the skill default
  // of 1 here and do not use it.
  s.count = action == Action::Jump ? t.jump : action == Action::Dash ? t.dash : t.skill;
  s.range = t.range;
  s.ifShown = t.ifShown;
  s.seconds = t.wait;
  s.frames = t.frames;
  s.budget = t.budget;
  switch (action) {
    case Action::Strike: s.name = t.strike; break;
    case Action::Tap: s.name = t.tap; break;
    case Action::Type: s.name = t.type; break;
    case Action::Hold: s.name = t.hold; break;
    case Action::Until: {
      static const std::regex kScene(R"(scene (\S+) loaded)");
      std::smatch m;
      // The whole text has to match: "scene Town loaded" gives Town, while a scene name with a
      // space in it matches nothing and leaves the name empty for Fault to report.
      if (std::regex_match(t.until, m, kScene)) s.name = m[1];
      break;
    }
    default: break;
  }
  return s;
}

std::optional<Step> ReadStep(const Json& j, const std::string& where, LoadErrors& errors) {
  if (!j.is_object()) {
    errors.Add(where + ": a step is an object such as {\"goto\": [12]}");
    return std::nullopt;
  }
  std::vector<const ActionForm*> named;
  for (const ActionForm& form : kForms)
    if (j.contains(form.key)) named.push_back(&form);
  // None would leave the step without an action, and two would leave it unclear which comes first,
  // so both are errors.
  if (named.size() != 1) {
    errors.Add(where + ": a step names exactly one of goto, jump, strike, dash, skill, tap, type, wait, until, hold");
    return std::nullopt;
  }
  const ActionForm& form = *named.front();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const bool goes = it.key() == form.key ||
                      std::any_of(form.with.begin(), form.with.end(), [&](const char* w) { return it.key() == w; });
    if (!goes) errors.Add(fmt::format("{}: '{}' does not go with {}", where, it.key(), form.key));
  }
  StepText text;
  // Counted after the check for members that do not go with the action. Such a member does not
  // stop the reading, so faults in the values are reported in the same pass; LoadRoute still
  // refuses the route, as it compares the total.
  const size_t before = errors.list.size();
  FieldSet f(j, nullptr, &errors, where);
  text.Fields(f);
  if (errors.list.size() > before) return std::nullopt;
  Step step = FromText(form.action, text);
  if (std::string fault = Fault(step, text); !fault.empty()) {
    errors.Add(where + ": " + fault);
    return std::nullopt;
  }
  if (step.budget < 1) {
    errors.Add(where + ": budget must be 1 frame or more");
    return std::nullopt;
  }
  // A wait takes its own time; a hold its frames once the hero has control.
  if (step.action == Action::Wait) step.budget = static_cast<int>(std::lround(step.seconds * 60)) + 1;
  // The frames are added to the budget because the step may first wait for the hero's control.
  // With frames 60 and the default of 1800 the step may take 1860.
  if (step.action == Action::Hold) step.budget += step.frames;
  return step;
}

}  // namespace

// The store's keys are data, not declared names: ReadPlant reads them.
void Plant::Fields(FieldSet& f) {
  f("slot", slot);
  f("guideSeen", guideSeen);
}

void Start::Fields(FieldSet& f) {
  f("scene", scene);
  f("seed", seed);
}

std::string Step::Describe() const {
  auto numbers = [](const std::vector<float>& v) {
    std::string s;
    for (float x : v) s += (s.empty() ? "" : ", ") + fmt::format("{:g}", x);
    return "[" + s + "]";
  };
  switch (action) {
    case Action::Goto: return "goto " + numbers(to);
    case Action::Jump: return fmt::format("jump {}", count);
    case Action::Strike: return "strike " + name;
    case Action::Dash: return fmt::format("dash {}", count);
    case Action::Skill: return fmt::format("skill {}", count);
    case Action::Tap: return "tap " + name;
    case Action::Type: return "type " + name;
    case Action::Wait: return fmt::format("wait {:g} s", seconds);
    case Action::Until: return "until scene " + name + " loaded";
    case Action::Hold: return fmt::format("hold {} for {} frames", name, frames);
  }
  return "?";
}

std::string Route::SceneArgument() const {
  if (start.scene.empty()) return "";  // the runner starts with the build list's first scene
  // A slash or the ending .scene.json marks a file; other text is passed on unchanged as a scene
  // name. "Town" stays "Town", and "Town.scene.json" is looked up beside the route file.
  const bool isFile = start.scene.find('/') != std::string::npos || start.scene.ends_with(".scene.json");
  if (!isFile) return start.scene;
  std::filesystem::path p(start.scene);
  // Relative to the route file's folder, not the working directory: in routes/a.json,
  // "../scenes/x.scene.json" becomes the absolute path of scenes/x.scene.json.
  if (p.is_relative()) p = std::filesystem::path(file).parent_path() / p;
  return std::filesystem::absolute(p).lexically_normal().string();
}

namespace {

void ReadPlant(const Json& j, const std::string& where, Plant& plant, LoadErrors& errors) {
  if (!j.is_object()) return errors.Add(where + ": expected an object");
  // Set before any member is read, so an empty plant object also counts as given, and
  // PlantSaveFolder then opens and saves the preferences with no key texts to write.
  plant.given = true;
  FieldSet f(j, nullptr, &errors, where);
  plant.Fields(f);
  // The store is read by hand below and not declared in Plant::Fields, so it has to be named here
  // to be accepted.
  f.CheckUnknown({"store"});
  if (!j.contains("store")) return;
  const Json& store = j["store"];
  if (!store.is_object()) return errors.Add(where + ".store: expected an object of key names and their texts");
  // A string as it stands, anything else as its JSON text.
  for (auto it = store.begin(); it != store.end(); ++it)
    plant.store.emplace_back(it.key(), it->is_string() ? it->get<std::string>() : it->dump());
}

}  // namespace

std::optional<Route> LoadRoute(const std::string& path, LoadErrors& errors) {
  std::ifstream in(path);
  if (!in) {
    errors.Add(path + ": cannot be read");
    return std::nullopt;
  }
  // Parses without exceptions and skips comments in the file. Malformed text gives a discarded
  // value, which the next test catches.
  Json j = Json::parse(in, nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) {
    errors.Add(path + ": not a JSON object");
    return std::nullopt;
  }
  Route r;
  r.file = path;
  // The list may already hold errors from the caller, so success is judged by its growth and not
  // by its being empty.
  const size_t before = errors.list.size();
  FieldSet top(j, nullptr, &errors, path);
  top.CheckUnknown({"start", "steps"});
  if (!j.contains("start") || !j["start"].is_object()) {
    errors.Add(path + ": start: missing, or not an object");
  } else {
    FieldSet f(j["start"], nullptr, &errors, path + ": start");
    r.start.Fields(f);
    f.CheckUnknown({"plant"});
    if (j["start"].contains("plant")) ReadPlant(j["start"]["plant"], path + ": start.plant", r.start.plant, errors);
    if (r.start.seed < 0) errors.Add(path + ": start.seed: must be 0 or more");
  }
  if (!j.contains("steps") || !j["steps"].is_array() || j["steps"].empty()) {
    errors.Add(path + ": steps: missing, or not a list of steps");
  } else {
    for (size_t i = 0; i < j["steps"].size(); ++i)
      if (auto s = ReadStep(j["steps"][i], fmt::format("{}: step {}", path, i + 1), errors)) r.steps.push_back(*s);
  }
  if (errors.list.size() > before) return std::nullopt;
  return r;
}

}  // namespace route
