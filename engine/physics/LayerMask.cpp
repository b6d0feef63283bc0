/*
 * Turns layer names into a bit mask and back, so data names layers instead of bits: layers 0 and 3
 * make 1 | 8 = 9.
 */
#include "engine/physics/LayerMask.h"

#include <string>
#include <vector>

#include "engine/data/FieldSet.h"
#include "engine/scene/Layers.h"

namespace engine {

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view n : names) {
    int l = Layers::NameToLayer(std::string(n));
    if (l >= 0) mask |= 1 << l;
  }
  return mask;
}

void LayerMask::Fields(FieldSet& f) {
  if (f.mode() == FieldSet::Mode::Zero) {
    value = 0;
    return;
  }
  std::vector<std::string> names;
  // The set bits are listed before the field call; an unnamed layer is given as its number.
  if (!f.loading()) {
    for (int l = 0; l < Layers::kCount; ++l)
      if (Contains(l)) names.push_back(Layers::LayerToName(l).empty() ? std::to_string(l) : Layers::LayerToName(l));
  }
  f("layers", names);
  if (!f.loading()) return;
  // Starts empty so that old bits do not survive a load.
  value = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    int l = Layers::NameToLayer(names[i]);
    if (l < 0) {
      f.Error(f.context() + ".layers[" + std::to_string(i) + "]", "unknown layer '" + names[i] + "'");
      continue;
    }
    value |= 1 << l;
  }
}

}  // namespace engine
