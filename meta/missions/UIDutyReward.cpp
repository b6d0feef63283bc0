/*
 * Shows one reward by setting its picture, the picture's size and its text, skipping any part
 * whose reference is empty.
 */
#include "meta/missions/UIDutyReward.h"

#include "engine/data/FieldSet.h"
#include "engine/ui/RectTransform.h"

namespace game {

void UIDutyReward::Fields(FieldSet& f) {
  f("image", image);
  f("textReward", textReward);
}

void UIDutyReward::SetReward(Sprite* sprite, Vector2 size, const std::string& text) {
  if (UiImage* picture = image.get()) {
    picture->sprite = sprite;
    if (RectTransform* rt = picture->rectTransform()) rt->SetSizeDelta(size);
  }
  if (Text* label = textReward.get()) label->text = text;
}

}  // namespace game
