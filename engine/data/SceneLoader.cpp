/*
 * Builds scenes and templates from JSON and copies object trees. A Builder first creates the
 * objects and their components while only noting where the field data lies; Finish then reads
 * fields, applies template overrides and calls OnLoaded, by which time the ids of the whole file
 * are known. A placed template is a CloneTree copy with the file's values laid over it. CloneTree
 * creates its copies first too, then saves component fields to JSON and loads them into the
 * counterparts. Both ways use FieldSet, with a codec that decides what a reference to an object
 * means.
 */
#include "engine/data/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <unordered_map>

#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// References by authored id, within one file.
class IdCodec : public RefCodec {
 public:
  // Filled by ReadCommon as objects are built, so a reference to an object further down the file
  // can be resolved only after building has ended. Children inside a placed template get no entry,
  // as only its root is given an id by the file.
  std::unordered_map<int64_t, GameObject*> ids;
  GameObject* ReadObject(const Json& v, std::string& error) override {
    if (!v.is_number_integer()) {
      error = "expected an object id or a template name";
      return nullptr;
    }
    auto it = ids.find(v.get<int64_t>());
    if (it == ids.end()) {
      error = "no object with id " + std::to_string(v.get<int64_t>());
      return nullptr;
    }
    return it->second;
  }
  // Searches the whole map, since it is keyed the other way round. An object without an authored
  // id is written as null.
  OrderedJson WriteObject(const GameObject* o) override {
    for (auto& [id, go] : ids)
      if (go == o) return id;
    return nullptr;
  }
};

// References while copying a tree: objects inside it map to their copies.
class CloneCodec : public RefCodec {
 public:
  // Original to copy. It must hold the whole tree before fields are read; an object missing from
  // it would be taken as lying outside the tree.
  std::unordered_map<const GameObject*, GameObject*> map;
  GameObject* ReadObject(const Json& v, std::string& error) override {
    auto* o = dynamic_cast<GameObject*>(Object::FindByInstanceID(v.get<int>()));
    if (!o) {
      error = "the referenced object is gone";
      return nullptr;
    }
    auto it = map.find(o);
    // A reference to a part of the tree leads to that part's copy, and one to an outside object
    // stays with that object. If a child with instance id 12 was copied, a stored 12 finds the
    // original child and then its copy.
    return it == map.end() ? o : it->second;
  }
  OrderedJson WriteObject(const GameObject* o) override {
    // The tree is checked before the template name: when a template itself is copied, a reference
    // to its own root must lead to the copy, and a name would lead back to the template.
    if (!map.count(o)) {
      std::string t = Assets::TemplateNameOf(o);
      if (!t.empty()) return t;
    }
    return o->GetInstanceID();
  }
};

// The member the parser is in ("objects[0].components[1].speed"), followed
// from its events, for faults the parser reports without a place.
class JsonTrail {
 public:
  // In {"objects": [{}, {"speed": 1e999}]} the end of the first object moves the list's index to
  // 1, then the key sets "speed". The number fails before its value event, so the path still reads
  // "objects[1].speed".
  bool Follow(Json::parse_event_t e, const Json& parsed) {
    switch (e) {
      case Json::parse_event_t::object_start: levels_.push_back({false, 0, ""}); break;
      case Json::parse_event_t::array_start: levels_.push_back({true, 0, ""}); break;
      case Json::parse_event_t::key:
        if (!levels_.empty()) levels_.back().key = parsed.get<std::string>();
        break;
      case Json::parse_event_t::object_end:
      // A container that ends is also an element of whatever encloses it. After its own level is
      // removed it must therefore count like a plain value, or the index of a list of objects
      // would stay at 0.
      case Json::parse_event_t::array_end:
        if (!levels_.empty()) levels_.pop_back();
        [[fallthrough]];
      case Json::parse_event_t::value:
        if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
        break;
    }
    // Returning true makes the parser keep the value; false would drop it from the result.
    return true;
  }
  std::string Path() const {
    std::string p;
    for (const Level& l : levels_) {
      if (l.array) p += "[" + std::to_string(l.index) + "]";
      else p += (p.empty() ? "" : ".") + l.key;
    }
    return p.empty() ? "<root>" : p;
  }

 private:
  struct Level {
    bool array;
    size_t index;     // elements of a list read so far
    std::string key;  // the member of an object being read
  };
  std::vector<Level> levels_;
};

// Fields that wait for Finish. The pointer leads into the parsed document, so that must stay alive
// and unchanged until Finish has run.
struct PendingFields {
  Component* component;
  const Json* json;
  std::string where;
};

