#include "engine/store/StoreFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace engine::store {
namespace {

namespace fs = std::filesystem;

StoreFault FaultOf(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return StoreFault::Locked;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return StoreFault::Damaged;
    default:
      return StoreFault::Unusable;
  }
}

// A file name as a SQLite URI, for the options that only a URI can carry.
std::string Uri(const fs::path& path, const char* query) {
  std::string out = "file:";
  for (char c : path.string()) {
    if (c == '%' || c == '?' || c == '#') {
      out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    } else {
      out += c;
    }
  }
  return out + "?" + query;
}

// A prepared statement, finalised when it goes.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
  ~Statement() { sqlite3_finalize(s_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool Ok() const { return rc_ == SQLITE_OK; }
  int rc() const { return rc_; }
  void Bind(int index, const std::string& text) {
    sqlite3_bind_text(s_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return rc_ = sqlite3_step(s_); }
  void Reset() { sqlite3_reset(s_); }
  std::string Text(int column) const {
    const unsigned char* t = sqlite3_column_text(s_, column);
    return std::string(t ? reinterpret_cast<const char*>(t) : "",
                       static_cast<std::size_t>(sqlite3_column_bytes(s_, column)));
  }

 private:
  sqlite3_stmt* s_ = nullptr;
  int rc_ = SQLITE_OK;
};

const char* Order(bool descending) { return descending ? "DESC" : "ASC"; }

int Connect(const fs::path& path, StoreFile::Mode mode, sqlite3** db) {
  switch (mode) {
    case StoreFile::Mode::Write:
      return sqlite3_open_v2(path.c_str(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    case StoreFile::Mode::Read:
      return sqlite3_open_v2(path.c_str(), db, SQLITE_OPEN_READONLY, nullptr);
    case StoreFile::Mode::ReadFrozen:
      break;
  }
  return sqlite3_open_v2(Uri(path, "immutable=1").c_str(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
}

}  // namespace

StoreFile::StoreFile(const fs::path& path, Mode mode, int busyWaitMs, Check check) {
  const int rc = Connect(path, mode, &db_);
  try {
    if (rc != SQLITE_OK) Fail("open", rc);
    SetBusyWait(busyWaitMs);
    if (mode == Mode::Write) {
      // Opened for writing, SQLite falls back to reading a file it may not write.
      if (sqlite3_db_readonly(db_, "main") == 1) throw StoreError{StoreFault::Unusable, "the file is read-only"};
      Exec("PRAGMA journal_mode=WAL");
      Exec("PRAGMA synchronous=FULL");
      Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID");
    }
    if (check == Check::QuickCheck) {
      CheckIntegrity();
    } else {
      Exec("SELECT count(*) FROM sqlite_schema");  // reaches the file and its journal, as a check would
    }
    if (mode == Mode::Write) Exec("CREATE INDEX IF NOT EXISTS prefs_keys ON prefs(key)");
  } catch (const StoreError&) {
    Close();
    throw;
  }
}

StoreFile::~StoreFile() { Close(); }

StoreFile::StoreFile(StoreFile&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

void StoreFile::Close() noexcept {
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void StoreFile::Fail(const char* what, int rc) const {
  const char* detail = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  const int code = db_ != nullptr ? sqlite3_extended_errcode(db_) : rc;
  throw StoreError{FaultOf(rc), fmt::format("{}: {} (code {})", what, detail, code)};
}

void StoreFile::Exec(const char* sql) const {
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) Fail(sql, rc);
}

void StoreFile::SetBusyWait(int ms) const { sqlite3_busy_timeout(db_, ms); }

void StoreFile::CheckIntegrity() const {
  Statement s(db_, "PRAGMA quick_check");
  if (!s.Ok()) Fail("quick_check", s.rc());
  int rc = s.Step();
  if (rc != SQLITE_ROW) Fail("quick_check", rc);
  std::string verdict = s.Text(0);
  if (verdict == "ok") return;
  // The verdict names pages and cells, never their contents.
  std::replace(verdict.begin(), verdict.end(), '\n', ' ');
  throw StoreError{StoreFault::Damaged, "quick check: " + verdict.substr(0, 200)};
}

StoreRows StoreFile::ReadAll() const {
  StoreRows rows;
  Statement s(db_, "SELECT key, value FROM prefs");
  if (!s.Ok()) Fail("read", s.rc());
  while (s.Step() == SQLITE_ROW) rows[s.Text(0)] = s.Text(1);
  if (s.rc() != SQLITE_DONE) Fail("read", s.rc());
  return rows;
}

void StoreFile::Write(bool clearAll, const StoreChanges& changes, const std::set<std::string>& kept) const {
  Exec("BEGIN IMMEDIATE");
  try {
    if (clearAll && kept.empty()) Exec("DELETE FROM prefs");
    Statement upsert(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)");
    Statement remove(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert.Ok() || !remove.Ok()) Fail("prepare", upsert.Ok() ? remove.rc() : upsert.rc());
    if (clearAll && !kept.empty()) {
      for (const auto& [key, value] : ReadAll()) {
        if (kept.count(key) != 0) continue;
        remove.Bind(1, key);
        if (remove.Step() != SQLITE_DONE) Fail("write", remove.rc());
        remove.Reset();
      }
    }
    for (const auto& [key, value] : changes) {
      if (kept.count(key) != 0) continue;
      Statement& s = value ? upsert : remove;
      s.Bind(1, key);
      if (value) s.Bind(2, *value);
      if (s.Step() != SQLITE_DONE) Fail("write", s.rc());
      s.Reset();
    }
    Exec("COMMIT");
  } catch (const StoreError&) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

bool StoreFile::ScanRows(bool descending, StoreRows& into) const {
  Statement s(db_, fmt::format("SELECT key, value FROM prefs NOT INDEXED ORDER BY key {}", Order(descending)).c_str());
  if (!s.Ok()) return false;
  while (s.Step() == SQLITE_ROW) into.emplace(s.Text(0), s.Text(1));
  return s.rc() == SQLITE_DONE;
}

bool StoreFile::ScanKeys(bool descending, std::set<std::string>& into) const {
  Statement s(db_, fmt::format("SELECT key FROM prefs INDEXED BY prefs_keys ORDER BY key {}", Order(descending)).c_str());
  if (!s.Ok()) return false;
  while (s.Step() == SQLITE_ROW) into.insert(s.Text(0));
  return s.rc() == SQLITE_DONE;
}

std::optional<std::string> StoreFile::Find(const std::string& key) const {
  Statement s(db_, "SELECT value FROM prefs NOT INDEXED WHERE key = ?1");
  if (!s.Ok()) Fail("read", s.rc());
  s.Bind(1, key);
  int rc = s.Step();
  if (rc == SQLITE_ROW) return s.Text(0);
  if (rc != SQLITE_DONE) Fail("read", rc);
  return std::nullopt;
}

}  // namespace engine::store
