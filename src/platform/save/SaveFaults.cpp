/*
 * Wraps SQLite's default file layer in two layers of its own, one for normal use and one for
 * reading only, and makes chosen operations fail or kill the process. SQLite opens a file through
 * a layer, which places the system's file behind its own record; later calls go through a method
 * table to that file. The armed errors, the step count and the last error are statics shared by
 * every file and by SaveFaults::Open, with no locking here. VfsName registers both layers and has
 * to run before either is used.
 */
#include "platform/save/SaveFaults.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// The armed failures are errno values, with 0 for none.
int SaveFaults::openError = 0;
int SaveFaults::sharedMemoryError = 0;
int SaveFaults::writeError = 0;
int SaveFaults::syncError = 0;
// Zero means never kill; otherwise it is compared with the steps counted since the last Reset.
long SaveFaults::killStep = 0;
long SaveFaults::steps = 0;
// A later success does not clear this, so it tells the cause of the latest recorded failure, not
// whether the last call failed.
int SaveFaults::lastError = 0;

// The layer itself: a file layer that forwards every call to the system's default one and
// injects the armed failures on the way.
struct SaveFaultsLayer {
    struct File {
        // Must stay the first member: SQLite passes a pointer to it, which RealOf casts back to
        // the whole record.
        sqlite3_file base;
        sqlite3_file* real;  // the system layer's file, allocated right behind this record
    };

