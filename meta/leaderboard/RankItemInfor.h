#pragma once
// One row of the leaderboard: rank, name and time with their captions. Any
// label may be absent; an absent one is skipped. The images stay as authored.
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {
using namespace engine;

class RankItemInfor : public Component {
 public:
  Ref<UiImage> image;
  Ref<UiImage> imageBackground;
  Ref<Text> level;       // the rank
  Ref<Text> nameText;    // the name's caption
  Ref<Text> nameInfor;   // the name
  Ref<Text> timeText;    // the time's caption
  Ref<Text> timeFinish;  // the time

  void Fields(FieldSet& f) override;
  // The panel passes no image; a given one replaces the row's picture.
  void Init(UiImage* im, const std::string& lv, const std::string& n, const std::string& time);
  void SetColor(Color color);
};

}  // namespace game
