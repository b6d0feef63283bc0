/*
 * Holds the process-wide settings and the two services built from them, all in one static State.
 * Configure fills the settings from the asset and then the overrides; the Default functions build
 * each service at its first request and hand out the same instance afterwards. Unusable settings
 * leave the services null, and RootReference then returns an empty reference. Shutdown resets
 * everything, so a later request starts again from loading the settings.
 */
#include "engine/cloud/CloudServices.h"

#include <filesystem>

#include "engine/cloud/Backends.h"
#include "engine/cloud/CloudFile.h"
#include "engine/cloud/ServiceSettings.h"
#include "engine/data/FieldSet.h"
#include "engine/data/SceneLoader.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace engine {
namespace {

struct State {
  std::unique_ptr<ServiceSettings> settings;
  std::string cloudDir;
  std::shared_ptr<TreeDatabase> database;
  std::shared_ptr<AuthService> auth;
  // Separate from the pointers so that a failed attempt, which leaves a null pointer, is
  // remembered and not repeated on each request.
  bool databaseMade = false, authMade = false;
  bool usable = false;  // the last Configure succeeded
};
State& St() {
  static State s;
  return s;
}

// The authored asset when there is one (a content folder may have none);
// false when it is there but bad.
bool LoadAsset(ServiceSettings& into) {
  // A missing asset is no error: the defaults in `into` stand.
  if (!std::filesystem::exists(Assets::ConfigPath(ServiceSettings::kAssetName))) return true;
  std::string error;
  auto* asset = Assets::Load<ServiceSettings>(ServiceSettings::kAssetName, &error);
  if (!asset) {
    Log::Error("cloud services: {}", error);
    return false;
  }
  into.CopyValues(*asset);
  return true;
}

// Only the members the file names change.
bool LoadOverrides(const std::string& file, ServiceSettings& into) {
  LoadErrors errors;
  Json doc;
  if (!SceneLoader::ReadJson(file, doc, errors)) {
    Log::Error("--services: {}", errors.Joined());
    return false;
  }
  if (!doc.is_object()) {
    Log::Error("--services: {}: expected an object of service settings", file);
    return false;
  }
  FieldSet f(doc, nullptr, &errors, file);
  into.Fields(f);
  f.CheckUnknown({"type"});
  if (!errors.empty()) {
    Log::Error("--services: {}", errors.Joined());
    return false;
  }
  return true;
}

// Settings that failed to load make no services: nothing half configured.
bool Usable() {
  // Called only for its effect: it runs Configure if no settings have been loaded yet, which sets
  // the flag read below.
  CloudServices::Settings();
  return St().usable;
}

}  // namespace

bool CloudServices::Configure(const std::string& overridesFile) {
  auto s = std::make_unique<ServiceSettings>();
  // The overrides are applied last and so win over the asset; they are not read at all when the
  // asset is bad.
  bool ok = LoadAsset(*s) && (overridesFile.empty() || LoadOverrides(overridesFile, *s));
  if (ok) {
    if (auto why = s->Check(); !why.empty()) {
      Log::Error("cloud services: the settings cannot be used: {}", why);
      ok = false;
    }
  }
  // Stored even when bad, so that Settings has an object to return and does not load again. This
  // destroys the earlier settings, ending any reference Settings gave out, and does not rebuild
  // services already made.
  St().settings = std::move(s);
  St().usable = ok;
  return ok;
}

const ServiceSettings& CloudServices::Settings() {
  if (!St().settings) Configure("");
  return *St().settings;
}

std::string CloudServices::CloudDirectory() {
  return St().cloudDir.empty() ? Application::SaveDirectory() : St().cloudDir;
}
void CloudServices::SetCloudDirectory(std::string dir) { St().cloudDir = std::move(dir); }

std::shared_ptr<AuthService> CloudServices::DefaultAuth() {
  auto& s = St();
  if (!s.authMade) {
    s.authMade = true;
    if (Usable()) s.auth = cloud::MakeAuth(Settings(), CloudDirectory(), Application::SaveDirectory());
  }
  return s.auth;
}

std::shared_ptr<TreeDatabase> CloudServices::DefaultDatabase() {
  auto& s = St();
  if (!s.databaseMade) {
    s.databaseMade = true;
    // Asking for the database also makes the auth service, whichever backend is chosen.
    if (Usable()) s.database = cloud::MakeDatabase(Settings(), CloudDirectory(), DefaultAuth());
  }
  return s.database;
}

DatabaseReference CloudServices::RootReference() {
  auto db = DefaultDatabase();
  return db ? db->RootReference() : DatabaseReference();
}

Task<DependencyStatus> CloudServices::CheckAndFixDependenciesAsync() {
  const ServiceSettings& s = Settings();
  if (!Usable()) {
    Log::Warning("cloud services unavailable: the service settings could not be used");
    return Task<DependencyStatus>::FromResult(DependencyStatus::Unavailable);
  }
  // Other backends count as available once the settings pass; no request is sent to find out.
  if (s.backend != "embedded") return Task<DependencyStatus>::FromResult(DependencyStatus::Available);
  // The embedded file must open (and is set up on the way).
  return RunAsync([dir = CloudDirectory(), busy = s.busyTimeoutMs] {
    try {
      // Opening creates the directory, file and tables if needed; this connection closes again at
      // the end of the block.
      cloud::CloudFile file(dir, busy);
      return DependencyStatus::Available;
    } catch (const std::exception& e) {
      Log::Warning("cloud services unavailable: {}", e.what());
      return DependencyStatus::Unavailable;
    }
  });
}

// Setting the flag keeps DefaultDatabase from building its own over this one, even when `db` is
// null.
void CloudServices::UseDatabase(std::shared_ptr<TreeDatabase> db) {
  St().database = std::move(db);
  St().databaseMade = true;
}

void CloudServices::UseAuth(std::shared_ptr<AuthService> auth) {
  St().auth = std::move(auth);
  St().authMade = true;
}

void CloudServices::Shutdown() {
  auto& s = St();
  // Finish must run while the database is still held, before the reset drops it.
  if (s.database) s.database->Finish();
  // This clears the cloud directory as well, so SetCloudDirectory has to be called after a
  // Shutdown, not before.
  s = State{};
}

}  // namespace engine
