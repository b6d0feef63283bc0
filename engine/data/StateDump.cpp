/*
 * Turns live objects into ordered JSON and writes it to a text file. WriteStateDump asks DumpState
 * for the whole tree; DumpState walks the loaded scenes and calls DumpObject for each living
 * object. DumpObject lets every component write its own fields through a FieldSet, with a codec
 * that turns object references into paths. The codec's reading half only reports an error.
 */
#include "engine/data/StateDump.h"

#include <fstream>

#include "engine/runtime/Log.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

// References are written as the path of the object they name.
class PathCodec : public RefCodec {
 public:
  GameObject* ReadObject(const Json&, std::string& error) override {
    error = "a state dump is not read back";
    return nullptr;
  }
  OrderedJson WriteObject(const GameObject* o) override { return o->Path(); }
};

}  // namespace

OrderedJson DumpObject(const GameObject& go) {
  PathCodec codec;
  OrderedJson o;
  o["path"] = go.Path();
  o["tag"] = go.tag;
  o["layer"] = go.layer;
  o["activeSelf"] = go.activeSelf();
  o["activeInHierarchy"] = go.activeInHierarchy();
  Vector3 p = go.transform()->position();
  o["position"] = {{"x", p.x}, {"y", p.y}, {"z", p.z}};
  Vector3 s = go.transform()->localScale();
  o["localScale"] = {{"x", s.x}, {"y", s.y}, {"z", s.z}};
  OrderedJson comps = OrderedJson::array();
  for (auto& c : go.components()) {
    OrderedJson cj;
    cj["type"] = c->TypeName();
    // Components that are no Behaviour have no enabled flag, so their entry lacks the key.
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) cj["enabled"] = b->enabled();
    OrderedJson fields = OrderedJson::object();
    FieldSet f(fields, &codec);
    c->Fields(f);
    // The move has to follow Fields, which fills this object through `f`.
    cj["fields"] = std::move(fields);
    std::vector<std::pair<std::string, std::string>> state;
    c->DescribeState(state);
    // A component that describes no state gets no "state" key, not an empty one.
    if (!state.empty()) {
      OrderedJson sj = OrderedJson::object();
      for (auto& [name, text] : state) sj[name] = text;
      cj["state"] = std::move(sj);
    }
    comps.push_back(std::move(cj));
  }
  o["components"] = std::move(comps);
  return o;
}

OrderedJson DumpState() {
  OrderedJson scenes = OrderedJson::array();
  for (Scene* s : SceneManager::LoadedScenes()) {
    OrderedJson objects = OrderedJson::array();
    for (auto& go : s->objects()) {
      // The scene's list can hold objects that are no longer alive; they get no entry.
      if (go->IsAlive()) objects.push_back(DumpObject(*go));
    }
    scenes.push_back({{"scene", s->name()}, {"objects", std::move(objects)}});
  }
  return scenes;
}

bool WriteStateDump(const std::string& path) {
  std::ofstream out(path, std::ios::trunc);
  out << DumpState().dump(1) << "\n";
  out.close();  // the last bytes reach the file here, and so may a full disk
  // Stream errors stick, so this one check covers a failed open, write or close.
  if (!out) {
    Log::Error("could not write the state dump to {}", path);
    return false;
  }
  return true;
}

}  // namespace engine
