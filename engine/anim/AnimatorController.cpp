/*
 * Turns an animator controller's JSON document into tables of parameters, clips, states and
 * transitions, and looks entries up in them. Load reads the file and hands it to Parse, which
 * works in order of dependency: parameters, clips, states that name clips, then transitions that
 * name states and parameters. Names become vector indices on the way, so these vectors must not be
 * reordered afterwards. Parse goes on past a faulty member and gathers its errors, so one load can
 * report several; it decides only at the end whether to return the controller.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/data/SceneLoader.h"
#include "engine/runtime/Application.h"

namespace engine {
namespace {

// The file's records as authored; names are resolved to indices afterwards.
struct ParameterDoc {
  // `type` starts empty, which Parse rejects, so a parameter has no default type.
  std::string name, type;
  void Fields(FieldSet& f) {
    f("name", name);
    f("type", type);
  }
};
struct ConditionDoc {
  // The default mode suits bools and triggers only. A condition on an int has to name its mode, or
  // Parse reports that "if" does not apply.
  std::string parameter, mode = "if";
  int value = 0;
  void Fields(FieldSet& f) {
    f("parameter", parameter);
    f("mode", mode);
    f("value", value);
  }
};
// Serves both transition lists. `from` has to stay empty in "anyStateTransitions" and has to name
// a state in "transitions".
struct TransitionDoc {
  std::string from, to;
  std::vector<ConditionDoc> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  bool canTransitionToSelf = false;
  void Fields(FieldSet& f) {
    f("from", from);
    f("to", to);
    f("conditions", conditions);
    f("hasExitTime", hasExitTime);
    f("exitTime", exitTime);
    f("canTransitionToSelf", canTransitionToSelf);
  }
};
struct StateDoc {
  // An empty `clip` makes a state without motion, while a name that matches no clip is an error.
  std::string name, clip;
  float speed = 1;
  void Fields(FieldSet& f) {
    f("name", name);
    f("clip", clip);
    f("speed", speed);
  }
};
struct FrameDoc {
  Ref<Sprite> sprite;
  float time = 0.1f;
  void Fields(FieldSet& f) {
    f("sprite", sprite);
    f("time", time);
  }
};
struct CurveDoc {
  std::string path, property;
  std::vector<Keyframe> keys;
  void Fields(FieldSet& f) {
    f("path", path);
    f("property", property);
    f("keys", keys);
  }
};
struct EventDoc {
  float time = 0;
  std::string method;
  void Fields(FieldSet& f) {
    f("time", time);
    f("method", method);
  }
};
// The "events" member is not read here, because an event's argument can be of several types. Parse
// reads it from the raw JSON instead.
struct ClipDoc {
  std::string name;
  bool loop = false;
  // 0 or less lets Parse work the length out from the clip's contents.
  float length = 0;
  std::vector<FrameDoc> frames;
  std::vector<CurveDoc> curves;
  void Fields(FieldSet& f) {
    f("name", name);
    f("loop", loop);
    f("length", length);
    f("frames", frames);
    f("curves", curves);
  }
};

// Builds the position shown in error messages: "clips" and 2 give "clips[2]".
std::string Item(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

// Reads a list member of records, each checked for unknown members.
template <typename T>
std::vector<T> ReadList(const Json& doc, const char* key, const std::string& file, LoadErrors& errors,
                        std::initializer_list<const char*> extra = {}) {
  std::vector<T> out;
  auto it = doc.find(key);
  // A missing list counts as an empty one. Where a list must have entries, as with the states, the
  // caller checks that.
  if (it == doc.end()) return out;
  if (!it->is_array()) {
    errors.Add(file + "." + key + ": expected a list");
    return out;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const Json& j = (*it)[i];
    std::string where = file + "." + Item(key, i);
    if (!j.is_object()) {
      errors.Add(where + ": expected an object");
      // A default record stands in for the bad one so that record i still matches element i of the
      // JSON list. Parse relies on this when it goes back to the raw clip for its events, and when
      // it numbers its messages.
      out.emplace_back();
      continue;
    }
    T t;
    FieldSet f(j, nullptr, &errors, where);
    t.Fields(f);
    // `extra` holds the members the caller reads by itself, such as a clip's "events", which would
    // otherwise be reported as unknown.
    f.CheckUnknown(extra);
    out.push_back(std::move(t));
  }
  return out;
}

// An event's argument; a number beyond its type's range is an error through `f`.
bool ReadArg(const Json& j, MessageArg& arg, FieldSet& f, const std::string& where) {
  // Integers are tested before numbers in general, since is_number() is true for both: 1 arrives
  // as an int and 1.5 as a float. Null, a list or an object returns false and leaves `arg` as it
  // was.
  if (j.is_boolean()) {
    arg = j.get<bool>();
  } else if (j.is_number_integer()) {
    int n = 0;
    f.ReadValue(j, n, where);
    arg = n;
  } else if (j.is_number()) {
    float x = 0;
    f.ReadValue(j, x, where);
    arg = x;
  } else if (j.is_string()) {
    arg = j.get<std::string>();
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Adds up the frame times until the sum passes `time`. With frames of 0.1 and 0.2 s, a time of
// 0.05 gives frame 0 and 0.2 gives frame 1. A time at or past the end holds the last frame, and a
// clip without frames gives -1.
int AnimationClip::FrameAt(float time) const {
  float t = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    t += frames[i].time;
    if (time < t) return static_cast<int>(i);
  }
  return frames.empty() ? -1 : static_cast<int>(frames.size()) - 1;
}

// Returns -1 for an unknown name. Parse also calls this on the half-filled list to find names used
// twice, so it has to check before it adds the new entry.
int AnimatorController::ParameterIndex(const std::string& name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::StateIndex(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

const AnimationClip* AnimatorController::ClipNamed(const std::string& name) const {
  for (const AnimationClip& clip : clips)
    if (clip.name == name) return &clip;
  return nullptr;
}

// Null both for an index outside the states, such as -1, and for a state without a clip. The
// pointer leads into `clips` and lasts only as long as that vector is left alone.
const AnimationClip* AnimatorController::ClipOf(int state) const {
  if (state < 0 || state >= static_cast<int>(states.size())) return nullptr;
  int c = states[static_cast<size_t>(state)].clip;
  return c < 0 ? nullptr : &clips[static_cast<size_t>(c)];
}

std::string AnimatorController::PathOf(const std::string& name) {
  return Application::ContentDirectory() + "/animations/" + name + ".json";
}

std::unique_ptr<AnimatorController> AnimatorController::Load(const std::string& name, std::string& error) {
  LoadErrors errors;
  Json doc;
  std::string path = PathOf(name);
  if (!SceneLoader::ReadJson(path, doc, errors)) {
    error = errors.Joined();
    return nullptr;
  }
  auto c = Parse(doc, path, errors);
  if (!c) error = errors.Joined();
  return c;
}

std::unique_ptr<AnimatorController> AnimatorController::Parse(const Json& doc, const std::string& file,
                                                              LoadErrors& errors) {
  // The caller's list may already hold errors, so only those added from here on count against this
  // document.
  size_t before = errors.list.size();
  if (!doc.is_object()) {
    errors.Add(file + ": expected an object");
    return nullptr;
  }
  static const char* known[] = {"parameters", "defaultState", "states", "transitions", "anyStateTransitions", "clips"};
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) ==
        std::end(known))
      errors.Add(file + "." + it.key() + ": unknown member");

  auto c = std::make_unique<AnimatorController>();

  for (auto& [name, type] : ReadList<ParameterDoc>(doc, "parameters", file, errors)) {
    std::string where = file + "." + Item("parameters", c->parameters.size());
    // The type stays Int when the authored one is not recognised. The parameter is still added,
    // which keeps later indices and messages in step, and the error makes Parse return null in the
    // end.
    AnimatorParameter p{name};
    if (type == "int") {
      p.type = AnimatorParameterType::Int;
    } else if (type == "bool") {
      p.type = AnimatorParameterType::Bool;
    } else if (type == "trigger") {
      p.type = AnimatorParameterType::Trigger;
    } else {
      errors.Add(where + ".type: expected \"int\", \"bool\" or \"trigger\", got '" + type + "'");
    }
    if (name.empty() || c->ParameterIndex(name) >= 0) errors.Add(where + ".name: empty or used twice");
    c->parameters.push_back(p);
  }

  // Clips first: states name them.
  if (auto it = doc.find("clips"); it != doc.end() && it->is_array()) {
    // `docs` has one entry per JSON element, so the same i is used below to reach the raw clip.
    auto docs = ReadList<ClipDoc>(doc, "clips", file, errors, {"events"});
    for (size_t i = 0; i < docs.size(); ++i) {
      ClipDoc& d = docs[i];
      std::string where = file + "." + Item("clips", i);
      AnimationClip clip;
      clip.name = d.name;
      clip.loop = d.loop;
      float framesLength = 0;
      for (size_t k = 0; k < d.frames.size(); ++k) {
        if (d.frames[k].time <= 0) errors.Add(where + "." + Item("frames", k) + ".time: must be above 0");
        clip.frames.push_back({d.frames[k].sprite, d.frames[k].time});
        framesLength += d.frames[k].time;
      }
      // `last` becomes the latest moment anything in the clip needs: the end of the frames, a
      // curve's duration or an event's time.
      float last = framesLength;
      for (size_t k = 0; k < d.curves.size(); ++k) {
        if (d.curves[k].property.empty()) errors.Add(where + "." + Item("curves", k) + ".property: missing");
        clip.curves.push_back({d.curves[k].path, d.curves[k].property, AnimationCurve(std::move(d.curves[k].keys))});
        last = std::max(last, clip.curves.back().curve.duration());
      }
      // The conditional makes a temporary, which this reference keeps alive for the loop. A clip
      // that is not an object was already reported by ReadList and has no events here.
      const Json& events = (*it)[i].is_object() && (*it)[i].contains("events") ? (*it)[i]["events"] : Json::array();
      if (!events.is_array()) errors.Add(where + ".events: expected a list");
      for (size_t k = 0; events.is_array() && k < events.size(); ++k) {
        std::string ew = where + "." + Item("events", k);
        if (!events[k].is_object()) {
          errors.Add(ew + ": expected an object");
          continue;
        }
        EventDoc e;
        FieldSet f(events[k], nullptr, &errors, ew);
        e.Fields(f);
        f.CheckUnknown({"arg"});
        AnimationEvent ev{e.time, e.method, {}};
        // An absent "arg" is fine and leaves the event's argument at its default.
        if (auto a = events[k].find("arg"); a != events[k].end() && !ReadArg(*a, ev.arg, f, ew + ".arg"))
          errors.Add(ew + ".arg: expected a number, a string or a bool");
        if (e.method.empty()) errors.Add(ew + ".method: missing");
        if (e.time < 0) errors.Add(ew + ".time: cannot be negative");
        clip.events.push_back(std::move(ev));
        last = std::max(last, e.time);
      }
      // The sort is stable, so events at the same time keep their authored order.
      std::stable_sort(clip.events.begin(), clip.events.end(),
                       [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
      // An authored length above 0 wins, even if it is shorter than the contents. Otherwise two
      // frames of 0.1 s and an event at 0.3 s give a length of 0.3 s, not 0.2 s.
      clip.length = d.length > 0 ? d.length : last;
      for (auto& other : c->clips)
        if (other.name == clip.name) errors.Add(where + ".name: clip '" + clip.name + "' is defined twice");
      c->clips.push_back(std::move(clip));
    }
  } else if (it != doc.end()) {
    errors.Add(file + ".clips: expected a list");
  }

  auto states = ReadList<StateDoc>(doc, "states", file, errors);
  for (size_t i = 0; i < states.size(); ++i) {
    std::string where = file + "." + Item("states", i);
    AnimatorState s{states[i].name, -1, states[i].speed, {}};
    if (s.name.empty() || c->StateIndex(s.name) >= 0) errors.Add(where + ".name: empty or used twice");
    if (!states[i].clip.empty()) {
      for (size_t k = 0; k < c->clips.size(); ++k)
        if (c->clips[k].name == states[i].clip) s.clip = static_cast<int>(k);
      if (s.clip < 0) errors.Add(where + ".clip: no clip named '" + states[i].clip + "'");
    }
    c->states.push_back(std::move(s));
  }
  if (c->states.empty()) errors.Add(file + ".states: a controller needs at least one state");

  if (auto it = doc.find("defaultState"); it != doc.end()) {
    int s = it->is_string() ? c->StateIndex(it->get<std::string>()) : -1;
    if (s < 0) errors.Add(file + ".defaultState: no state named " + it->dump());
    // Falls back to the first state, so the index is never negative even after the error above.
    c->defaultState = std::max(s, 0);
  }

  // Runs only after the parameters and states are complete, because it resolves names against
  // both. A transition may therefore name a state listed later in the file.
  auto readTransitions = [&](const char* key, bool anyState) {
    auto list = ReadList<TransitionDoc>(doc, key, file, errors);
    for (size_t i = 0; i < list.size(); ++i) {
      const TransitionDoc& d = list[i];
      std::string where = file + "." + Item(key, i);
      AnimatorTransition t;
      t.hasExitTime = d.hasExitTime;
      t.exitTime = d.exitTime;
      t.canTransitionToSelf = d.canTransitionToSelf;
      t.to = c->StateIndex(d.to);
      if (t.to < 0) errors.Add(where + ".to: no state named '" + d.to + "'");
      int from = -1;
      if (anyState) {
        if (!d.from.empty()) errors.Add(where + ".from: any-state transitions have no source state");
      } else {
        from = c->StateIndex(d.from);
        if (from < 0) errors.Add(where + ".from: no state named '" + d.from + "'");
      }
      // With neither, nothing would hold the transition back.
      if (d.conditions.empty() && !d.hasExitTime)
        errors.Add(where + ": a transition needs a condition or an exit time");
      for (size_t k = 0; k < d.conditions.size(); ++k) {
        const ConditionDoc& cd = d.conditions[k];
        std::string cw = where + "." + Item("conditions", k);
        AnimatorCondition cond;
        cond.parameter = c->ParameterIndex(cd.parameter);
        cond.threshold = cd.value;
        if (cond.parameter < 0) {
          errors.Add(cw + ".parameter: no parameter named '" + cd.parameter + "'");
          // The index is used just below to look up the parameter's type, so -1 must not get that
          // far.
          continue;
        }
        static const std::pair<const char*, AnimatorConditionMode> modes[] = {
            {"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
            {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual},
            {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less}};
        auto m = std::find_if(std::begin(modes), std::end(modes), [&](auto& p) { return cd.mode == p.first; });
        AnimatorParameterType type = c->parameters[static_cast<size_t>(cond.parameter)].type;
        bool isInt = type == AnimatorParameterType::Int;
        // Relies on the order of AnimatorConditionMode: the modes after IfNot are the int
        // comparisons. "greater" fits an int, "ifNot" fits a bool but not a trigger, and an
        // unknown mode fits nothing. The test against the end comes first because `m` is
        // dereferenced after it.
        bool fits = m != std::end(modes) &&
                    (isInt ? m->second > AnimatorConditionMode::IfNot
                           : m->second == AnimatorConditionMode::If ||
                                 (type == AnimatorParameterType::Bool && m->second == AnimatorConditionMode::IfNot));
        if (!fits) {
          errors.Add(cw + ".mode: '" + cd.mode + "' does not apply to " + (isInt ? "an int" : "a bool or trigger") +
                     " parameter");
          continue;
        }
        cond.mode = m->second;
        t.conditions.push_back(cond);
      }
      if (anyState) {
        // Any-state transitions are kept on the controller and the others on their source state,
        // both in authored order. One whose source is unknown is dropped, its error already
        // recorded.
        c->anyStateTransitions.push_back(std::move(t));
      } else if (from >= 0) {
        c->states[static_cast<size_t>(from)].transitions.push_back(std::move(t));
      }
    }
  };
  readTransitions("transitions", false);
  readTransitions("anyStateTransitions", true);

  // One error is enough to reject the whole controller, so a returned one has no unresolved names.
  if (errors.list.size() != before) return nullptr;
  return c;
}

}  // namespace engine
