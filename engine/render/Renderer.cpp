/*
 * Keeps the list of enabled renderers and the ordered table of sorting layer names. Renderers
 * enter the list in OnEnable and leave it in OnDisable. The table is loaded on demand from
 * sorting_layers.json, and a name's position in it is its drawing rank, 0 being the farthest back.
 */
#include "engine/render/Renderer.h"

#include <fstream>

#include "engine/data/FieldSet.h"
#include "engine/render/LiveList.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace engine {

void Renderer::Fields(FieldSet& f) {
  f("sortingLayer", sortingLayer);
  f("sortingOrder", sortingOrder);
  f("material", material);
}

void Renderer::OnLoaded(LoadContext& ctx) {
  if (SortingLayers::IndexOf(sortingLayer) < 0)
    ctx.Error("sortingLayer", "unknown sorting layer '" + sortingLayer + "'");
}

// The list works with registryIndex_ to find the entry again, so an override of OnEnable or
// OnDisable has to call this pair.
void Renderer::OnEnable() { LiveList<Renderer>::Of().Add(this, registryIndex_); }

void Renderer::OnDisable() { LiveList<Renderer>::Of().Remove(registryIndex_); }

const std::vector<Renderer*>& Renderer::All() { return LiveList<Renderer>::Of().items(); }

// ---- sorting layers ----

namespace {
struct LayerTable {
  bool loaded = false;
  bool fixed = false;  // set by a test
  std::string dir;
  std::vector<std::string> names{"Default"};
};
LayerTable& Table() {
  static LayerTable t;
  return t;
}

void EnsureLoaded() {
  LayerTable& t = Table();
  // Names set by SetNames win over the file until Reload.
  if (t.fixed || (t.loaded && t.dir == Application::ContentDirectory())) return;
  // Marked before reading, so a missing or bad file is not opened again at each lookup.
  t.loaded = true;
  t.dir = Application::ContentDirectory();
  t.names = {"Default"};
  const std::string path = t.dir + "/sorting_layers.json";
  std::ifstream in(path);
  if (!in) return;
  // With exceptions off, a syntax error comes back as a discarded value, tested below.
  Json doc = Json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("layers") || !doc["layers"].is_array()) {
    Log::Error("{}: expected {{\"layers\": [names, back to front]}}", path);
    return;
  }
  std::vector<std::string> names;
  for (auto& v : doc["layers"]) {
    if (!v.is_string()) {
      Log::Error("{}: layer names must be strings", path);
      // One bad entry rejects the whole list and leaves "Default" alone.
      return;
    }
    names.push_back(v.get<std::string>());
  }
  if (!names.empty()) t.names = std::move(names);
}
}  // namespace

int SortingLayers::IndexOf(const std::string& name) {
  EnsureLoaded();
  auto& n = Table().names;
  for (size_t i = 0; i < n.size(); ++i)
    if (n[i] == name) return static_cast<int>(i);
  // OnLoaded reports this as an error in the data. If a name is listed twice, its first position
  // counts.
  return -1;
}

const std::vector<std::string>& SortingLayers::Names() {
  EnsureLoaded();
  return Table().names;
}

void SortingLayers::SetNames(std::vector<std::string> names) {
  Table().names = std::move(names);
  Table().fixed = true;
}

void SortingLayers::Reload() {
  Table().fixed = false;
  Table().loaded = false;
}

}  // namespace engine
