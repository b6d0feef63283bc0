#pragma once
// Builds scene objects from authored JSON: scenes, templates, and templates
// placed in scenes with overrides. Loading is strict: every fault is an
// error naming the file, the object and the field, and nothing half built
// is kept.
#include <string>

#include "engine/data/FieldSet.h"

namespace engine {

class Scene;

class SceneLoader {
 public:
  // How deep an object tree may nest (a scene's or a template's, the trees
  // of templates placed in it included). Deeper data is a load error; the
  // loader and every walk over a tree recurse once per level.
  static constexpr int kMaxDepth = 256;

  // Reads a JSON file; a missing file or a syntax error is an error.
  static bool ReadJson(const std::string& path, Json& out, LoadErrors& errors);
  // Parses JSON text read from `file`. A fault names the file; a number no
  // double can hold (1e400) names the member it stands in as well.
  static bool ParseJson(const std::string& text, const std::string& file, Json& out, LoadErrors& errors);

  // Builds the objects of a scene document ({"objects": [...]}) into `scene`.
  // No creation step runs; the caller activates the scene.
  static bool BuildScene(Scene& scene, const Json& doc, const std::string& file, LoadErrors& errors);
  // Builds a template document (one object tree) into `holder`, returns its root.
  static GameObject* BuildTemplate(Scene& holder, const Json& doc, const std::string& file, LoadErrors& errors);

  // Copies an object tree with the field tables; references inside the tree
  // point to the copies, references outside it stay.
  static GameObject* CloneTree(const GameObject& original, Scene& into, Transform* parent);
};

}  // namespace engine
