/*
 * Maintains the list of running missions. Adding, removing and finding share one predicate, so
 * they agree on what counts as the same mission: the same type with targets 10 and 20 is two
 * entries.
 */
#include "core/save/TypeDutyManager.h"

#include <algorithm>

namespace game {
namespace {

// Captures by value, because the returned predicate outlives this function's parameters.
auto Matching(TypeResourcesDuty type, std::int32_t processMax) {
  return [=](const TypeDutyManager::DutyInfor& d) {
    return d.typeResourcesDuty == type && d.processMax == processMax;
  };
}

}  // namespace

void TypeDutyManager::AddDuty(TypeResourcesDuty type, std::int32_t pro, std::int32_t processMax) {
  auto it = std::find_if(typeResourcesDuties.begin(), typeResourcesDuties.end(), Matching(type, processMax));
  if (it == typeResourcesDuties.end()) {
    typeResourcesDuties.emplace_back(type, pro, processMax);
  } else {
    // Replaces the progress and does not add to it: an entry at 3 given 5 holds 5, not 8.
    it->process = pro;
  }
}

void TypeDutyManager::Remove(TypeResourcesDuty type, std::int32_t processMax) {
  auto it = std::find_if(typeResourcesDuties.begin(), typeResourcesDuties.end(), Matching(type, processMax));
  if (it != typeResourcesDuties.end()) typeResourcesDuties.erase(it);
}

bool TypeDutyManager::Find(TypeResourcesDuty type, std::int32_t processMax) const {
  return std::any_of(typeResourcesDuties.begin(), typeResourcesDuties.end(), Matching(type, processMax));
}

}  // namespace game
