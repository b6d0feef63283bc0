#pragma once
// The save-store fixture with the sound and drawing of a headless run: the
// null sound backend that records what played, and helpers to plant the
// records a scene start reads.
#include <string>

#include "core/save/SaveJson.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "tests/core/save/DataManagerFixture.h"

namespace game::test {

// A gameplay scene's store with the interface canvas template.
inline constexpr const char* kStoreAndInterface = R"({"objects":[
  {"id":1,"name":"DataManager","components":[{"type":"DataManager"}]},
  {"template":"UICanvas","id":2}]})";

class ServicesTest : public DataManagerTest {
 protected:
  static engine::NullAudioBackend& Audio() {
    return dynamic_cast<engine::NullAudioBackend&>(engine::AudioMixer::Current()->backend());
  }
  // The starts of sounds played by the object named `source`.
  static int StartsOf(const std::string& source) {
    int n = 0;
    for (const engine::AudioCall& c : Audio().Starts()) n += c.source == source;
    return n;
  }
  // Stores a record of the placeholder slot, as an earlier session left it.
  template <typename R>
  static void PlantRecord(TypeResourcesKey key, const R& record) {
    Plant(std::string(ToString(key)) + DataManager::kSlotPlaceholder, SaveJson::Write(record));
  }
  template <typename R>
  static R StoredRecord(TypeResourcesKey key) {
    return SaveJson::Read<R>(Stored(std::string(ToString(key)) + DataManager::kSlotPlaceholder));
  }
};

}  // namespace game::test
