#pragma once
// The missions as level play sees them. The mission service lives in the
// meta layer above this one, so the item pool reaches it through this:
// the pool asks the scene for a component that implements it.
#include "core/foundation/TypeResourcesDuty.h"

namespace game {

class IDutyService {
 public:
  // The answer to an answered duty that no open mission takes.
  static constexpr int kNotTaken = -2;

  virtual ~IDutyService() = default;
  // Advances the open missions of `duty` by `count`: `count` when one took
  // the report, else kNotTaken.
  virtual int ProcessDuty(TypeResourcesDuty duty, int count) = 0;
};

}  // namespace game