// The same wait for a placed template's overrides, which may also refer to objects by id. root is
// the placed copy, not the template.
struct PendingOverride {
  GameObject* root;
  const Json* overrides;
  std::string where;
};

// The state of one file's load, used once: BuildObject for the top objects, then a single Finish.
struct Builder {
  Scene& scene;
  const std::string& file;
  LoadErrors& errors;
  IdCodec codec;
  std::vector<PendingFields> fields;
  std::vector<PendingOverride> overrides;
  // Objects in the order they were made, parents before children, including those copied from
  // templates. Finish goes through it to call OnLoaded.
  std::vector<GameObject*> built;

  // A wrong layer on a child reads "file: Root/Child.layer: message".
  void Error(const std::string& path, const std::string& field, const std::string& msg) {
    errors.Add(file + ": " + (path.empty() ? "<root>" : path) + (field.empty() ? "" : "." + field) + ": " + msg);
  }

  // name, tag, layer, active, position, rotation, scale, id
  void ReadCommon(GameObject& go, const Json& j, const std::string& path) {
    // Used for new objects and placed templates alike. A member that is absent or wrong changes
    // nothing, so a placed template keeps its own tag, layer and the rest unless the file gives
    // them.
    if (auto it = j.find("name"); it != j.end()) {
      if (it->is_string()) go.name = it->get<std::string>();
      else Error(path, "name", "expected a string");
    }
    if (auto it = j.find("tag"); it != j.end()) {
      if (it->is_string()) go.tag = it->get<std::string>();
      else Error(path, "tag", "expected a string");
    }
    if (auto it = j.find("layer"); it != j.end()) {
      // A number outside the range fails this test, isn't a string either, and so ends at the last
      // error, together with values of other types.
      if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() < Layers::kCount) {
        go.layer = static_cast<int>(it->get<int64_t>());
      } else if (it->is_string()) {
        int l = Layers::NameToLayer(it->get<std::string>());
        if (l < 0) Error(path, "layer", "unknown layer '" + it->get<std::string>() + "'");
        else go.layer = l;
      } else {
        Error(path, "layer", "expected a layer number 0-31 or a layer name");
      }
    }
    if (auto it = j.find("active"); it != j.end()) {
      if (it->is_boolean()) go.SetActive(it->get<bool>());
      else Error(path, "active", "expected a bool");
    }
    // No codec is needed because only vectors and a rotation are read. CheckUnknown isn't called
    // either: the callers have already compared the members with their own lists.
    FieldSet f(j, nullptr, &errors, file + ": " + (path.empty() ? "<root>" : path));
    // Read over the present values, so that giving only "position" to a template scaled by 2 moves
    // it and keeps the scale.
    Vector3 pos = go.transform()->localPosition(), scale = go.transform()->localScale();
    Quaternion rot = go.transform()->localRotation();
    f("position", pos);
    f("rotation", rot);
    f("scale", scale);
    go.transform()->SetLocalPosition(pos);
    go.transform()->SetLocalRotation(rot);
    go.transform()->SetLocalScale(scale);
    if (auto it = j.find("id"); it != j.end()) {
      if (!it->is_number_integer()) {
        // emplace doesn't replace an entry, so after a duplicate the id still names the first
        // object that had it.
        Error(path, "id", "expected an integer");
      } else if (!codec.ids.emplace(it->get<int64_t>(), &go).second) {
        Error(path, "id", "duplicate id " + std::to_string(it->get<int64_t>()));
      }
    }
  }

  static std::string ChildPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
  }

  static std::string TooDeep() {
    return "objects nest more than " + std::to_string(SceneLoader::kMaxDepth) + " deep";
  }

  // `depth` counts from 1 for an object at the top of the file.
  GameObject* BuildObject(const Json& j, Transform* parent, const std::string& parentPath, int depth) {
    if (!j.is_object()) {
      Error(parentPath, "", "expected an object");
      return nullptr;
    }
    // A name of the wrong type is reported with the other common members.
    std::string name = "GameObject";
    // The name falls back from "name" to the template's name to "GameObject". It is settled before
    // anything else because error paths are made from it.
    if (auto t = j.find("template"); t != j.end() && t->is_string()) name = t->get<std::string>();
    if (auto n = j.find("name"); n != j.end() && n->is_string()) name = n->get<std::string>();
    std::string path = ChildPath(parentPath, name);
    // Placed templates take a separate route because their members differ: they have "overrides"
    // and may not list "components" or "children".
    if (j.contains("template")) return BuildPlaced(j, parent, path, depth);

    static const char* known[] = {"id", "name", "tag", "layer", "active", "position",
                                  "rotation", "scale", "components", "children"};
    for (auto it = j.begin(); it != j.end(); ++it)
      if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) ==
          std::end(known))
        Error(path, it.key(), "unknown field");

    // Unknown members above don't stop the build; the object is still made so that faults in its
    // components and children are found in the same load.
    GameObject* go = scene.CreateObject(name, parent);
    built.push_back(go);
    ReadCommon(*go, j, path);
    if (auto it = j.find("components"); it != j.end()) {
      if (!it->is_array()) {
        Error(path, "components", "expected a list");
      } else {
        for (size_t i = 0; i < it->size(); ++i) AddComponent(*go, (*it)[i], path, i);
      }
    }
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) {
        Error(path, "children", "expected a list");
      } else if (depth >= SceneLoader::kMaxDepth && !it->empty()) {
        // An object at the maximum depth is allowed but its children would lie one level too deep.
        // An empty list there does no harm and passes.
        Error(path, "children", TooDeep());
      } else {
        for (auto& c : *it) BuildObject(c, go->transform(), path, depth + 1);
      }
    }
    return go;
  }

  void AddComponent(GameObject& go, const Json& cj, const std::string& path, size_t index) {
    std::string where = path + ".components[" + std::to_string(index) + "]";
    // The order of these tests matters: operator[] on a const object requires the key to exist, so
    // contains has to come first.
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
      errors.Add(file + ": " + where + ": expected {\"type\": ..., fields...}");
      return;
    }
    std::string type = cj["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    if (!info) {
      errors.Add(file + ": " + where + ".type: unknown component type '" + type + "'");
      return;
    }
    std::unique_ptr<Component> c = info->create();
    // Not a declared field, so it is handled here and named to CheckUnknown in Finish. It is set
    // before the component is added, so the component joins the object in its authored state.
    if (auto e = cj.find("enabled"); e != cj.end()) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (!e->is_boolean()) errors.Add(file + ": " + path + "." + type + ".enabled: expected a bool");
      else if (!b) errors.Add(file + ": " + path + "." + type + ".enabled: this component has no enabled switch");
      else b->SetEnabled(e->get<bool>());
    }
    Component* added = go.AddComponent(std::move(c));
    // Only noted for now, since a reference in it may name an object not yet built. The raw
    // pointer stays usable because the object owns the component.
    fields.push_back({added, &cj, file + ": " + path + "." + type});
  }

  GameObject* BuildPlaced(const Json& j, Transform* parent, const std::string& path, int depth) {
    static const char* known[] = {"template", "id", "name", "tag", "layer", "active",
                                  "position", "rotation", "scale", "overrides"};
    for (auto it = j.begin(); it != j.end(); ++it)
      if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) ==
          std::end(known))
        Error(path, it.key(), "unknown field");
    if (!j["template"].is_string()) {
      Error(path, "template", "expected a template name");
      return nullptr;
    }
    std::string err;
    GameObject* tmpl = Assets::Load<GameObject>(j["template"].get<std::string>(), &err);
    if (!tmpl) {
      Error(path, "template", err);
      return nullptr;
    }
    // The copied root takes this object's own level, hence the minus one: a template 3 levels high
    // placed at depth 2 reaches level 4.
    if (depth - 1 + Height(*tmpl) > SceneLoader::kMaxDepth) {
      Error(path, "template", "placed here, its " + TooDeep());
      return nullptr;
    }
    // Copied first and then overlaid by ReadCommon, so the file's values win over the template's.
    GameObject* go = SceneLoader::CloneTree(*tmpl, scene, parent);
    std::vector<GameObject*> tree;
    Collect(go, tree);
    // The copied parts join the list so that their components get OnLoaded here as well, with the
    // overrides already applied.
    built.insert(built.end(), tree.begin(), tree.end());
    ReadCommon(*go, j, path);
    if (auto it = j.find("overrides"); it != j.end()) {
      if (!it->is_object()) Error(path, "overrides", "expected an object");
      else overrides.push_back({go, &*it, path});
    }
    return go;
  }

  // Levels of a loaded tree (a template's, so at most kMaxDepth).
  static int Height(const GameObject& g) {
    // An object without children has height 1, so the result counts levels and not steps between
    // them.
    int below = 0;
    for (Transform* c : g.transform()->children()) below = std::max(below, Height(*c->gameObject()));
    return below + 1;
  }

  static void Collect(GameObject* g, std::vector<GameObject*>& out) {
    out.push_back(g);
    for (Transform* c : g->transform()->children()) Collect(c->gameObject(), out);
  }

  void ApplyOverrides(const PendingOverride& o) {
    for (auto it = o.overrides->begin(); it != o.overrides->end(); ++it) {
      const std::string& key = it.key();
      // The last slash divides the child path from the component type: "Arm/Hand/Light" means the
      // Light on Arm/Hand, while "Light" alone means one on the root.
      size_t slash = key.rfind('/');
      std::string childPath = slash == std::string::npos ? "" : key.substr(0, slash);
      std::string type = slash == std::string::npos ? key : key.substr(slash + 1);
      GameObject* target = o.root;
      if (!childPath.empty()) {
        Transform* t = o.root->transform()->Find(childPath);
        if (!t) {
          Error(o.where, "overrides." + key, "no child '" + childPath + "' in the template");
          continue;
        }
        target = t->gameObject();
      }
      Component* comp = nullptr;
      // The first component with exactly this type name takes the override.
      for (auto& c : target->components())
        if (c->TypeName() == type) {
          comp = c.get();
          break;
        }
      if (!comp) {
        Error(o.where, "overrides." + key, "no component '" + type + "' on that object");
        continue;
      }
      if (!it->is_object()) {
        Error(o.where, "overrides." + key, "expected an object of fields");
        continue;
      }
      // Reads over the values copied from the template, so only the members listed here change.
      // The codec is the file's, so references in an override name this file's ids.
      FieldSet f(*it, &codec, &errors, file + ": " + o.where + ".overrides." + key);
      comp->Fields(f);
      f.CheckUnknown({"enabled"});
      if (auto e = it->find("enabled"); e != it->end()) {
        auto* b = dynamic_cast<Behaviour*>(comp);
        if (!e->is_boolean()) Error(o.where, "overrides." + key + ".enabled", "expected a bool");
        else if (!b) Error(o.where, "overrides." + key + ".enabled", "this component has no enabled switch");
        else b->SetEnabled(e->get<bool>());
      }
    }
  }

  void Finish() {
    // The order is needed: fields and overrides want the complete id map, and OnLoaded comes last
    // so that a component finds its values and references in place. This also runs after earlier
    // errors, to gather as many as it can in one load, so OnLoaded may meet fields still at their
    // defaults.
    for (auto& p : fields) {
      FieldSet f(*p.json, &codec, &errors, p.where);
      p.component->Fields(f);
      f.CheckUnknown({"type", "enabled"});
    }
    for (auto& o : overrides) ApplyOverrides(o);
    for (GameObject* go : built) {
      for (auto& c : go->components()) {
        LoadContext ctx(errors, file + ": " + go->Path() + "." + c->TypeName());
        c->OnLoaded(ctx);
      }
    }
  }
};

}  // namespace

