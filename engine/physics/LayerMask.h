#pragma once
// A set of the 32 object layers, one bit per layer. Authored as a list of
// layer names: {"layers": ["Ground", "Wall"]}.
#include <initializer_list>
#include <string_view>

namespace engine {

class FieldSet;

struct LayerMask {
  static constexpr int kEverything = -1;  // every bit set

  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}  // NOLINT: a mask stands where an int is expected
  constexpr operator int() const { return value; }  // NOLINT

  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(value) >> layer & 1u);
  }
  // The mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);

  void Fields(FieldSet& f);
};

}  // namespace engine
