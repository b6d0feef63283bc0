#include "engine/store/Preferences.h"

#include <fmt/chrono.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A failed SQLite call, carrying its message.
struct StoreError {
  std::string message;
};

class Store {
 public:
  ~Store() { Close(false); }

  void Open(const fs::path& directory) {
    Close(true);
    followSaveDirectory_ = false;
    std::error_code ec;
    fs::create_directories(directory, ec);
    path_ = directory / Preferences::kFileName;
    try {
      Connect();
    } catch (const StoreError& e) {
      Disconnect();
      std::error_code ignored;
      if (fs::exists(path_, ignored)) MoveAside(e.message);
      try {
        Connect();
      } catch (const StoreError& again) {
        Disconnect();
        values_.clear();
        Log::Error("Preferences: cannot open {} ({}); keeping values in memory only", path_.string(), again.message);
      }
    }
    open_ = true;
  }

  // Writes what is pending; quiet at process exit, when the log may be gone.
  void Close(bool log) {
    if (!open_) return;
    Commit(log);
    Disconnect();
    values_.clear();
    pending_.clear();
    clearAll_ = false;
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
    if (db_ == nullptr) return false;
    try {
      Exec("BEGIN IMMEDIATE");
      try {
        if (clearAll_) Exec("DELETE FROM prefs");
        for (const auto& [key, value] : pending_) {
          sqlite3_stmt* s = value ? upsert_ : remove_;
          sqlite3_reset(s);
          sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
          if (value) sqlite3_bind_text(s, 2, value->data(), static_cast<int>(value->size()), SQLITE_STATIC);
          if (sqlite3_step(s) != SQLITE_DONE) Fail("write");
          sqlite3_reset(s);
        }
        Exec("COMMIT");
      } catch (const StoreError&) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
      }
    } catch (const StoreError& e) {
      if (log) Log::Error("Preferences: saving {} failed ({}); the changes stay pending", path_.string(), e.message);
      return false;
    }
    pending_.clear();
    clearAll_ = false;
    return true;
  }

  bool IsOpen() const { return open_; }
  const fs::path& Path() const { return path_; }

 private:
  [[noreturn]] void Fail(const char* what) const {
    throw StoreError{fmt::format("{}: {}", what, db_ ? sqlite3_errmsg(db_) : "no database")};
  }

  void Exec(const char* sql) const {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
  }

  void Connect() {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      Fail("open");
    }
    sqlite3_busy_timeout(db_, 2000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID");
    CheckIntegrity();
    LoadAll();
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &upsert_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove_, nullptr) != SQLITE_OK) {
      Fail("prepare");
    }
  }

  void CheckIntegrity() {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &s, nullptr) != SQLITE_OK) Fail("quick_check");
    std::string verdict;
    if (sqlite3_step(s) == SQLITE_ROW) verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    if (verdict.empty()) verdict = sqlite3_errmsg(db_);
    if (verdict == "ok") return;
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');
    throw StoreError{"integrity check: " + verdict.substr(0, 200)};
  }

  void LoadAll() {
    values_.clear();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &s, nullptr) != SQLITE_OK) Fail("read");
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      auto text = [&](int col) {
        const unsigned char* t = sqlite3_column_text(s, col);
        return std::string(t ? reinterpret_cast<const char*>(t) : "", static_cast<std::size_t>(sqlite3_column_bytes(s, col)));
      };
      values_[text(0)] = text(1);
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) Fail("read");
  }

  void Disconnect() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
  }

  // Keeps the damaged file (and its journal) for inspection and clears the way.
  void MoveAside(const std::string& reason) {
    auto stamp = fmt::format("{:%Y%m%d-%H%M%S}", fmt::gmtime(std::chrono::system_clock::to_time_t(
                                                     std::chrono::system_clock::now())));
    fs::path target = path_;
    target += ".damaged-" + stamp;
    for (int n = 2; fs::exists(target); ++n) {
      target = path_;
      target += fmt::format(".damaged-{}-{}", stamp, n);
    }
    std::error_code ec;
    fs::rename(path_, target, ec);
    for (const char* side : {"-wal", "-shm"}) {
      fs::path from = path_;
      from += side;
      fs::path to = target;
      to += side;
      std::error_code ignored;
      if (fs::exists(from, ignored)) fs::rename(from, to, ignored);
    }
    if (ec) {
      Log::Error("Preferences: {} is damaged ({}) and could not be moved aside ({}); removing it", path_.string(),
                 reason, ec.message());
      fs::remove(path_, ec);
    } else {
      Log::Error("Preferences: {} is damaged ({}); moved to {}, starting empty", path_.string(), reason,
                 target.string());
    }
  }

  bool open_ = false;
  bool followSaveDirectory_ = false;
  std::string followedDirectory_;
  fs::path path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  std::unordered_map<std::string, std::string> values_;                // what every read sees
  std::map<std::string, std::optional<std::string>> pending_;          // changes since the last commit; none = deleted
  bool clearAll_ = false;                                              // DeleteAll since the last commit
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
