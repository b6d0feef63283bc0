#pragma once
// A SQLite file system over the usual one that fails on demand, as a full
// disk, a failing disk or a read-only folder would. While it lives it is the
// default, so every connection opened meanwhile goes through it; close those
// connections before it goes.
#include <sqlite3.h>

#include <atomic>

namespace engine::test {

class FaultVfs {
 public:
  enum class Fault {
    None,
    DiskFull,  // writes fail with SQLITE_FULL, the journal index cannot grow
    IoError,   // writes fail with SQLITE_IOERR, the journal index cannot grow
    ReadOnly,  // files open read-only, none can be created, the journal index cannot be set up
  };

  FaultVfs();
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  void Set(Fault fault) { fault_ = fault; }
  Fault fault() const { return fault_; }
  sqlite3_vfs* real() const { return real_; }

 private:
  sqlite3_vfs vfs_{};
  sqlite3_vfs* real_ = nullptr;
  std::atomic<Fault> fault_{Fault::None};
};

}  // namespace engine::test
