#pragma once
// One reward of the details view: its icon and "x" with its count.
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {
using namespace engine;

class UIDutyReward : public Behaviour {
 public:
  Ref<UiImage> image;
  Ref<Text> textReward;

  void Fields(FieldSet& f) override;
  void SetReward(Sprite* sprite, Vector2 size, const std::string& text);
};

}  // namespace game
