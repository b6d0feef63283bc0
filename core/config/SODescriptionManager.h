#pragma once
// The toast texts by kind; a kind listed twice shows two toasts at once.
#include <vector>

#include "core/config/SODescriptionInfor.h"
#include "engine/data/Assets.h"

namespace game {
using namespace engine;

class SODescriptionManager : public ScriptableObject {
 public:
  std::vector<SODescriptionInfor> sODescriptionInfors;

  void Fields(FieldSet& f) override;
};

}  // namespace game
