#pragma once
// What the scene flow asks of the one-device check. The check lives in the
// meta game above this layer and across scene loads, so it puts itself here
// when it is created; a destroyed check counts as none.
#include "engine/scene/Object.h"

namespace game {

class IDeviceCheck {
 public:
  virtual ~IDeviceCheck() = default;
  // Points the check at this scene's save store (an inactive one too).
  virtual void UpdateData() = 0;

  // The live check, or none.
  static IDeviceCheck* Current() { return current_.get(); }
  static void SetCurrent(IDeviceCheck* check) { current_ = check; }

 private:
  inline static engine::Ref<IDeviceCheck> current_;
};

}  // namespace game
