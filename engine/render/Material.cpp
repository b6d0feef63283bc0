/*
 * Looks up a material's shader and parameters by name and builds a material from its JSON file.
 * LoadMaterialFile opens the file, checks that it holds a JSON object, then walks the members,
 * filling a new Material through ParseShader, SetFloat and SetColor. A failure fills the caller's
 * error string and returns null, so a half-read material is not handed out.
 */
#include "engine/render/Material.h"

#include <fstream>

#include "engine/data/FieldSet.h"
#include "engine/runtime/Application.h"

namespace engine {

std::unique_ptr<Material> Material::Create(ShaderKind shader) {
  auto m = std::make_unique<Material>();
  m->shader = shader;
  return m;
}

// Names must match exactly, case included; on an unknown name `out` keeps its old value.
bool Material::ParseShader(const std::string& name, ShaderKind& out) {
  if (name == "Sprite") out = ShaderKind::Sprite;
  else if (name == "Dissolve") out = ShaderKind::Dissolve;
  else if (name == "Sweep") out = ShaderKind::Sweep;
  else return false;
  return true;
}

const char* Material::shaderName() const {
  switch (shader) {
    case ShaderKind::Sprite: return "Sprite";
    case ShaderKind::Dissolve: return "Dissolve";
    case ShaderKind::Sweep: return "Sweep";
  }
  return "Sprite";
}

float Material::GetFloat(const std::string& name, float fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}

Color Material::GetColor(const std::string& name, Color fallback) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? fallback : it->second;
}

std::unique_ptr<Material> LoadMaterialFile(const std::string& name, std::string& error) {
  const std::string path = Application::ContentDirectory() + "/materials/" + name + ".json";
  std::ifstream in(path);
  if (!in) {
    error = "material '" + name + "': missing file " + path;
    return nullptr;
  }
  // The last argument turns exceptions off, so malformed text comes back as a discarded value,
  // which the next line tests.
  Json doc = Json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = path + ": not a JSON object";
    return nullptr;
  }
  auto m = std::make_unique<Material>();
  m->assetName = name;
  // Absent members keep their defaults, so an empty object loads as a plain Sprite material.
  for (auto& [key, value] : doc.items()) {
    if (key == "shader") {
      if (!value.is_string() || !Material::ParseShader(value.get<std::string>(), m->shader)) {
        error = path + ": shader: expected \"Sprite\", \"Dissolve\" or \"Sweep\"";
        return nullptr;
      }
    } else if (key == "floats" && value.is_object()) {
      for (auto& [p, v] : value.items()) {
        LoadErrors errs;
        float f = 0;
        FieldSet(value, nullptr, &errs, path).ReadValue(v, f, path + ": floats." + p);
        // The first bad float ends the load, while bad colours are gathered and reported together
        // after their loop.
        if (!errs.empty()) {
          error = errs.Joined();
          return nullptr;
        }
        m->SetFloat(p, f);
      }
    } else if (key == "colors" && value.is_object()) {
      LoadErrors errs;
      FieldSet reader(value, nullptr, &errs, path + ": colors");
      for (auto& [p, v] : value.items()) {
        Color c;
        reader.ReadValue(v, c, path + ": colors." + p);
        m->SetColor(p, c);
      }
      if (!errs.empty()) {
        error = errs.Joined();
        return nullptr;
      }
    } else {
      error = path + ": unknown member '" + key + "' (expected shader, floats, colors)";
      return nullptr;
    }
  }
  return m;
}

}  // namespace engine
