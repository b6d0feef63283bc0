#pragma once
// A label showing the best finish of the game (Key_TimeFinishGame) as the
// leaderboard writes a time; "--:--:--" while nothing is recorded. It reads
// the store each frame, so the finish the missions record at the last
// scene's start shows from the first frame drawn.
#include <cstdint>

#include "core/foundation/Singleton.h"
#include "core/save/DataManager.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace game {
using namespace engine;

class FinishTimeLabel : public Behaviour {
 public:
  Ref<Text> text;  // where the time is written

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Update() override;

 private:
  ServiceLookup<DataManager> store_{"save store"};
  std::int64_t shown_ = -1;
  bool shownFinish_ = false;
};

}  // namespace game
