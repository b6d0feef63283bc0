#pragma once
// The base of everything drawn in the world: sprites, lines, particles and
// spline shapes. The draw order of a frame is deterministic: sorting layer
// (data/sorting_layers.json lists them, back to front), then sorting order,
// then depth (larger z behind), then creation order.
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Camera;
class RenderContext;

class Renderer : public Behaviour {
 public:
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
  Ref<Material> material;

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void OnEnable() override;
  void OnDisable() override;

  // Draws this renderer's part of the view of `context`'s camera.
  virtual void Draw(RenderContext& context) = 0;

  // Every enabled renderer of an active object, in no particular order.
  static const std::vector<Renderer*>& All();

 private:
  int registryIndex_ = -1;
};

// Sorting layer names in drawing order (back to front), from
// data/sorting_layers.json ({"layers": ["Background", "Default", ...]});
// just "Default" when the file is absent.
class SortingLayers {
 public:
  static int IndexOf(const std::string& name);  // -1 for an unknown name
  static const std::vector<std::string>& Names();
  static void SetNames(std::vector<std::string> names);  // tests
  static void Reload();  // forgets the names read, e.g. after a change of content directory
};

}  // namespace engine
