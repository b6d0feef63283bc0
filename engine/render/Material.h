#pragma once
// A material: a shader name with named float and colour parameters. Loaded
// by name from data/materials/<name>.json:
//
//   {"shader": "Dissolve", "floats": {"_Thresh": -0.1}, "colors": {"_EdgeColor": "#FF9020"}}
//
// Shaders: "Sprite" (plain, the default), "Dissolve" (pixels vanish in a
// noise pattern as "_Thresh" rises from 0 to 1, with a glowing edge of width
// "_EdgeWidth" in "_EdgeColor"), "Sweep" (the sprite shows from left to right
// as "_Speed" rises from 0 to 1). A material is shared by every renderer that
// uses it: changing a parameter changes them all.
#include <map>
#include <memory>
#include <string>

#include "engine/data/Assets.h"
#include "engine/runtime/Math.h"

namespace engine {

enum class ShaderKind { Sprite, Dissolve, Sweep };

class Material : public Asset {
 public:
  ShaderKind shader = ShaderKind::Sprite;

  static std::unique_ptr<Material> Create(ShaderKind shader);
  static bool ParseShader(const std::string& name, ShaderKind& out);
  const char* shaderName() const;

  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  // The parameter's value; `fallback` when the material has none of that name.
  float GetFloat(const std::string& name, float fallback = 0) const;
  bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }
  void SetColor(const std::string& name, Color value) { colors_[name] = value; }
  Color GetColor(const std::string& name, Color fallback = Color::white()) const;

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, Color> colors_;
};

std::unique_ptr<Material> LoadMaterialFile(const std::string& name, std::string& error);

}  // namespace engine
