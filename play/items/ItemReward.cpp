/*
 * Turns a loot table into drops: GetItem walks the entries in order, draws a number for each
 * through DrawCount and hands kind, place and number to the item pool. OnLoaded reports reversed
 * ranges, because the draw relies on them.
 */
#include "play/items/ItemReward.h"

#include <fmt/format.h>

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Random.h"
#include "play/items/ItemManager.h"

namespace game {

void ItemReward::ListItem::Fields(FieldSet& f) {
  f("typeResourcesItem", typeResourcesItem);
  f("count", count);
}

void ItemReward::Fields(FieldSet& f) { f("lists", lists); }

void ItemReward::OnLoaded(LoadContext& ctx) {
  for (std::size_t i = 0; i < lists.size(); ++i)
    if (lists[i].count.x > lists[i].count.y)
      ctx.Error("lists", fmt::format("entry {} has count.x {} above count.y {}; x is the least, y the most", i,
                                     lists[i].count.x, lists[i].count.y));
}

int ItemReward::DrawCount(Vector2 count) {
  // The casts cut fractions. The draw leaves out its upper bound, so most + 1 keeps y reachable:
  // (2, 4) gives 2, 3 or 4, while (0, 1) skips the draw and gives 1.
  const int least = static_cast<int>(count.x);
  const int most = static_cast<int>(count.y);
  return count.y > 1 ? Random::RangeMaxExclusive(least, most + 1) : 1;
}

void ItemReward::GetItem(Vector3 position) {
  ItemManager* pool = pool_.Get(*this, "loot");
  if (!pool) return;
  for (const ListItem& entry : lists) pool->SpawnItem(entry.typeResourcesItem, position, DrawCount(entry.count));
}

}  // namespace game
