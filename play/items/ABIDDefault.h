#pragma once
// The base of every placed object whose removal the slot remembers (chests,
// breakable stones, one-time pickups, enemies). Its `id` names it in the
// stone record of the current scene, so ids are unique among the remembered
// objects of one scene; a scene that shares one fails to load, naming both.
#include <cstdint>

#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class ABIDDefault : public Behaviour {
 public:
  int id = 0;

  // Derived types call this first.
  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  // Whether its removal hides `o`, so that showing `o` again (as culling
  // would) brings the removed object back: its own object, unless the type says more.
  virtual bool HiddenByRemoval(const GameObject& o) const;

 protected:
  // Whether the stone record lists this id for the current scene, whatever
  // its time. False without a save store or a scene-flow hub.
  bool IsRecorded() const;
  // The current scene's removal of this object, returning at `time` (0: never, -1: taken).
  void SaveRemoval(std::int64_t time) const;
};

}  // namespace game
