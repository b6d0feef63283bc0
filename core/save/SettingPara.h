#pragma once
// The settings record, stored under Key_Setting.
#include <cstdint>

namespace game {

struct SettingPara {
  float quality = 0;
  float audioBackground = 1;
  float audioEffect = 1;
  std::int32_t language = 0;

  template <typename F>
  void Fields(F& f) {
    f("quality", quality);
    f("audioBackground", audioBackground);
    f("audioEffect", audioEffect);
    f("language", language);
  }
};

}  // namespace game
