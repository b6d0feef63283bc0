/*
 * Keeps one process-wide table of layer names and searches it both ways; a number out of range is
 * ignored when written and reads as an empty name.
 */
#include "engine/scene/Layers.h"

namespace engine {
namespace {
std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[0] = "Default";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(const std::string& name) {
  // Unnamed layers hold empty strings, so an empty name would match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (Names()[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string none;
  return layer >= 0 && layer < kCount ? Names()[static_cast<size_t>(layer)] : none;
}

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) Names()[static_cast<size_t>(layer)] = std::move(name);
}

void Layers::ResetNames() {
  Names() = {};
  Names()[0] = "Default";
}

}  // namespace engine
