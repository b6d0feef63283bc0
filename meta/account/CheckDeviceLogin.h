#pragma once
// The one-device check: an account plays on one device at a time. Every
// sign-in, link and cloud restore names this device in the account's cloud
// node; this check reads that record again and again, and when another
// device has signed in since, this one saves its play time (outside the
// lobby), clears its local save and quits. It is the one manager that lives
// across scene loads; each scene's hub points it at the scene's save store.
#include <string>

#include "core/foundation/Singleton.h"
#include "core/save/DataManager.h"
#include "core/services/IDeviceCheck.h"

namespace game {
using namespace engine;

class CheckDeviceLogin : public Singleton<CheckDeviceLogin>, public IDeviceCheck {
 public:
  Ref<DataManager> dataManager;  // the current scene's store, inactive ones too
  std::string IP;                // this device's unique identifier (not a network address)
  float timeCurrent = 0;         // physics seconds left until the next check
  float timeUpdate = 0.6f;       // base interval; each check adds 0 to 1 s to it

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;

  // A second check destroys itself; the first lives across loads.
  void Awake() override;
  // Counts down while the hub allows it and a store is bound.
  void FixedUpdate() override;

  void UpdateData() override;
  // Starts one check without waiting for it.
  void GetIP();
  Routine Check();

 private:
  // Another device signed in last: save, wipe and quit.
  void LeaveDevice(const std::string& otherDevice);
};

}  // namespace game
