// Lays out the surface of every body of water in the scene files it is given,
// as the level editor does when a water's settings change: each water's
// spline keeps its two first and two last points and gets `waveCount` evenly
// spaced surface points between them. The files are rewritten in place, one
// top-level object per line as the scenes are kept; nothing else changes.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/data/FieldSet.h"
#include "engine/render/SpriteShape.h"
#include "play/world/WaterController.h"

namespace {

using engine::Json;
using engine::OrderedJson;

// The scenes' own layout: ", " and ": " between items, ASCII only.
void Write(const OrderedJson& v, std::string& out) {
  if (v.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!first) out += ", ";
      first = false;
      out += OrderedJson(it.key()).dump(-1, ' ', true) + ": ";
      Write(it.value(), out);
    }
    out += '}';
  } else if (v.is_array()) {
    out += '[';
    for (size_t i = 0; i < v.size(); ++i) {
      if (i > 0) out += ", ";
      Write(v[i], out);
    }
    out += ']';
  } else {
    out += v.dump(-1, ' ', true);
  }
}

// Spline values are single precision: each is written as the shortest text
// that reads back as the same float (a whole number without a point), and
// vectors as [x, y, z] as the scenes author them.
void Tidy(OrderedJson& v) {
  if (v.is_object() && v.size() == 3 && v.contains("x") && v.contains("y") && v.contains("z")) {
    v = OrderedJson::array({v["x"], v["y"], v["z"]});
  }
  if (v.is_structured()) {
    for (auto& item : v) Tidy(item);
  } else if (v.is_number_float()) {
    const float f = static_cast<float>(v.get<double>());
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
    const std::string text(buf, end);
    if (text.find_first_of(".e") == std::string::npos) v = std::stoll(text);
    else v = std::stod(text);
  }
}

OrderedJson* FindById(OrderedJson& objects, int64_t id) {
  for (auto& o : objects) {
    if (o.contains("id") && o["id"].is_number_integer() && o["id"].get<int64_t>() == id) return &o;
    if (o.contains("children"))
      if (OrderedJson* found = FindById(o["children"], id)) return found;
  }
  return nullptr;
}

OrderedJson* ComponentOf(OrderedJson& object, const char* type) {
  if (!object.contains("components")) return nullptr;
  for (auto& c : object["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

int64_t ReferencedId(const OrderedJson& ref) {
  if (ref.is_number_integer()) return ref.get<int64_t>();
  if (ref.is_object() && ref.contains("object") && ref["object"].is_number_integer()) return ref["object"].get<int64_t>();
  return -1;
}

// Lays out the spline of one water; false with a message when it cannot.
bool LayOut(OrderedJson& root, OrderedJson& controller, const std::string& where, std::string& error) {
  const int waveCount = controller.value("waveCount", game::WaterController{}.waveCount);
  OrderedJson* shapeObject = FindById(root["objects"], ReferencedId(controller.value("spriteShapeController", OrderedJson())));
  OrderedJson* shape = shapeObject ? ComponentOf(*shapeObject, "SpriteShapeController") : nullptr;
  if (!shape) {
    error = where + ".WaterController.spriteShapeController: names no object with a SpriteShapeController";
    return false;
  }
  engine::LoadErrors errors;
  engine::Spline spline;
  const Json in = Json::parse(shape->value("spline", OrderedJson::object()).dump());
  engine::FieldSet reader(in, nullptr, &errors, where + ".SpriteShapeController.spline");
  spline.Fields(reader);
  if (!errors.empty()) {
    error = errors.Joined();
    return false;
  }
  game::WaterController::LayOutSurface(spline, waveCount);
  OrderedJson out = OrderedJson::object();
  engine::FieldSet writer(out);
  spline.Fields(writer);
  Tidy(out);
  (*shape)["spline"] = out;
  return true;
}

int LayOutWaters(OrderedJson& root, OrderedJson& objects, const std::string& file, int& failed) {
  int done = 0;
  for (auto& o : objects) {
    const std::string where = file + ": " + o.value("name", std::string("?"));
    if (OrderedJson* controller = ComponentOf(o, "WaterController")) {
      std::string error;
      if (LayOut(root, *controller, where, error)) ++done;
      else {
        std::fprintf(stderr, "%s\n", error.c_str());
        ++failed;
      }
    }
    if (o.contains("children")) done += LayOutWaters(root, o["children"], file, failed);
  }
  return done;
}

bool RewriteScene(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot open the file\n", path.c_str());
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  OrderedJson root = OrderedJson::parse(text.str(), nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
    std::fprintf(stderr, "%s: not a scene ({\"objects\": [...]})\n", path.c_str());
    return false;
  }
  int failed = 0;
  const int done = LayOutWaters(root, root["objects"], path, failed);
  if (failed > 0) return false;
  std::string out = "{\"objects\": [\n";
  for (size_t i = 0; i < root["objects"].size(); ++i) {
    out += "  ";
    Write(root["objects"][i], out);
    out += i + 1 < root["objects"].size() ? ",\n" : "\n";
  }
  out += "]}\n";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << out;
  std::fprintf(stderr, "%s: %d water%s laid out\n", path.c_str(), done, done == 1 ? "" : "s");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: layout-water SCENE.scene.json...\n");
    return 2;
  }
  bool ok = true;
  for (int i = 1; i < argc; ++i) ok = RewriteScene(argv[i]) && ok;
  return ok ? 0 : 1;
}
