/*
 * Wraps one SQLite connection to a table of text keys and values. The constructor connects, checks
 * the file and, in Write mode, prepares the two statements that Write later runs through Run, so
 * saving needs a file opened in that mode. Failures surface as StoreError with a fault class,
 * except in the two scans, which return false and keep what they gathered.
 */
#include "engine/store/StoreFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace engine::store {
namespace {

namespace fs = std::filesystem;

StoreFault FaultOf(int rc) {
  // The low byte of an extended result code is its primary code: 517, a kind of busy, masks to 5,
  // SQLITE_BUSY.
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
  // These three characters have a meaning in a URI and would cut or change the path; "a#b" becomes
  // "a%23b".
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
  // With immutable set, SQLite takes no locks and ignores the journal, so only the main file's
  // content is seen.
  return sqlite3_open_v2(Uri(path, "immutable=1").c_str(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
}

}  // namespace

// A prepared statement, finalised when it goes.
class Statement {
 public:
  // A failed prepare leaves s_ null, which finalize accepts; callers must test Ok() before
  // stepping.
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
  ~Statement() { sqlite3_finalize(s_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool Ok() const { return rc_ == SQLITE_OK; }
  int rc() const { return rc_; }
  void Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive the call.
    sqlite3_bind_text(s_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return rc_ = sqlite3_step(s_); }
  void Reset() { sqlite3_reset(s_); }
  std::string Text(int column) const {
    const unsigned char* t = sqlite3_column_text(s_, column);
    // The length comes from SQLite, so text with embedded zero bytes stays whole; a NULL column
    // gives an empty string.
    return std::string(t ? reinterpret_cast<const char*>(t) : "",
                       static_cast<std::size_t>(sqlite3_column_bytes(s_, column)));
  }

 private:
  sqlite3_stmt* s_ = nullptr;
  int rc_ = SQLITE_OK;
};

StoreFile::StoreFile(const fs::path& path, Mode mode, int busyWaitMs, Check check) {
  const int rc = Connect(path, mode, &db_);
  try {
    if (rc != SQLITE_OK) Fail("open", rc);
    SetBusyWait(busyWaitMs);
    if (mode == Mode::Write) {
      // Opened for writing, SQLite falls back to reading a file it may not write.
      if (sqlite3_db_readonly(db_, "main") == 1) throw StoreError{StoreFault::Unusable, "the file is read-only"};
      Exec("PRAGMA journal_mode=WAL");
      // In WAL mode FULL syncs the journal at each commit, so a finished save survives a power
      // loss.
      Exec("PRAGMA synchronous=FULL");
      Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID");
    }
    if (check == Check::QuickCheck) {
      CheckIntegrity();
    } else {
      Exec("SELECT count(*) FROM sqlite_schema");  // reaches the file and its journal, as a check would
    }
    // Runs after the check, so no index is built over a table already found damaged.
    if (mode == Mode::Write) Prepare();
  } catch (const StoreError&) {
    // The destructor does not run when a constructor throws, and SQLite can hand back a connection
    // even when opening fails.
    Close();
    throw;
  }
}

StoreFile::~StoreFile() { Close(); }

// The source is left with a null connection, so its destructor closes nothing.
StoreFile::StoreFile(StoreFile&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), upsert_(std::move(other.upsert_)), remove_(std::move(other.remove_)) {}

void StoreFile::Close() noexcept {
  // Statements belong to the connection and are finalised first; otherwise close_v2 would keep it
  // alive until they go.
  upsert_.reset();
  remove_.reset();
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// The key directory, and the statements every save uses. An upsert that
// finds its key changes the value only, so the directory is not rewritten.
void StoreFile::Prepare() {
  // The table has no rowid, so its rows live in the primary key's tree. This index is a second
  // copy of the keys, which ScanKeys can read even where table pages are unreadable.
  Exec("CREATE INDEX IF NOT EXISTS prefs_keys ON prefs(key)");
  upsert_ = std::make_unique<Statement>(
      db_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  remove_ = std::make_unique<Statement>(db_, "DELETE FROM prefs WHERE key = ?1");
  if (!upsert_->Ok()) Fail("prepare", upsert_->rc());
  if (!remove_->Ok()) Fail("prepare", remove_->rc());
}

void StoreFile::Fail(const char* what, int rc) const {
  // SQLite's message must be read here, before the constructor's handler closes the connection. A
  // null connection leaves only the code to describe.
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
  // Flattened and cut to 200 characters, so the message stays one short line.
  throw StoreError{StoreFault::Damaged, "quick check: " + verdict.substr(0, 200)};
}

StoreRows StoreFile::ReadAll() const {
  StoreRows rows;
  Statement s(db_, "SELECT key, value FROM prefs");
  if (!s.Ok()) Fail("read", s.rc());
  while (s.Step() == SQLITE_ROW) rows[s.Text(0)] = s.Text(1);
  // The loop also ends on an error; throwing here keeps a partial read from passing as the whole
  // store.
  if (s.rc() != SQLITE_DONE) Fail("read", s.rc());
  return rows;
}

void StoreFile::Write(bool clearAll, const StoreChanges& changes, const std::set<std::string>& kept) const {
  // Takes the write lock up front, so a file held by another program fails here, before any change
  // and with nothing to roll back.
  Exec("BEGIN IMMEDIATE");
  try {
    if (clearAll && kept.empty()) Exec("DELETE FROM prefs");
    if (clearAll && !kept.empty()) {
      // ReadAll finishes its query before the first delete, so no read is open on the rows being
      // removed.
      for (const auto& [key, value] : ReadAll()) {
        if (kept.count(key) == 0) Run(*remove_, key, nullptr);
      }
    }
    // Changes follow the clear, so a key set after a clear survives it. An empty optional means
    // delete, and kept keys are skipped in both steps.
    for (const auto& [key, value] : changes) {
      if (kept.count(key) == 0) Run(value ? *upsert_ : *remove_, key, value ? &*value : nullptr);
    }
    Exec("COMMIT");
  } catch (const StoreError&) {
    // Bypasses Exec so that a failing rollback cannot replace the error being rethrown.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// One step of a write statement, left ready for the next.
void StoreFile::Run(Statement& s, const std::string& key, const std::string* value) const {
  s.Bind(1, key);
  if (value != nullptr) s.Bind(2, *value);
  const int rc = s.Step();
  // Reset precedes the error check because a statement that has been stepped cannot be bound again
  // until it is reset, even after a failure.
  s.Reset();
  if (rc != SQLITE_DONE) Fail("write", rc);
}

// Rows read before an error stay in the map. Scanning from both ends into one map can gather rows
// on either side of a damaged page; emplace keeps the value found first.
bool StoreFile::ScanRows(bool descending, StoreRows& into) const {
  const std::string sql = fmt::format("SELECT key, value FROM prefs NOT INDEXED ORDER BY key {}", Order(descending));
  Statement s(db_, sql.c_str());
  if (!s.Ok()) return false;
  while (s.Step() == SQLITE_ROW) into.emplace(s.Text(0), s.Text(1));
  return s.rc() == SQLITE_DONE;
}

bool StoreFile::ScanKeys(bool descending, std::set<std::string>& into) const {
  // INDEXED BY makes the prepare fail when the index is absent, so the result is false rather than
  // a silent read of the table.
  const std::string sql = fmt::format("SELECT key FROM prefs INDEXED BY prefs_keys ORDER BY key {}", Order(descending));
  Statement s(db_, sql.c_str());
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
  // A read error throws, so it is never mistaken for an absent key.
  if (rc != SQLITE_DONE) Fail("read", rc);
  return std::nullopt;
}

}  // namespace engine::store
