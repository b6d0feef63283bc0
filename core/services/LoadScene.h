#pragma once
// The start-up scene's launch: before any other scene shows, it decides
// whether the local save stays, is replaced by the user's cloud copy, or is
// cleared, then loads its target scene through the hub with the loading bar.
// The scene's save store is inactive and reached through `dataManager`.
//
// The roads, after the cloud services' dependency check (a failed check is
// logged and the roads go on) and with `loading` shown:
// - no user id stored: the target at once;
// - a local profile stored: every record loaded, then the target;
// - otherwise the cloud profile's avatar is read for the stored user id:
//   present, the local store is cleared (keeping the id and the notice flag)
//   and the cloud copy restored; missing, or an id that cannot be read back
//   or names no node, the local store is cleared but for the notice flag;
//   a failed read or restore clears it the same way.
// `loading` is hidden before the target's load starts, on every road.
#include <string>

#include "core/foundation/TypeResourcesScenes.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class DataManager;

class LoadScene : public Behaviour {
 public:
  TypeResourcesScenes typeResourcesScenes = TypeResourcesScenes::No_Scene;  // loaded at the end of every road
  Ref<DataManager> dataManager;  // the scene's inactive save store
  Ref<GameObject> loading;       // the overlay shown while the launch decides

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;

 private:
  Routine Launch();
  // The roads once a user id is stored; each ends with the local store as
  // the road leaves it, failures included.
  Routine TakeRoad();
  Routine FromCloud(const std::string& userID);
  // Clears the local store but for the notice flag.
  void Clear();
  // Hides the overlay, then loads the target.
  void GoOn();
};

}  // namespace game
