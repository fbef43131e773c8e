// Disk trouble on demand: every file operation of the save store passes through a thin layer over
// the system's, which tests arm to fail with a chosen error or to stop the process at the Nth
// step of a save. Unarmed it only passes calls through.
#pragma once

#include <string>

struct sqlite3_vfs;

class SaveFaults {
public:
    // The SQLite file layer the store opens its databases with (registered on first use).
    static const char* VfsName();
    // The same for copying a save this run cannot write: read-only, taking no locks, so that an
    // exclusive reader keeps the log's index in its own memory instead of a -shm file.
    static const char* ReaderVfsName();

    // Opens asking for write access fail with this errno (0: none); read-only opens still work,
    // as on a read-only medium or a file the player may read but not write.
    static void FailWritableOpens(int error);
    // Growing the shared-memory index fails with this errno (ENOSPC: the disk is full).
    static void FailSharedMemory(int error);
    // Writes to the database files fail with this errno (ENOSPC: the disk is full).
    static void FailWrites(int error);
    // fsync and fdatasync of the database files fail with this errno.
    static void FailSyncs(int error);
    // The process kills itself (SIGKILL) on reaching this step of saving; 0 disarms. A step is
    // one key written, one file write and one sync.
    static void KillAtStep(long step);
    // Steps passed since the last Reset.
    static long StepsPassed();
    static void Reset();

    // Counts a step of saving (and dies there when armed). The store calls it per key.
    static void Step();
    // open(2) for the store's own files, with the armed open failure applied.
    static int Open(const std::string& path, int flags, int mode = 0);
    // The errno of the last failure the layer injected or passed on, for naming the cause.
    static int LastError();

private:
    static int openError;
    static int sharedMemoryError;
    static int writeError;
    static int syncError;
    static long killStep;
    static long steps;
    static int lastError;
    friend struct SaveFaultsLayer;
};