    // Both layers find the system's one here, in the field that VfsName fills; before that it is
    // null.
    static sqlite3_vfs* Real() { return static_cast<sqlite3_vfs*>(layer.pAppData); }
    static sqlite3_file* RealOf(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    // The code tells SQLite what kind of operation failed, while errno and lastError carry the
    // cause.
    static int Fail(int error, int code) {
        SaveFaults::lastError = error;
        errno = error;
        return code;
    }

    // Keeps the errno of a real failure, so that the store can name its cause.
    static int Passed(int rc) {
        // errno means something only after a failure, since a call that succeeds may leave an old
        // value in it.
        if (rc != SQLITE_OK && errno != 0) {
            SaveFaults::lastError = errno;
        }
        return rc;
    }

    static int Close(sqlite3_file* file) {
        sqlite3_file* real = RealOf(file);
        const int rc = real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
        // SQLite owns the memory of both records, so nothing is freed; a null table marks the file
        // as closed.
        file->pMethods = nullptr;
        return rc;
    }
    static int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
        sqlite3_file* real = RealOf(file);
        return real->pMethods->xRead(real, buffer, amount, offset);
    }
    static int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
        // Counted before anything is written, even when the write is about to fail. With a kill at
        // step 3, two writes or syncs have gone through and the third never starts.
        SaveFaults::Step();
        // A full disk has a result code of its own in SQLite: ENOSPC gives SQLITE_FULL, while EIO,
        // for example, gives SQLITE_IOERR_WRITE.
        if (SaveFaults::writeError != 0) {
            return Fail(SaveFaults::writeError,
                        SaveFaults::writeError == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE);
        }
        sqlite3_file* real = RealOf(file);
        return Passed(real->pMethods->xWrite(real, buffer, amount, offset));
    }
    // Truncating is neither a step nor open to an armed failure.
    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        sqlite3_file* real = RealOf(file);
        return real->pMethods->xTruncate(real, size);
    }
    static int Sync(sqlite3_file* file, int flags) {
        // Syncs share one counter with writes, so a kill can also fall between writing the data
        // and making it durable.
        SaveFaults::Step();
        if (SaveFaults::syncError != 0) {
            return Fail(SaveFaults::syncError, SQLITE_IOERR_FSYNC);
        }
        sqlite3_file* real = RealOf(file);
        return Passed(real->pMethods->xSync(real, flags));
    }
    static int FileSize(sqlite3_file* file, sqlite3_int64* size) {
        sqlite3_file* real = RealOf(file);
        return real->pMethods->xFileSize(real, size);
    }
    static int Lock(sqlite3_file* file, int level) {
        sqlite3_file* real = RealOf(file);
        return real->pMethods->xLock(real, level);
    }
    static int Unlock(sqlite3_file* file, int level) {
        sqlite3_file* real = RealOf(file);
        return real->pMethods->xUnlock(real, level);
    }
    static int CheckReservedLock(sqlite3_file* file, int* isReserved) {
        sqlite3_file* real = RealOf(file);
        return real->pMethods->xCheckReservedLock(real, isReserved);
    }
    static int FileControl(sqlite3_file* file, int op, void* argument) {
        sqlite3_file* real = RealOf(file);
        return real->pMethods->xFileControl(real, op, argument);
    }
    static int SectorSize(sqlite3_file* file) {
        sqlite3_file* real = RealOf(file);
        return real->pMethods->xSectorSize(real);
    }
    static int DeviceCharacteristics(sqlite3_file* file) {
        sqlite3_file* real = RealOf(file);
        return real->pMethods->xDeviceCharacteristics(real);
    }
    static int ShmMap(sqlite3_file* file, int region, int size, int isExtending,
                      void volatile** memory) {
        // SQLite keeps the index of a write-ahead log in this memory, so the failure strikes
        // databases in WAL mode. The pointer is cleared so that no mapping seems to have been
        // made.
        if (SaveFaults::sharedMemoryError != 0) {
            *memory = nullptr;
            return Fail(SaveFaults::sharedMemoryError, SQLITE_IOERR_SHMSIZE);
        }
        sqlite3_file* real = RealOf(file);
        return Passed(real->pMethods->xShmMap(real, region, size, isExtending, memory));
    }
    static int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
        sqlite3_file* real = RealOf(file);
        return real->pMethods->xShmLock(real, offset, count, flags);
    }
    static void ShmBarrier(sqlite3_file* file) {
        sqlite3_file* real = RealOf(file);
        real->pMethods->xShmBarrier(real);
    }
    static int ShmUnmap(sqlite3_file* file, int deleteFlag) {
        sqlite3_file* real = RealOf(file);
        return real->pMethods->xShmUnmap(real, deleteFlag);
    }
    static int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pointer) {
        sqlite3_file* real = RealOf(file);
        return real->pMethods->xFetch(real, offset, amount, pointer);
    }
    static int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer) {
        sqlite3_file* real = RealOf(file);
        return real->pMethods->xUnfetch(real, offset, pointer);
    }

    // The reader's locks always succeed: it only copies a save that this run cannot write, and a
    // write lock cannot be taken on a file opened for reading.
    static int ReaderLock(sqlite3_file*, int) { return SQLITE_OK; }
    static int ReaderCheckReservedLock(sqlite3_file*, int* isReserved) {
        *isReserved = 0;
        return SQLITE_OK;
    }

    // A log that does not exist reads as an empty one, since a reader may create nothing.
    static int EmptyClose(sqlite3_file* file) {
        // There is no system file behind this record, so only the table is cleared.
        file->pMethods = nullptr;
        return SQLITE_OK;
    }
    static int EmptyRead(sqlite3_file*, void* buffer, int amount, sqlite3_int64) {
        // SQLite requires the part of the buffer that a short read could not fill to be zeroed.
        std::memset(buffer, 0, static_cast<size_t>(amount));
        return SQLITE_IOERR_SHORT_READ;
    }
    static int EmptyWrite(sqlite3_file*, const void*, int, sqlite3_int64) {
        return SQLITE_READONLY;
    }
    static int EmptyTruncate(sqlite3_file*, sqlite3_int64) { return SQLITE_OK; }
    static int EmptySync(sqlite3_file*, int) { return SQLITE_OK; }
    static int EmptyFileSize(sqlite3_file*, sqlite3_int64* size) {
        *size = 0;
        return SQLITE_OK;
    }
    // The standard answer for an operation that a file does not handle; SQLite carries on without
    // it.
    static int EmptyFileControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
    static int EmptySectorSize(sqlite3_file*) { return 4096; }
    static int EmptyDeviceCharacteristics(sqlite3_file*) { return 0; }

    // A missing write-ahead log gets the empty file; everything else is opened read-only through
    // Open and then given the reader's lock methods.
    static int OpenForReading(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file,
                              int flags, int* outFlags) {
        int exists = 0;
        // Only a log known to be missing qualifies. If the check itself fails, or there is no
        // name, the ordinary open below decides.
        if ((flags & SQLITE_OPEN_WAL) != 0 && name != nullptr &&
            Real()->xAccess(Real(), name, SQLITE_ACCESS_EXISTS, &exists) == SQLITE_OK &&
            exists == 0) {
            // No method in the empty table calls RealOf, so the null is never followed.
            reinterpret_cast<File*>(file)->real = nullptr;
            file->pMethods = &emptyMethods;
            if (outFlags != nullptr) {
                *outFlags = SQLITE_OPEN_READONLY;
            }
            return SQLITE_OK;
        }
        // Nothing is created or written: a log that is missing is simply not there.
        flags =
            (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_DELETEONCLOSE)) |
            SQLITE_OPEN_READONLY;
        // With the read-write flag gone, an armed open failure does not apply here.
        const int rc = Open(vfs, name, file, flags, outFlags);
        if (file->pMethods != nullptr) {
            // Copied after each open because Open may have changed the version in the table. Only
            // the three lock entries differ, so reads still reach the system's file.
            readerMethods = methods;
            readerMethods.xLock = &ReaderLock;
            readerMethods.xUnlock = &ReaderLock;
            readerMethods.xCheckReservedLock = &ReaderCheckReservedLock;
            file->pMethods = &readerMethods;
        }
        return rc;
    }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        File* wrapper = reinterpret_cast<File*>(file);
        // The system's file starts right after this record, in the same block; szOsFile in VfsName
        // reserves the room.
        wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
        // Both tables start out null so that a failed open is not taken for an open file: SQLite
        // calls xClose whenever the table is set, even if the open returned an error.
        wrapper->real->pMethods = nullptr;
        file->pMethods = nullptr;
        if (SaveFaults::openError != 0 && (flags & SQLITE_OPEN_READWRITE) != 0) {
            // As the system layer does when write access is refused: the main database is
            // retried read-only; any other file cannot be had.
            if ((flags & SQLITE_OPEN_MAIN_DB) == 0) {
                return Fail(SaveFaults::openError, SQLITE_CANTOPEN);
            }
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        // After the read-only retry, outFlags comes from the system's layer, so SQLite learns that
        // it has no write access.
        const int rc = Real()->xOpen(Real(), name, wrapper->real, flags, outFlags);
        // The table is tested rather than the result, because a system file that has methods needs
        // closing even after an error.
        if (wrapper->real->pMethods != nullptr) {
            // The version tells SQLite which entries it may call: shared memory from 2, Fetch and
            // Unfetch from 3. Taking the lower of the system's version and 3 keeps it from calling
            // through to a method the system's table lacks.
            methods.iVersion =
                wrapper->real->pMethods->iVersion < 3 ? wrapper->real->pMethods->iVersion : 3;
            file->pMethods = &methods;
        }
        return rc;
    }
    // This and the calls below pass the system's own layer as the first argument, since its
    // functions expect their own record and not this wrapper. Deleting is not counted as a step.
    static int Delete(sqlite3_vfs*, const char* name, int syncDir) {
        return Real()->xDelete(Real(), name, syncDir);
    }
    static int Access(sqlite3_vfs*, const char* name, int flags, int* result) {
        return Real()->xAccess(Real(), name, flags, result);
    }
    static int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
        return Real()->xFullPathname(Real(), name, size, out);
    }
    static void* DlOpen(sqlite3_vfs*, const char* name) { return Real()->xDlOpen(Real(), name); }
    static void DlError(sqlite3_vfs*, int size, char* out) { Real()->xDlError(Real(), size, out); }
    static void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
        return Real()->xDlSym(Real(), handle, symbol);
    }
    static void DlClose(sqlite3_vfs*, void* handle) { Real()->xDlClose(Real(), handle); }
    static int Randomness(sqlite3_vfs*, int size, char* out) {
        return Real()->xRandomness(Real(), size, out);
    }
    static int Sleep(sqlite3_vfs*, int micros) { return Real()->xSleep(Real(), micros); }
    static int CurrentTime(sqlite3_vfs*, double* now) { return Real()->xCurrentTime(Real(), now); }
    static int GetLastError(sqlite3_vfs*, int size, char* out) {
        return Real()->xGetLastError(Real(), size, out);
    }
    static int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
        return Real()->xCurrentTimeInt64(Real(), now);
    }

    static sqlite3_io_methods methods;
    static sqlite3_io_methods readerMethods;
    static sqlite3_io_methods emptyMethods;
    static sqlite3_vfs layer;
    static sqlite3_vfs readerLayer;
};

