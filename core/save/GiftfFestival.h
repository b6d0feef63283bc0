#pragma once
// The New-Year event entries; stored under Key_Gift + slot.
#include <cstdint>
#include <vector>

#include "core/foundation/TypeResourcesGift.h"

namespace game {

struct GiftfFestival {
  struct GiftfFestivalInfor {
    TypeResourcesGift typeResourcesGift = TypeResourcesGift::No_Gift;
    std::vector<std::int32_t> process;
    bool finish = false;

    template <typename F>
    void Fields(F& f) {
      f("typeResourcesGift", typeResourcesGift);
      f("process", process);
      f("finish", finish);
    }
  };

  std::vector<GiftfFestivalInfor> listGift;

  // Appends a finished entry with no progress unless the gift has one.
  void SaveGift(TypeResourcesGift gift);
  // Updates an unfinished entry; a new entry always starts as [0, 0] and
  // unfinished, whatever was passed.
  void SaveDuty(TypeResourcesGift gift, const std::vector<std::int32_t>& process, bool finish);

  template <typename F>
  void Fields(F& f) {
    f("listGift", listGift);
  }
};

}  // namespace game
