#include "engine/store/Preferences.h"

#include <fmt/chrono.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/store/StoreFile.h"
#include "engine/store/StoreSalvage.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using store::StoreError;
using store::StoreFault;
using store::StoreFile;
using store::StoreRows;

// How long a save waits for another program to finish with the file. Once
// saving has failed, each retry tries once, so a held file never stalls play.
constexpr int kBusyWaitMs = 2000;

std::string Reason(const StoreError& e) {
  return e.fault == StoreFault::Locked ? "another program holds it" : e.message;
}

std::string Join(const auto& keys) {
  std::string out;
  for (const std::string& key : keys) out += (out.empty() ? "" : ", ") + key;
  return out;
}

// What a salvage lost, by key name only.
std::string LossText(const store::Salvage& s) {
  std::string out = s.lost.empty() ? "" : "; lost keys: " + Join(s.lost);
  if (s.unnamedLoss) out += "; rows that could not be read are lost, their keys unknown";
  return out.empty() ? "; no key was lost" : out;
}

fs::path WithSuffix(fs::path p, const std::string& suffix) { return p += suffix; }

class Store {
 public:
  ~Store() { Close(false); }

  // A file that cannot be written is read and kept; only a damaged one is
  // moved aside, after its readable rows are copied into a fresh file.
  void Open(const fs::path& directory) {
    Close(true);
    followSaveDirectory_ = false;
    std::error_code ec;
    fs::create_directories(directory, ec);
    path_ = directory / Preferences::kFileName;
    open_ = true;
    try {
      file_.emplace(path_, StoreFile::Mode::Write, kBusyWaitMs);
      values_ = file_->ReadAll();
    } catch (const StoreError& e) {
      file_.reset();
      if (e.fault == StoreFault::Damaged) {
        Salvage(e.message);
      } else {
        RunFromMemory(e);
      }
    }
  }

  // Writes what is pending; quiet at process exit, when the log may be gone.
  void Close(bool log) {
    if (!open_) return;
    Commit(log);
    file_.reset();
    values_.clear();
    pending_.clear();
    clearAll_ = false;
    readAtOpen_.clear();
    kept_.clear();
    saving_ = true;
    open_ = false;
    path_.clear();
  }

  // Opened without an explicit directory, the store follows the save
  // directory, also when it changes later.
  void EnsureOpen() {
    if (open_ && !followSaveDirectory_) return;
    const std::string& dir = Application::SaveDirectory();
    if (open_ && dir == followedDirectory_) return;
    Open(dir.empty() ? fs::path(".") : fs::path(dir));
    followSaveDirectory_ = true;
    followedDirectory_ = dir;
  }

  void Set(const std::string& key, const std::string& value) {
    values_[key] = value;
    pending_[key] = value;
  }