sqlite3_io_methods SaveFaultsLayer::readerMethods = {};
// Version 1 ends before the shared memory and mapping entries, so SQLite does not call the null
// ones.
sqlite3_io_methods SaveFaultsLayer::emptyMethods = {
    1,
    &SaveFaultsLayer::EmptyClose,
    &SaveFaultsLayer::EmptyRead,
    &SaveFaultsLayer::EmptyWrite,
    &SaveFaultsLayer::EmptyTruncate,
    &SaveFaultsLayer::EmptySync,
    &SaveFaultsLayer::EmptyFileSize,
    &SaveFaultsLayer::ReaderLock,
    &SaveFaultsLayer::ReaderLock,
    &SaveFaultsLayer::ReaderCheckReservedLock,
    &SaveFaultsLayer::EmptyFileControl,
    &SaveFaultsLayer::EmptySectorSize,
    &SaveFaultsLayer::EmptyDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};
sqlite3_vfs SaveFaultsLayer::readerLayer = {};

// The entries are matched by position, so they must keep the order of sqlite3_io_methods.
sqlite3_io_methods SaveFaultsLayer::methods = {
    3,
    &SaveFaultsLayer::Close,
    &SaveFaultsLayer::Read,
    &SaveFaultsLayer::Write,
    &SaveFaultsLayer::Truncate,
    &SaveFaultsLayer::Sync,
    &SaveFaultsLayer::FileSize,
    &SaveFaultsLayer::Lock,
    &SaveFaultsLayer::Unlock,
    &SaveFaultsLayer::CheckReservedLock,
    &SaveFaultsLayer::FileControl,
    &SaveFaultsLayer::SectorSize,
    &SaveFaultsLayer::DeviceCharacteristics,
    &SaveFaultsLayer::ShmMap,
    &SaveFaultsLayer::ShmLock,
    &SaveFaultsLayer::ShmBarrier,
    &SaveFaultsLayer::ShmUnmap,
    &SaveFaultsLayer::Fetch,
    &SaveFaultsLayer::Unfetch,
};

