/*
 * Overwrites the record with a finish; the caller decides whether it is good enough.
 */
#include "core/save/FinishGame.h"

#include <algorithm>

namespace game {

void FinishGame::Save(std::int64_t t, const std::string& n) {
  name = n;
  finish = true;
  time = std::min(t, kMaxTime);
  // Uses the capped time: 1000 gives 355405, and 400000 is capped to 356400 and gives 5.
  numberLeaderBoard = kLeaderBoardBase - time;
}

}  // namespace game
