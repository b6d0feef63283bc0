/*
 * Gives a FieldSet the name and the value of each field that makes up the toast list.
 */
#include "core/config/SODescriptionManager.h"

#include "engine/data/FieldSet.h"

namespace game {

void SODescriptionInfor::Fields(FieldSet& f) {
  f("typeResourcesDescription", typeResourcesDescription);
  f("localizedString", localizedString);
}

void SODescriptionManager::Fields(FieldSet& f) { f("sODescriptionInfors", sODescriptionInfors); }

}  // namespace game