sqlite3_vfs SaveFaultsLayer::layer = {};

const char* SaveFaults::VfsName() {
    // The static initialiser runs once, even with several threads calling. A failed registration
    // is remembered too, and every later call then returns null.
    static const bool isRegistered = [] {
        sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        sqlite3_vfs& layer = SaveFaultsLayer::layer;
        // Version 2 adds xCurrentTimeInt64; the system call hooks of version 3 are not offered.
        layer.iVersion = 2;
        // SQLite allocates this many bytes for each open file. If the system's file took 120 bytes
        // and the record 16, it would reserve 136.
        layer.szOsFile = static_cast<int>(sizeof(SaveFaultsLayer::File)) + real->szOsFile;
        layer.mxPathname = real->mxPathname;
        layer.zName = "plinkwell-save";
        layer.pAppData = real;
        layer.xOpen = &SaveFaultsLayer::Open;
        layer.xDelete = &SaveFaultsLayer::Delete;
        layer.xAccess = &SaveFaultsLayer::Access;
        layer.xFullPathname = &SaveFaultsLayer::FullPathname;
        layer.xDlOpen = &SaveFaultsLayer::DlOpen;
        layer.xDlError = &SaveFaultsLayer::DlError;
        layer.xDlSym = &SaveFaultsLayer::DlSym;
        layer.xDlClose = &SaveFaultsLayer::DlClose;
        layer.xRandomness = &SaveFaultsLayer::Randomness;
        layer.xSleep = &SaveFaultsLayer::Sleep;
        layer.xCurrentTime = &SaveFaultsLayer::CurrentTime;
        layer.xGetLastError = &SaveFaultsLayer::GetLastError;
        layer.xCurrentTimeInt64 = &SaveFaultsLayer::CurrentTimeInt64;
        // Copied once all the fields are set and before registering, so the reader's layer differs
        // only in its name and its way of opening.
        SaveFaultsLayer::readerLayer = layer;
        SaveFaultsLayer::readerLayer.zName = "plinkwell-save-reader";
        SaveFaultsLayer::readerLayer.xOpen = &SaveFaultsLayer::OpenForReading;
        // The 0 leaves the system's layer as the default, so connections that do not name one of
        // these are untouched. SQLite keeps the pointers, which is why both layers are static.
        return sqlite3_vfs_register(&layer, 0) == SQLITE_OK &&
               sqlite3_vfs_register(&SaveFaultsLayer::readerLayer, 0) == SQLITE_OK;
    }();
    return isRegistered ? SaveFaultsLayer::layer.zName : nullptr;
}

