#pragma once
// A shim over SQLite's default file layer that lets a test break storage on purpose: every write,
// sync and truncate of every store file goes through it, so a test can make them fail (a full
// disk, an I/O error) or have the process killed at the n-th one (a crash at that exact point).
//
//   test::FaultVfs::install();               // before the store is opened
//   test::FaultVfs::fail_with = SQLITE_FULL; // from now on every write fails
//   test::FaultVfs::fail_with = SQLITE_OK;   // storage is back
//   test::FaultVfs::kill_at = test::FaultVfs::points + 3;  // SIGKILL at the third write point from now

#include <signal.h>
#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>

namespace test {

class FaultVfs {
 public:
  static inline int fail_with = SQLITE_OK;  // the result code every write point returns, when not OK
  static inline std::int64_t points = 0;    // write points passed so far
  static inline std::int64_t kill_at = -1;  // the process kills itself on reaching this point

  // Makes the shim the default file layer of the process (once).
  static void install() {
    static bool installed = false;
    if (installed) return;
    real() = sqlite3_vfs_find(nullptr);
    if (!real()) throw std::runtime_error("no default SQLite file layer");
    static sqlite3_vfs shim = *real();
    shim.zName = "fault_shim";
    shim.szOsFile = static_cast<int>(sizeof(File)) + real()->szOsFile;
    shim.xOpen = &open;
    shim.pNext = nullptr;
    if (sqlite3_vfs_register(&shim, 1) != SQLITE_OK) throw std::runtime_error("cannot register the shim");
    installed = true;
  }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };

  static sqlite3_vfs*& real() {
    static sqlite3_vfs* vfs = nullptr;
    return vfs;
  }
  static sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  // A write point: counted, then maybe the end of the process, then maybe a failure.
  static int write_point() {
    ++points;
    if (points == kill_at) raise(SIGKILL);
    return fail_with;
  }

  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
    File* f = reinterpret_cast<File*>(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->base.pMethods = nullptr;
    const int rc = real()->xOpen(real(), name, f->real, flags, out_flags);
    if (rc == SQLITE_OK && f->real->pMethods) f->base.pMethods = methods(f->real->pMethods);
    return rc;
  }

  static const sqlite3_io_methods* methods(const sqlite3_io_methods* of) {
    static sqlite3_io_methods m = [of] {
      sqlite3_io_methods s = *of;
      s.xClose = [](sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); };
      s.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
        return inner(f)->pMethods->xRead(inner(f), p, n, at);
      };
      s.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
        if (const int rc = write_point(); rc != SQLITE_OK) return rc;
        return inner(f)->pMethods->xWrite(inner(f), p, n, at);
      };
      s.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
        if (const int rc = write_point(); rc != SQLITE_OK) return rc;
        return inner(f)->pMethods->xTruncate(inner(f), size);
      };
      s.xSync = [](sqlite3_file* f, int flags) {
        if (const int rc = write_point(); rc != SQLITE_OK) return rc;
        return inner(f)->pMethods->xSync(inner(f), flags);
      };
      s.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return inner(f)->pMethods->xFileSize(inner(f), size); };
      s.xLock = [](sqlite3_file* f, int level) { return inner(f)->pMethods->xLock(inner(f), level); };
      s.xUnlock = [](sqlite3_file* f, int level) { return inner(f)->pMethods->xUnlock(inner(f), level); };
      s.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
      };
      s.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return inner(f)->pMethods->xFileControl(inner(f), op, arg);
      };
      s.xSectorSize = [](sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); };
      s.xDeviceCharacteristics = [](sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); };
      if (s.iVersion >= 2) {
        s.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
          return inner(f)->pMethods->xShmMap(inner(f), region, size, extend, out);
        };
        s.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
          return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
        };
        s.xShmBarrier = [](sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); };
        s.xShmUnmap = [](sqlite3_file* f, int remove) { return inner(f)->pMethods->xShmUnmap(inner(f), remove); };
      }
      if (s.iVersion >= 3) {
        s.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
          return inner(f)->pMethods->xFetch(inner(f), at, n, out);
        };
        s.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
          return inner(f)->pMethods->xUnfetch(inner(f), at, p);
        };
      }
      return s;
    }();
    return &m;
  }
};

}  // namespace test
