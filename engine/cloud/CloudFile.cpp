/*
 * Wraps a SQLite connection and stores the tree as one row per leaf, keyed by its full path. The
 * constructor opens the file and has Prepare set up the journal and tables, so a constructed
 * CloudFile is ready for use. All later SQL passes through Run, which throws on any failure; Write
 * relies on that to roll back. SqlLeafStore opens no transaction of its own, so a caller that
 * needs several of its calls to take effect together wraps them in Write.
 */
#include "engine/cloud/CloudFile.h"

#include <filesystem>
#include <stdexcept>

namespace engine::cloud {
namespace {

// Finalizes the prepared statement on every way out of Run, including a throw from a row callback.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : rc_(sqlite3_prepare_v2(db, sql, -1, &s_, nullptr)) {}
  ~Statement() { sqlite3_finalize(s_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  int rc() const { return rc_; }
  sqlite3_stmt* get() const { return s_; }

 private:
  sqlite3_stmt* s_ = nullptr;
  int rc_;
};

// Leaves at or below a path: the path itself, then the range between
// path + "/" and path + "0" ("0" follows "/").
constexpr const char* kSelectSubtree =
    "SELECT path, value FROM leaves WHERE path = ?1 OR (path >= ?1 || '/' AND path < ?1 || '0') ORDER BY path";
// For "a/b" this matches "a/b" and "a/b/c" but not "a/b-c", which sorts before "a/b/", nor "a/bc",
// which sorts after "a/b0".
constexpr const char* kDeleteSubtree = "DELETE FROM leaves WHERE path = ?1 OR (path >= ?1 || '/' AND path < ?1 || '0')";

}  // namespace

CloudFile::CloudFile(const std::string& directory, int busyTimeoutMs) {
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  const std::string path = (std::filesystem::path(directory) / kFileName).string();
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // SQLite hands back a handle even when the open fails, and a throwing constructor runs no destructor:
  // close it here on every failed road.
  try {
    if (rc != SQLITE_OK) Fail("cannot open " + path, rc);
    Prepare(busyTimeoutMs);
  } catch (...) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw;
  }
}

void CloudFile::Prepare(int busyTimeoutMs) {
  sqlite3_busy_timeout(db_, busyTimeoutMs);
  Run("PRAGMA journal_mode=WAL", {});
  Run("PRAGMA synchronous=NORMAL", {});
  Write([&] {
    Run("CREATE TABLE IF NOT EXISTS leaves (path TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID", {});
    Run("CREATE TABLE IF NOT EXISTS users (id TEXT PRIMARY KEY, token TEXT NOT NULL, anonymous INTEGER NOT NULL) "
        "WITHOUT ROWID",
        {});
    // A provider's account (provider id, its "sub") and the user it signs in as.
    Run("CREATE TABLE IF NOT EXISTS accounts (provider TEXT NOT NULL, subject TEXT NOT NULL, id TEXT NOT NULL, "
        "PRIMARY KEY (provider, subject)) WITHOUT ROWID",
        {});
  });
}

CloudFile::~CloudFile() { sqlite3_close_v2(db_); }

void CloudFile::Fail(const std::string& what, int rc) {
  throw std::runtime_error("cloud file: " + what + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
}

// Calls must not nest: SQLite refuses a BEGIN inside a transaction, and the resulting exception
// would roll back the outer body too.
void CloudFile::Write(const std::function<void()>& body) {
  Run("BEGIN IMMEDIATE", {});
  try {
    body();
    Run("COMMIT", {});
  } catch (...) {
    // Run is avoided here because it could throw and replace the original error; the rollback's
    // own result is ignored.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void CloudFile::Run(const char* sql, const std::vector<std::string>& params,
                    const std::function<void(const std::vector<std::string>&)>& row) {
  Statement s(db_, sql);
  if (s.rc() != SQLITE_OK) Fail("cannot prepare a statement", s.rc());
  // SQLite numbers parameters from 1, so params[0] binds to ?1.
  for (std::size_t i = 0; i < params.size(); ++i)
    sqlite3_bind_text(s.get(), static_cast<int>(i + 1), params[i].data(), static_cast<int>(params[i].size()),
                      SQLITE_TRANSIENT);
  for (;;) {
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_DONE) return;
    if (rc != SQLITE_ROW) Fail("a statement failed", rc);
    if (!row) continue;
    std::vector<std::string> columns;
    for (int c = 0; c < sqlite3_column_count(s.get()); ++c) {
      auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), c));
      // A NULL column becomes an empty string; passing the byte count keeps text with embedded
      // zero bytes whole.
      columns.emplace_back(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(s.get(), c)));
    }
    row(columns);
  }
}

Leaves SqlLeafStore::Subtree(const std::string& path) {
  Leaves out;
  auto collect = [&](const std::vector<std::string>& r) { out[r[0]] = r[1]; };
  // The empty path means the whole tree and needs its own query, since the range form would match
  // only paths beginning with "/".
  if (path.empty()) file_.Run("SELECT path, value FROM leaves", {}, collect);
  else file_.Run(kSelectSubtree, {path}, collect);
  return out;
}

void SqlLeafStore::EraseSubtree(const std::string& path) {
  if (path.empty()) file_.Run("DELETE FROM leaves", {});
  else file_.Run(kDeleteSubtree, {path});
}

void SqlLeafStore::EraseLeaf(const std::string& path) { file_.Run("DELETE FROM leaves WHERE path = ?1", {path}); }

void SqlLeafStore::Put(const std::string& path, const std::string& leafJson) {
  file_.Run("INSERT OR REPLACE INTO leaves (path, value) VALUES (?1, ?2)", {path, leafJson});
}

}  // namespace engine::cloud