const char* SaveFaults::ReaderVfsName() {
    // Going through VfsName makes sure that the layers are registered first.
    return VfsName() != nullptr ? SaveFaultsLayer::readerLayer.zName : nullptr;
}

void SaveFaults::FailWritableOpens(int error) {
    // Stays armed until set to 0 or Reset. Files already open for writing keep their access.
    openError = error;
}

void SaveFaults::FailSharedMemory(int error) {
    sharedMemoryError = error;
}

void SaveFaults::FailWrites(int error) {
    writeError = error;
}

void SaveFaults::FailSyncs(int error) {
    syncError = error;
}

void SaveFaults::KillAtStep(long step) {
    // The count is not restarted here: with 5 steps already passed, a kill at step 3 strikes on
    // the sixth.
    killStep = step;
}

long SaveFaults::StepsPassed() {
    return steps;
}

void SaveFaults::Reset() {
    // Clears the failures and counters only; the layers stay registered and open files stay open.
    openError = sharedMemoryError = writeError = syncError = 0;
    killStep = 0;
    steps = 0;
    lastError = 0;
}

void SaveFaults::Step() {
    ++steps;
    if (killStep != 0 && steps >= killStep) {
        // SIGKILL cannot be caught, so no destructor, exit handler or buffer flush runs, as in a
        // sudden crash.
        kill(getpid(), SIGKILL);
        // Holds this thread until the signal lands, so that the write or sync being counted does
        // not go ahead.
        pause();
    }
}

// For files opened outside SQLite, under the same armed failure. It reports as open does, with -1
// and errno, and the caller closes the descriptor.
int SaveFaults::Open(const std::string& path, int flags, int mode) {
    // Write-only and read-write opens both fail; the mask leaves out other flags such as O_CREAT.
    if (openError != 0 && (flags & O_ACCMODE) != O_RDONLY) {
        lastError = openError;
        errno = openError;
        return -1;
    }
    // O_CLOEXEC keeps the descriptor from leaking into programs started later.
    const int fd = open(path.c_str(), flags | O_CLOEXEC, mode);
    if (fd < 0) {
        lastError = errno;
    }
    return fd;
}

int SaveFaults::LastError() {
    return lastError;
}