bool SceneLoader::ReadJson(const std::string& path, Json& out, LoadErrors& errors) {
  // Binary mode hands the parser the bytes as they are, so the positions it reports match the
  // file.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.Add(path + ": cannot open the file");
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return ParseJson(ss.str(), path, out, errors);
}

bool SceneLoader::ParseJson(const std::string& text, const std::string& file, Json& out, LoadErrors& errors) {
  JsonTrail trail;
  try {
    // Assigned only when parsing succeeds; out keeps its old value if an exception is thrown.
    out = Json::parse(text, [&](int, Json::parse_event_t e, Json& parsed) { return trail.Follow(e, parsed); });
  } catch (const Json::parse_error& e) {
    errors.Add(file + ": bad JSON: " + e.what());
    return false;
  } catch (const Json::exception& e) {
    // A number beyond a double's range: the parser's message names the literal, the trail its member.
    std::string what = e.what();
    // The library begins its messages with a bracketed identifier and a space. The text after that
    // is kept, or the whole message if there is no such prefix.
    size_t cut = what.find("] ");
    errors.Add(file + ": " + trail.Path() + ": " + (cut == std::string::npos ? what : what.substr(cut + 2)));
    return false;
  }
  return true;
}

bool SceneLoader::BuildScene(Scene& scene, const Json& doc, const std::string& file, LoadErrors& errors) {
  // The list may already hold errors from other work, so success means that it hasn't grown, not
  // that it is empty.
  size_t before = errors.list.size();
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    errors.Add(file + ": expected {\"objects\": [...]}");
    return false;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects" && it.key() != "name") errors.Add(file + "." + it.key() + ": unknown field");
  if (doc.contains("name") && !doc["name"].is_string()) errors.Add(file + ".name: expected a string");
  Builder b{scene, file, errors, {}, {}, {}, {}};
  // Held until Finish is done, so the hold covers building, fields, overrides and OnLoaded. The
  // early return for a bad document comes before it, which keeps the two calls paired.
  scene.HoldActivation(true);
  for (auto& o : doc["objects"]) b.BuildObject(o, nullptr, "", 1);
  b.Finish();
  scene.HoldActivation(false);
  // On false the objects that were built are still in the scene; getting rid of them is up to the
  // caller.
  return errors.list.size() == before;
}

