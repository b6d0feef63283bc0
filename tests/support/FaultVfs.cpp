/*
 * Wraps SQLite's default file system so that a test can make file operations fail. Open passes a
 * request on to the real system and gives SQLite a FaultFile, whose method table leads back to the
 * functions here. These forward to the real file unless the owner's fault decides otherwise. The
 * write and shared-memory checks read the fault on each call, so a change also reaches files
 * already open.
 */
#include "tests/support/FaultVfs.h"

namespace engine::test {
namespace {

using Fault = FaultVfs::Fault;

// Our file, followed in memory by the real one.
struct FaultFile {
  // Must stay the first member: SQLite holds a sqlite3_file pointer, and Of casts that same
  // address back to FaultFile.
  sqlite3_file base;
  const FaultVfs* owner;
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

FaultFile* Of(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f); }
sqlite3_file* Real(sqlite3_file* f) { return Of(f)->Real(); }
Fault FaultOf(sqlite3_file* f) { return Of(f)->owner->fault(); }
const FaultVfs* Owner(sqlite3_vfs* vfs) { return static_cast<const FaultVfs*>(vfs->pAppData); }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), p, n, at); }
// A failed write leaves the real file untouched. ReadOnly takes the default path, because a file
// opened under it is already read-only in the real system.
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
  switch (FaultOf(f)) {
    case Fault::DiskFull:
      return SQLITE_FULL;
    case Fault::IoError:
      return SQLITE_IOERR_WRITE;
    default:
      return Real(f)->pMethods->xWrite(Real(f), p, n, at);
  }
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  switch (FaultOf(f)) {
    case Fault::DiskFull:
    case Fault::IoError:
      // A nonzero extend lets the call create the region. With zero it only maps what exists,
      // which a full or failing disk still allows.
      if (extend) return SQLITE_IOERR_SHMSIZE;
      break;
    case Fault::ReadOnly:
      return SQLITE_READONLY_CANTINIT;
    case Fault::None:
      break;
  }
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), at, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); }

// SQLite looks for the shared-memory methods from version 2 and for xFetch and xUnfetch from
// version 3. The real file must have them too, since the forwarders call them without a check.
const sqlite3_io_methods kMethods = {
    .iVersion = 3,
    .xClose = Close,
    .xRead = Read,
    .xWrite = Write,
    .xTruncate = Truncate,
    .xSync = Sync,
    .xFileSize = FileSize,
    .xLock = Lock,
    .xUnlock = Unlock,
    .xCheckReservedLock = CheckReservedLock,
    .xFileControl = FileControl,
    .xSectorSize = SectorSize,
    .xDeviceCharacteristics = DeviceCharacteristics,
    .xShmMap = ShmMap,
    .xShmLock = ShmLock,
    .xShmBarrier = ShmBarrier,
    .xShmUnmap = ShmUnmap,
    .xFetch = Fetch,
    .xUnfetch = Unfetch,
};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  const FaultVfs* self = Owner(vfs);
  sqlite3_vfs* real = self->real();
  FaultFile* f = Of(file);
  // SQLite calls xClose only on a file with methods, so the early return below must leave this
  // null.
  f->base.pMethods = nullptr;
  f->owner = self;
  // A read-only folder: a file that exists opens read-only, none is created.
  if (self->fault() == Fault::ReadOnly && (flags & SQLITE_OPEN_READWRITE) != 0) {
    int exists = 0;
    // A null name asks for a temporary file, which would have to be created, so it is refused like
    // a missing one.
    if (name == nullptr || real->xAccess(real, name, SQLITE_ACCESS_EXISTS, &exists) != SQLITE_OK || !exists) {
      return SQLITE_CANTOPEN;
    }
    // For example, READWRITE | CREATE is 2 | 4 = 6 and becomes READONLY, 1; other flag bits are
    // kept.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  int rc = real->xOpen(real, name, f->Real(), flags, outFlags);
  // SQLite closes a file whose open set its methods, even when the open failed.
  if (f->Real()->pMethods != nullptr) f->base.pMethods = &kMethods;
  return rc;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  // The real system gets its own sqlite3_vfs, not ours, whose pAppData points to the FaultVfs.
  sqlite3_vfs* real = Owner(vfs)->real();
  return real->xDelete(real, name, syncDir);
}

int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  sqlite3_vfs* real = Owner(vfs)->real();
  int rc = real->xAccess(real, name, flags, out);
  // Only the question whether a file is writable is overruled; existence checks keep their true
  // answer.
  if (flags == SQLITE_ACCESS_READWRITE && Owner(vfs)->fault() == Fault::ReadOnly) *out = 0;
  return rc;
}

int FullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
  sqlite3_vfs* real = Owner(vfs)->real();
  return real->xFullPathname(real, name, n, out);
}

}  // namespace

FaultVfs::FaultVfs() : real_(sqlite3_vfs_find(nullptr)) {
  vfs_ = *real_;
  // SQLite allocates this many bytes per open file, so it must cover both parts: a 16-byte
  // FaultFile before a 120-byte real file needs 136.
  vfs_.szOsFile = static_cast<int>(sizeof(FaultFile)) + real_->szOsFile;
  vfs_.pNext = nullptr;
  vfs_.zName = "fault";
  vfs_.pAppData = this;
  vfs_.xOpen = Open;
  vfs_.xDelete = Delete;
  vfs_.xAccess = Access;
  vfs_.xFullPathname = FullPathname;
  // SQLite keeps this pointer, so vfs_ must stay at its address until it is unregistered. The 1
  // makes it the default.
  sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs() {
  sqlite3_vfs_unregister(&vfs_);
  // The real system was never unregistered; registering it again only makes it the default once
  // more.
  sqlite3_vfs_register(real_, 1);
}

}  // namespace engine::test
