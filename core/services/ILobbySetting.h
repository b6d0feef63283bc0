#pragma once
// What the settings panel asks of the lobby. The lobby lives in the meta
// layer above this one, so it registers itself here when it registers as
// the lobby manager, and the panel finds it through this.
#include <cstdint>

#include "engine/scene/Object.h"

namespace game {

class ILobbySetting {
 public:
  virtual ~ILobbySetting() = default;
  // The lobby's store stores the settings again, locally and in the cloud.
  virtual void SaveSetting(float dataQuality, float dataAudioBackground, float dataAudioEffect,
                           std::int32_t language) = 0;

  // The registered lobby, or none (every scene but the lobby; a destroyed lobby counts as none).
  static ILobbySetting* Registered() { return registered_.get(); }
  static void Register(ILobbySetting* lobby) { registered_ = lobby; }

 private:
  inline static engine::Ref<ILobbySetting> registered_;
};

}  // namespace game