// The document is one object, not a list, and its root is built at depth 1. With any error the
// result is null, though what was built stays in the holder.
GameObject* SceneLoader::BuildTemplate(Scene& holder, const Json& doc, const std::string& file, LoadErrors& errors) {
  size_t before = errors.list.size();
  Builder b{holder, file, errors, {}, {}, {}, {}};
  GameObject* root = b.BuildObject(doc, nullptr, "", 1);
  b.Finish();
  return errors.list.size() == before ? root : nullptr;
}

GameObject* SceneLoader::CloneTree(const GameObject& original, Scene& into, Transform* parent) {
  CloneCodec codec;
  // Each source component with its copy. Their fields wait until the whole tree is copied, because
  // a reference may point to a part that comes later.
  std::vector<std::pair<Component*, Component*>> pairs;
  // The tree as it is before copying (the copy may go under a part of it). A
  // child whose own destruction was asked for is left out; one going only
  // with the original (being destroyed as a whole) is copied.
  std::unordered_map<const GameObject*, std::vector<const GameObject*>> kids;
  std::function<void(const GameObject&)> take = [&](const GameObject& g) {
    auto& list = kids[&g];
    for (Transform* child : g.transform()->children()) {
      const GameObject* kid = child->gameObject();
      if (kid->scene() && kid->scene()->DestroyRequestedFor(kid)) continue;
      list.push_back(kid);
      take(*kid);
    }
  };
  take(original);
  into.HoldActivation(true);
  std::function<GameObject*(const GameObject&, Transform*)> copy = [&](const GameObject& src, Transform* p) {
    GameObject* go = into.CreateObject(src.name, p);
    // Entered as soon as the copy exists and before its children are made, so the map is complete
    // when the outermost call returns.
    codec.map[&src] = go;
    go->tag = src.tag;
    go->layer = src.layer;
    go->SetActive(src.activeSelf());
    go->transform()->SetLocalPosition(src.transform()->localPosition());
    go->transform()->SetLocalRotation(src.transform()->localRotation());
    go->transform()->SetLocalScale(src.transform()->localScale());
    for (auto& c : src.components()) {
      if (c->destroyRequested()) continue;
      // typeid needs the object itself, through a reference, to give its actual type; applied to a
      // pointer it would give the pointer's type.
      const Component& original = *c;
      const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(typeid(original)));
      // An unregistered type can't be created, so that component is left out with a log entry and
      // the rest of the tree is still copied.
      if (!info) {
        Log::Error("cannot copy a component of unregistered type {} on '{}'", typeid(original).name(), src.name);
        continue;
      }
      std::unique_ptr<Component> nc = info->create();
      auto* sb = dynamic_cast<Behaviour*>(c.get());
      auto* nb = dynamic_cast<Behaviour*>(nc.get());
      // The enabled switch isn't passed through Fields below, so it is carried over by hand.
      if (sb && nb) nb->SetEnabled(sb->enabled());
      pairs.emplace_back(c.get(), go->AddComponent(std::move(nc)));
    }
    // Goes by the list taken beforehand, not the live children: if the copy is put under its
    // original, it becomes a child there, and walking the live tree would copy the copy without
    // end.
    for (const GameObject* kid : kids[&src]) copy(*kid, go->transform());
    return go;
  };
  GameObject* root = copy(original, parent);
  for (auto& [src, dst] : pairs) {
    OrderedJson saved = OrderedJson::object();
    // Saving and loading share one codec: WriteObject stores what ReadObject then turns into the
    // copy or the outside object.
    FieldSet out(saved, &codec);
    src->Fields(out);
    // FieldSet writes an OrderedJson but reads a Json. These are different types, and going
    // through text converts one to the other.
    Json in = Json::parse(saved.dump());
    LoadErrors errors;
    FieldSet f(in, &codec, &errors, "copy of " + original.name + "." + dst->TypeName());
    dst->Fields(f);
    // A field that can't be read is only logged. The caller still gets the copy, with that field
    // as the failed read left it.
    for (auto& e : errors.list) Log::Error("{}", e);
  }
  into.HoldActivation(false);
  return root;
}

}  // namespace engine
