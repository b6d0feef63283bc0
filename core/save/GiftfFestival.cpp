/*
 * Keeps one entry per gift: both methods search the list before appending, and neither changes an
 * entry that is already finished.
 */
#include "core/save/GiftfFestival.h"

#include <algorithm>

namespace game {

void GiftfFestival::SaveGift(TypeResourcesGift gift) {
  bool listed = std::any_of(listGift.begin(), listGift.end(),
                            [&](const GiftfFestivalInfor& g) { return g.typeResourcesGift == gift; });
  if (!listed) listGift.push_back({gift, {}, true});
}

void GiftfFestival::SaveDuty(TypeResourcesGift gift, const std::vector<std::int32_t>& process, bool finish) {
  auto it = std::find_if(listGift.begin(), listGift.end(),
                         [&](const GiftfFestivalInfor& g) { return g.typeResourcesGift == gift; });
  if (it == listGift.end()) {
    listGift.push_back({gift, {0, 0}, false});
  } else if (!it->finish) {
    // The passed list replaces the old one whole, whatever its length.
    it->process = process;
    it->finish = finish;
  }
}

}  // namespace game
