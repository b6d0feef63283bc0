#pragma once
// One toast text of the toast service: its kind and a reference into the
// string tables.
#include "core/foundation/TypeResourcesDescription.h"
#include "engine/locale/LocalizedString.h"

namespace game {
using namespace engine;

struct SODescriptionInfor {
  TypeResourcesDescription typeResourcesDescription = TypeResourcesDescription::NoDescription;
  LocalizedString localizedString;

  void Fields(FieldSet& f);
};

}  // namespace game
