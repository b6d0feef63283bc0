#pragma once
// One SQLite connection to a device store file (used by Preferences only).
//
// The file holds one table of key and value text, and a key directory (an
// index of the keys alone, kept on pages of its own) so that the keys on a
// damaged page can still be named. Every failure throws a StoreError that
// says what kind of trouble it is; its message never holds a stored value.
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

namespace engine::store {

enum class StoreFault {
  Locked,    // another program holds the file
  Damaged,   // not a database, a bad page, or a failed quick check
  Unusable,  // anything else: a full disk, an I/O error, a read-only file or folder
};

struct StoreError {
  StoreFault fault;
  std::string message;
};

class Statement;

using StoreRows = std::unordered_map<std::string, std::string>;
// Changes to write: a value, or none for a deleted key.
using StoreChanges = std::map<std::string, std::optional<std::string>>;

class StoreFile {
 public:
  enum class Mode {
    Write,      // read and write, creating the file if needed
    Read,       // read only, through the usual locks and journal
    ReadFrozen  // read only the main file, without locks or journal (when the folder cannot be written)
  };
  enum class Check { QuickCheck, None };

  // Throws StoreError. Write refuses a file it cannot write.
  StoreFile(const std::filesystem::path& path, Mode mode, int busyWaitMs, Check check = Check::QuickCheck);
  ~StoreFile();
  StoreFile(StoreFile&& other) noexcept;
  StoreFile& operator=(StoreFile&&) = delete;
  StoreFile(const StoreFile&) = delete;

  StoreRows ReadAll() const;  // throws
  // One transaction: with clearAll every key but the kept ones goes first,
  // then each change but those to kept keys. Throws, having rolled back.
  void Write(bool clearAll, const StoreChanges& changes, const std::set<std::string>& kept) const;
  void SetBusyWait(int ms) const;

  // For salvage: these read as far as they can and never throw. A scan
  // returns false when it stopped at an unreadable page.
  bool ScanRows(bool descending, StoreRows& into) const;
  bool ScanKeys(bool descending, std::set<std::string>& into) const;
  // The value of one key: none when it is absent; throws when it cannot be read.
  std::optional<std::string> Find(const std::string& key) const;

 private:
  [[noreturn]] void Fail(const char* what, int rc) const;
  void Exec(const char* sql) const;
  void CheckIntegrity() const;
  void Prepare();
  void Run(Statement& s, const std::string& key, const std::string* value) const;
  void Close() noexcept;

  sqlite3* db_ = nullptr;
  std::unique_ptr<Statement> upsert_;  // prepared in Write mode only
  std::unique_ptr<Statement> remove_;
};

}  // namespace engine::store
