#pragma once
// The default cloud database and authentication service, built once from the
// service settings (data/assets/ServiceSettings.json, with the runner's
// --services FILE over it): the embedded backends (cloud.db in the cloud
// directory: --cloud-dir, else the save directory) or the REST clients of a
// hosted service.
#include <memory>
#include <string>

#include "engine/cloud/AuthService.h"
#include "engine/cloud/DatabaseReference.h"
#include "engine/cloud/TreeDatabase.h"
#include "engine/runtime/Task.h"

namespace engine {

class ServiceSettings;

enum class DependencyStatus { Available = 0, Unavailable = 1 };

class CloudServices {
 public:
  // Whether the settings are usable and the backend can be reached for
  // setting up (the embedded file can be opened); a failure is logged and
  // leaves the services usable as far as they are.
  static Task<DependencyStatus> CheckAndFixDependenciesAsync();

  // The default instances, made on first use.
  static std::shared_ptr<TreeDatabase> DefaultDatabase();
  static std::shared_ptr<AuthService> DefaultAuth();
  // The root of the default database.
  static DatabaseReference RootReference();

  // The settings in force (loaded on first use) and the cloud directory.
  static const ServiceSettings& Settings();
  static std::string CloudDirectory();
  static void SetCloudDirectory(std::string dir);  // --cloud-dir
  // Reads the settings asset, then the overrides file when not empty
  // (--services); false with the errors logged when either is bad.
  static bool Configure(const std::string& overridesFile);

  // Tests put their own backends in place.
  static void UseDatabase(std::shared_ptr<TreeDatabase> db);
  static void UseAuth(std::shared_ptr<AuthService> auth);

  // Waits until every issued request has ended, then forgets the services
  // and the settings (at quit, and between tests).
  static void Shutdown();
};

}  // namespace engine