  const std::string* Find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
  }

  void Delete(const std::string& key) {
    values_.erase(key);
    pending_[key] = std::nullopt;
  }

  void DeleteAll() {
    values_.clear();
    pending_.clear();
    clearAll_ = true;
  }

  bool Commit(bool log) {
    if (pending_.empty() && !clearAll_) return true;
    try {
      if (!file_) Reconnect(log);
      file_->Write(clearAll_, pending_, kept_);
    } catch (const StoreError& e) {
      if (log) CannotSave(Reason(e));
      return false;
    }
    pending_.clear();
    clearAll_ = false;
    if (!saving_) {
      saving_ = true;
      file_->SetBusyWait(kBusyWaitMs);
      if (log) Log::Info("Preferences: saving to {} again", path_.string());
    }
    return true;
  }

  bool IsOpen() const { return open_; }
  const fs::path& Path() const { return path_; }

 private:
  // Logs once until a save succeeds again.
  void CannotSave(const std::string& reason) {
    if (!saving_) return;
    saving_ = false;
    if (file_) file_->SetBusyWait(0);
    Log::Error("Preferences: cannot save to {} ({}); keeping the values in memory and trying again at the next save",
               path_.string(), reason);
  }

  // The file cannot be opened for writing: read what it holds if it can be
  // read, and keep the file as it is.
  void RunFromMemory(const StoreError& why) {
    values_.clear();
    std::string reason = Reason(why);
    std::optional<std::string> damage;
    try {
      values_ = StoreFile(path_, StoreFile::Mode::Read, 0).ReadAll();
    } catch (const StoreError& e) {
      if (e.fault == StoreFault::Damaged) {
        damage = e.message;
      } else if (why.fault != StoreFault::Locked && e.fault != StoreFault::Locked) {
        // Reading without locks is for a folder that cannot hold them, never
        // past another program's lock.
        damage = ReadFrozen(reason);
      }
    }
    if (damage) return Salvage(*damage);
    readAtOpen_ = values_;
    CannotSave(reason);
  }

  // The main file alone, when its journal cannot be opened; the damage found, if any.
  std::optional<std::string> ReadFrozen(std::string& reason) {
    try {
      values_ = StoreFile(path_, StoreFile::Mode::ReadFrozen, 0).ReadAll();
    } catch (const StoreError& e) {
      if (e.fault == StoreFault::Damaged) return e.message;
      return std::nullopt;  // nothing could be read: the store starts empty, the file stays as it is
    }
    std::error_code ec;
    if (fs::file_size(WithSuffix(path_, "-wal"), ec) > 0 && !ec) {
      reason += "; its latest changes, still in its journal, could not be read";
    }
    return std::nullopt;
  }

  // Back to the file after running from memory. A value it holds that this
  // session did not read (the file was held, or its journal unreadable)
  // stays as stored: this session's changes to that key are not written.
  void Reconnect(bool log) {
    StoreFile file(path_, StoreFile::Mode::Write, 0);
    const StoreRows now = file.ReadAll();
    for (const auto& [key, value] : now) {
      auto it = readAtOpen_.find(key);
      if (it == readAtOpen_.end() || it->second != value) kept_.insert(key);
    }
    for (const auto& [key, value] : readAtOpen_) {
      if (now.count(key) == 0) kept_.insert(key);
    }
    if (log && !kept_.empty()) {
      Log::Warning("Preferences: {} holds values this session did not read; keeping the stored values of {}",
                   path_.string(), Join(kept_));
    }
    readAtOpen_.clear();
    file_.emplace(std::move(file));
  }

  // Copies every readable row into a fresh file and keeps the damaged one
  // aside. Logs key names only, never a value.
  void Salvage(const std::string& reason) {
    store::Salvage s = store::SalvageRows(path_);
    values_ = std::move(s.rows);
    const fs::path aside = MoveAside();
    Log::Error("Preferences: {} is damaged ({}); {}; {} keys could be read{}", path_.string(), reason,
               aside.empty() ? "it could not be moved aside, so it stays in place" : "moved to " + aside.string(),
               values_.size(), LossText(s));
    if (aside.empty()) {
      readAtOpen_ = values_;
      return CannotSave("the damaged file is still in place");
    }
    for (const auto& [key, value] : values_) pending_[key] = value;
    try {
      file_.emplace(path_, StoreFile::Mode::Write, kBusyWaitMs);
    } catch (const StoreError& e) {
      return CannotSave(Reason(e));  // the fresh file starts empty, so nothing there is unread
    }
    Commit(true);
  }

  // Renames the damaged file and its journal under a dated name; nothing
  // here deletes a file. Empty when they stay where they are.
  fs::path MoveAside() const {
    const std::string stamp = fmt::format(
        "{:%Y%m%d-%H%M%S}", fmt::gmtime(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now())));
    fs::path target = WithSuffix(path_, ".damaged-" + stamp);
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) target = WithSuffix(path_, fmt::format(".damaged-{}-{}", stamp, n));
    fs::rename(path_, target, ec);
    if (ec) return {};
    for (const char* side : {"-wal", "-shm"}) {
      const fs::path from = WithSuffix(path_, side);
      if (!fs::exists(from, ec)) continue;
      fs::rename(from, WithSuffix(target, side), ec);
      // A journal left behind would be read into the fresh file: put the file back.
      if (ec) {
        fs::rename(target, path_, ec);
        return {};
      }
    }
    return target;
  }

  bool open_ = false;
  bool followSaveDirectory_ = false;
  std::string followedDirectory_;
  fs::path path_;
  std::optional<StoreFile> file_;                                 // none while the file cannot be opened for writing
  bool saving_ = true;                                            // false from a failed save until one succeeds
  StoreRows readAtOpen_;                                          // without a file: what was read when opening
  std::set<std::string> kept_;                                    // keys this session never writes (see Reconnect)
  StoreRows values_;                                              // what every read sees
  std::map<std::string, std::optional<std::string>> pending_;    // changes since the last commit; none = deleted
  bool clearAll_ = false;                                         // DeleteAll since the last commit
};

std::mutex gMutex;

Store& TheStore() {
  static Store store;
  return store;
}

// Locks the store and opens it on first use.
Store& Use(std::unique_lock<std::mutex>& lock) {
  lock = std::unique_lock(gMutex);
  Store& s = TheStore();
  s.EnsureOpen();
  return s;
}

}  // namespace

void Preferences::SetString(const std::string& key, const std::string& value) {
  std::unique_lock<std::mutex> lock;
  Use(lock).Set(key, value);
}

std::string Preferences::GetString(const std::string& key) {
  std::unique_lock<std::mutex> lock;
  const std::string* v = Use(lock).Find(key);
  return v ? *v : std::string();
}

bool Preferences::HasKey(const std::string& key) {
  std::unique_lock<std::mutex> lock;
  return Use(lock).Find(key) != nullptr;
}

void Preferences::DeleteKey(const std::string& key) {
  std::unique_lock<std::mutex> lock;
  Use(lock).Delete(key);
}

void Preferences::DeleteAll() {
  std::unique_lock<std::mutex> lock;
  Use(lock).DeleteAll();
}

bool Preferences::Save() {
  std::unique_lock<std::mutex> lock;
  return Use(lock).Commit(true);
}

void Preferences::Open(const std::string& directory) {
  std::lock_guard lock(gMutex);
  TheStore().Open(directory);
}

void Preferences::Close() {
  std::lock_guard lock(gMutex);
  TheStore().Close(true);
}

bool Preferences::IsOpen() {
  std::lock_guard lock(gMutex);
  return TheStore().IsOpen();
}

std::string Preferences::Path() {
  std::lock_guard lock(gMutex);
  return TheStore().Path().string();
}

}  // namespace engine
