#pragma once
// Placed objects removed from scenes and the play time at which each comes
// back; stored under Key_StoneData + slot.
#include <cstdint>
#include <vector>

#include "core/foundation/TypeResourcesScenes.h"

namespace game {

struct StoneData {
  struct StoneScene {
    struct TimeAndID {
      std::int32_t id = 0;    // the placed object's fixed id
      std::int64_t time = 0;  // seconds of play time at which it returns

      template <typename F>
      void Fields(F& f) {
        f("id", id);
        f("time", time);
      }
    };

    std::vector<TimeAndID> id;
    TypeResourcesScenes typeResourcesScenes = TypeResourcesScenes::No_Scene;

    // Appends without looking for the same id: an id can be listed twice.
    void Add(std::int32_t objectId, std::int64_t returnTime);
    // Removes the first entry with that id.
    void Remove(std::int32_t objectId);

    template <typename F>
    void Fields(F& f) {
      f("id", id);
      f("typeResourcesScenes", typeResourcesScenes);
    }
  };

  std::vector<StoneScene> stoneScenes;

  // Adds to the scene's entry, or appends a new entry for the scene.
  void Add(std::int32_t objectId, TypeResourcesScenes scene, std::int64_t returnTime);
  // Removes the first entry of the id in the scene; an emptied scene entry stays.
  void Sub(std::int32_t objectId, TypeResourcesScenes scene);

  template <typename F>
  void Fields(F& f) {
    f("stoneScenes", stoneScenes);
  }
};

}  // namespace game
