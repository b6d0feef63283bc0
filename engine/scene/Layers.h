#pragma once
// The 32 object layers by name. The physics module fills the names from its
// configuration; authored data may give a layer by number or by name.
#include <array>
#include <string>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  static int NameToLayer(const std::string& name);  // -1 when no layer has that name
  static const std::string& LayerToName(int layer);
  static void SetName(int layer, std::string name);
  static void ResetNames();  // "Default" for 0, the rest unnamed
};

}  // namespace engine
