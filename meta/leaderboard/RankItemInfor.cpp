/*
 * Fills and colours one leaderboard row, writing the rank, name and time into whichever labels
 * exist.
 */
#include "meta/leaderboard/RankItemInfor.h"

#include "engine/data/FieldSet.h"

namespace game {

void RankItemInfor::Fields(FieldSet& f) {
  f("image", image);
  f("imageBackground", imageBackground);
  f("level", level);
  f("nameText", nameText);
  f("nameInfor", nameInfor);
  f("timeText", timeText);
  f("timeFinish", timeFinish);
}

void RankItemInfor::Init(UiImage* im, const std::string& lv, const std::string& n, const std::string& time) {
  // With a null image the row keeps its picture; otherwise just the sprite is taken over, not the
  // colour or size.
  if (im && image) image->sprite = im->sprite;
  if (Text* t = level.get()) t->text = lv;
  if (Text* t = nameInfor.get()) t->text = n;
  if (Text* t = timeFinish.get()) t->text = time;
}

void RankItemInfor::SetColor(Color color) {
  for (const Ref<Text>& label : {level, nameText, nameInfor, timeText, timeFinish})
    if (Text* t = label.get()) t->color = color;
}

}  // namespace game
