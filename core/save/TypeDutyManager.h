#pragma once
// The missions in progress, each known by its type and target together;
// stored under Key_Duty + slot.
#include <cstdint>
#include <vector>

#include "core/foundation/TypeResourcesDuty.h"

namespace game {

struct TypeDutyManager {
  struct DutyInfor {
    TypeResourcesDuty typeResourcesDuty = TypeResourcesDuty::No_Duty;
    std::int32_t processMax = 0;  // the target count
    std::int32_t process = 0;     // the progress

    DutyInfor() = default;
    DutyInfor(TypeResourcesDuty type, std::int32_t pro, std::int32_t proMax)
        : typeResourcesDuty(type), processMax(proMax), process(pro) {}

    template <typename F>
    void Fields(F& f) {
      f("typeResourcesDuty", typeResourcesDuty);
      f("processMax", processMax);
      f("process", process);
    }
  };

  std::vector<DutyInfor> typeResourcesDuties;

  // Sets the progress of the entry with that type and target, or appends one.
  void AddDuty(TypeResourcesDuty type, std::int32_t pro, std::int32_t processMax);
  void Remove(TypeResourcesDuty type, std::int32_t processMax);
  bool Find(TypeResourcesDuty type, std::int32_t processMax) const;

  template <typename F>
  void Fields(F& f) {
    f("typeResourcesDuties", typeResourcesDuties);
  }
};

}  // namespace game
