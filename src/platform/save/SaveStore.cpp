/*
 * Keeps the game's progress as typed key/value rows in one SQLite table, with raw text files
 * stored beside the database. Construction settles the mode: a store on disk or, after trouble,
 * one in memory that may hold a copy of the old save. Saves go through one upsert statement and
 * may be grouped by nestable transactions that succeed or fail as a whole; loads fall back to the
 * caller's default when a row is absent or has the wrong shape. Periodic calls copy the database
 * in small steps to a backup, which a later start reads if the main file proves damaged.
 */
#include "platform/save/SaveStore.h"

#include "platform/save/SaveFaults.h"
#include "platform/save/WriteAheadLogCheck.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <locale>
#include <sstream>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Not owned: SetCurrent stores the bare pointer, and the destructor clears it if it still names
// the dying store, so Current() gives null afterwards instead of a dangling pointer.
SaveStore* currentStore = nullptr;

// The database's own files; raw files may never take these names, or a raw write could replace
// the database or a kept damaged copy.
const char* const CompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// Uses lstat, so a dangling symbolic link counts as existing. So does a path that can't be
// examined for a reason other than ENOENT: callers use the answer to avoid overwriting or losing
// something, and "unknown" must not be taken for "free".
bool PathExists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// A rename or a new file survives a power cut only once its directory entry is on disk too, which
// an fsync of the file itself does not cover. This is best effort: a directory that can't be
// opened or synced is passed over without telling the caller.
void SyncDirectory(const std::string& dir) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Moves `from` to `to` only if `to` does not exist yet. A hard link cannot replace an existing
// name, so link-then-unlink is an atomic no-replace rename; where hard links are not supported
// (a directory, some file systems) a checked rename is the best that remains.
bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
    // On failure errno is part of the result: SetAside tries its next name on EEXIST and gives up
    // on other errors. That is why errno is saved across the clean-up calls below.
    if (link(from.c_str(), to.c_str()) == 0) {
        // Between link and unlink the file has both names, so a crash here loses nothing. If the
        // old name can't be removed, the new one is taken away again and the file is back where it
        // started.
        if (unlink(from.c_str()) == 0) {
            return true;
        }
        const int savedErrno = errno;
        unlink(to.c_str());
        errno = savedErrno;
        return false;
    }
    if (errno == EEXIST) {
        return false;
    }
    if (PathExists(to)) {
        errno = EEXIST;
        return false;
    }
    return rename(from.c_str(), to.c_str()) == 0;
}

// Locale-independent, shortest text that reads back as the same float.
std::string FormatNumber(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "infinity" : "-infinity";
    }
    std::ostringstream text;
    // The classic locale keeps the decimal point a point whatever the process locale is. Nine
    // significant digits are enough to tell two different floats apart: 0.1f prints as
    // 0.100000001.
    text.imbue(std::locale::classic());
    text.precision(9);
    text << value;
    return text.str();
}

// Eight digits of date, a dash and six digits of time, so names sort by age. The resolution is one
// second; two calls within the same second give the same text, and SetAside adds a counter to tell
// them apart.
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Explicit little-endian layout so a save moved between machines reads the same.
void AppendInt32(std::string& bytes, int32_t value) {
    // Shifting is done on the unsigned form, where negative values have a defined bit pattern. 258
    // (0x102) becomes the bytes 02 01 00 00, and -2 becomes FE FF FF FF; ReadInt32 reverses this.
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((bits >> shift) & 0xffu));
    }
}

int32_t ReadInt32(const unsigned char* bytes) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        bits |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    }
    return static_cast<int32_t>(bits);
}

// True when the file plainly is no SQLite database. Checked before SQLite opens it, because
// SQLite opens a "-wal" file lying beside any database and resets its "-shm" index, and a damaged
// file is to be kept exactly as it was found, companions included.
bool HasForeignHeader(const std::string& path) {
    // Non-blocking, so that a FIFO under this name cannot hang the open.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;  // SQLite's own open reports why
    }
    static const char expected[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                      'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    char header[16];
    size_t count = 0;
    while (count < sizeof header) {
        const ssize_t got = read(fd, header + count, sizeof header - count);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        count += static_cast<size_t>(got);
    }
    close(fd);
    // Fewer than 16 bytes is not called foreign. An empty file in particular is a valid new
    // database to SQLite, and other short files are left for SQLite to judge in OpenDatabase.
    return count == sizeof header && std::memcmp(header, expected, sizeof header) != 0;
}

// Only the file's own contents prove damage; every other failure (no permission, a full disk, a
// read-only medium, a lock held elsewhere, an I/O error) is trouble around a save that may well be
// sound, and is never a reason to move it aside.
bool IsDamage(int resultCode) {
    // The low byte is the primary code; extended codes carry detail above it. SQLITE_CORRUPT_VTAB
    // is 267, and 267 & 0xff is 11, SQLITE_CORRUPT, so it counts as damage too.
    switch (resultCode & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return true;
        default:
            return false;
    }
}

// A short name for why writing failed, so the same trouble is said once.
std::string CauseOf(int resultCode, int error) {
    // The system's errno is asked first because it is more precise than SQLite's code: an
    // SQLITE_IOERR whose errno is ENOSPC is named "disk full", not "input/output". The names
    // double as keys: DescribeCause compares against these spellings and ReportTrouble uses them
    // to recognise a repeat, so a change here has to be made there as well.
    switch (error) {
        case ENOSPC:
            return "disk full";
        case EDQUOT:
            return "quota";
        case EACCES:
        case EPERM:
            return "permission";
        case EROFS:
            return "read-only";
        case EIO:
            return "input/output";
        default:
            break;
    }
    switch (resultCode & 0xff) {
        case SQLITE_FULL:
            return "disk full";
        case SQLITE_IOERR:
            return "input/output";
        case SQLITE_READONLY:
            return "read-only";
        case SQLITE_PERM:
            return "permission";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "busy";
        default:
            return std::string("error ") + std::to_string(resultCode & 0xff);
    }
}

// Turns a name from CauseOf into words for the player and appends the technical detail, as in "the
// disk is full: " followed by SQLite's message. A cause without a sentence of its own shows the
// detail, with the errno text added when there is one.
std::string DescribeCause(const std::string& cause, int error, const std::string& detail) {
    std::string text;
    if (cause == "disk full") {
        text = "the disk is full";
    } else if (cause == "quota") {
        text = "the disk quota is used up";
    } else if (cause == "permission") {
        text = "permission denied";
    } else if (cause == "read-only") {
        text = "the medium is read-only";
    } else if (cause == "input/output") {
        text = "the disk reports an input/output error";
    } else if (cause == "busy") {
        text = "another copy of the game is using it";
    } else {
        return error != 0 ? detail + ": " + std::strerror(error) : detail;
    }
    return text + (detail.empty() ? "" : ": " + detail);
}

// True when the path is missing or a regular file (links followed); otherwise names its kind.
// Looked at without opening it, since opening a FIFO blocks.
bool IsRegularOrMissing(const std::string& path, std::string& kind) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return true;  // missing, or the open that follows reports why
    }
    if (S_ISREG(info.st_mode)) {
        return true;
    }
    kind = S_ISFIFO(info.st_mode)                           ? "a FIFO"
           : S_ISDIR(info.st_mode)                          ? "a directory"
           : S_ISSOCK(info.st_mode)                         ? "a socket"
           : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                            : "a special file";
    return false;
}

}  // namespace

SaveStore* SaveStore::Current() {
    return currentStore;
}

void SaveStore::SetCurrent(SaveStore* store) {
    currentStore = store;
}

// Reads the environment and hands it to the overload below, which takes the values as arguments
// and so can be exercised without changing the process environment.
std::string SaveStore::ResolveDataDir(const std::optional<std::string>& cliDataDir) {
    return ResolveDataDir(cliDataDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string SaveStore::ResolveDataDir(const std::optional<std::string>& cliDataDir,
                                      const char* xdgDataHome, const char* home) {
    // An empty command-line value counts as not given. With XDG_DATA_HOME=/data the result is
    // /data/plinkwell; with only HOME=/h it is /h/.local/share/plinkwell. If neither is an
    // absolute path the result is empty, which the constructor takes as a request for an in-memory
    // store.
    if (cliDataDir && !cliDataDir->empty()) {
        return *cliDataDir;
    }
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and must be ignored; a
    // relative HOME would put the save wherever the game happened to be started.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        return (fs::path(xdgDataHome) / "plinkwell").string();
    }
    if (home != nullptr && home[0] == '/') {
        return (fs::path(home) / ".local" / "share" / "plinkwell").string();
    }
    return {};
}

// The order matters: the log is inspected before SQLite can open and shorten it, then the database
// is opened, and a damaged one is moved aside, replaced by a fresh file and refilled from the
// backup. Trouble around the file ends in memory instead. dataDir is set only at the very end, so
// an early return leaves it empty and nothing later writes into the directory.
SaveStore::SaveStore(const std::string& requestedDir) {
    if (requestedDir.empty()) {
        // Asked for on purpose (tests, benchmarks); the launcher reports a directory it could not
        // find.
        OpenInMemory();
        return;
    }
    std::error_code error;
    fs::create_directories(requestedDir, error);
    if (error || !fs::is_directory(requestedDir)) {
        ReportTrouble("directory",
                      "data directory " + requestedDir + " cannot be used (" +
                          (error ? error.message() : std::string("not a directory")) +
                          "); playing on in memory, progress of this run will not be kept");
        OpenInMemory();
        return;
    }

    const std::string path = (fs::path(requestedDir) / DatabaseFileName).string();
    // SQLite reads a log up to its first bad frame and drops the rest without a word; commits
    // after damage are kept in a copy of the files before they can be lost for good.
    const WriteAheadLogCheck::Verdict log = WriteAheadLogCheck::Inspect(path + "-wal");
    // Here the files are copied, not moved, because the part of the log before the damage is still
    // good and the game goes on from it. If no copy can be made, opening the database for writing
    // would lose the later commits, so the save is only read into memory.
    if (log.isDamaged) {
        std::string keptPath;
        std::string copyProblem;
        if (!SetAside(path, "damaged", true, keptPath, copyProblem)) {
            ReportTrouble("damaged", "the write-ahead log of the save database " + path +
                                         " is damaged (" + log.what +
                                         ") and no copy of it could be kept (" + copyProblem +
                                         "); the files are left untouched; playing on in "
                                         "memory, progress of this run will not be kept");
            if (!LoadIntoMemory(path)) {
                OpenInMemory();
            }
            // Raw files can still be read from this directory although nothing is written to it;
            // ReadRawFile falls back to it when its in-memory files have no match.
            readOnlyDir = requestedDir;
            return;
        }
        keptDamagedPath = keptPath;
        Report("the write-ahead log of the save database " + path + " is damaged (" + log.what +
               "); kept a copy of the save and its log as " + keptPath +
               "; the game goes on from the last commit before the damage");
    }
    std::string problem;
    OpenOutcome outcome = OpenDatabase(path, problem);
    // The main file itself is bad, so it is moved out of the way to free its name for a fresh
    // database. If the move fails, the store stays in memory and does not try to open the file
    // again.
    if (outcome == OpenOutcome::Damaged) {
        std::string keptPath;
        std::string moveProblem;
        if (!MoveDamagedAside(path, keptPath, moveProblem)) {
            ReportTrouble("damaged", "save database " + path + " is damaged (" + problem +
                                         ") and could not be moved aside (" + moveProblem +
                                         "); it is left untouched; playing on in memory, "
                                         "progress of this run will not be kept");
            OpenInMemory();
            return;
        }
        keptDamagedPath = keptPath;
        Report("save database " + path + " is damaged (" + problem + "); kept it as " + keptPath +
               " and started a fresh save store");
        // With the damaged file gone, this second open creates an empty store at the same path.
        // The backup is copied in only once that has worked, since RestoreFromBackup writes into
        // the open connection.
        outcome = OpenDatabase(path, problem);
        if (outcome == OpenOutcome::Opened) {
            RestoreFromBackup((fs::path(requestedDir) / BackupFileName).string());
        }
        if (outcome == OpenOutcome::Damaged) {
            outcome = OpenOutcome::Unavailable;
        }
    }
    if (outcome == OpenOutcome::Unavailable) {
        // Trouble around the file (a full disk, no permission, a read-only medium, a special
        // file) is no damage: the save stays as it is, what can be read is played on in memory.
        const std::string cause = problemCause;
        const bool isReadable = problemIsReadable;
        const bool isLoaded = isReadable && LoadIntoMemory(path);
        if (!isLoaded) {
            OpenInMemory();
        }
        // Left empty when the file could not be read as a save, such as a FIFO in its place; raw
        // files are then not looked for on disk either.
        readOnlyDir = isReadable ? requestedDir : std::string();
        ReportTrouble(cause,
                      "save database " + path + " cannot be written (" + problem + "); " +
                          (isLoaded ? "the saved game was loaded and is played on in memory"
                                    : "playing on in memory") +
                          ", progress of this run will not be kept; the file is left untouched");
        return;
    }
    dataDir = requestedDir;
}

SaveStore::~SaveStore() {
    if (currentStore == this) {
        currentStore = nullptr;
    }
    // An ordinary close, which lets SQLite fold the log into the main file. A transaction still
    // open at this point is rolled back by SQLite.
    CloseDatabase(false);
}

// Works out the cause and rewrites `problem` from SQLite's text into a readable sentence. It must
// run while `db` is still open, because the errno is asked of the connection; the fault layer's
// last error is the fallback when the connection has none.
void SaveStore::NoteTrouble(int resultCode, const std::string& path, std::string& problem) {
    int error = db != nullptr ? sqlite3_system_errno(db) : 0;
    if (error == 0) {
        error = SaveFaults::LastError();
    }
    problemCause = CauseOf(resultCode, error);
    problem = DescribeCause(problemCause, error, problem);
    (void)path;
}

// Opens and checks the database and leaves `db` and the three statements ready only when it
// returns Opened. Damaged means the contents are bad and the caller may move the file; Unavailable
// means the surroundings failed and the file must stay. Both of these leave `db` closed, with the
// reason in `problem`. Checks that only read come first, and the journal mode and table are
// touched after they have passed.
SaveStore::OpenOutcome SaveStore::OpenDatabase(const std::string& path, std::string& problem) {
    problemIsReadable = true;
    problemCause.clear();
    // Takes the message as a string of its own, because text from sqlite3_errmsg belongs to the
    // connection that is closed here. Closing with `true` leaves the log unmerged, so what is
    // moved aside is what was found.
    const auto damaged = [&](const std::string& what) {
        problem = what;
        CloseDatabase(true);
        return OpenOutcome::Damaged;
    };
    // NoteTrouble has to come before CloseDatabase, as it reads the system error from the
    // connection.
    const auto unavailable = [&](int resultCode, const std::string& what) {
        problem = what;
        NoteTrouble(resultCode, path, problem);
        CloseDatabase(true);
        return OpenOutcome::Unavailable;
    };

    // The in-memory store takes the same path as a file so that both get the same settings and
    // table, but it skips the file checks and the fault layer.
    const bool isMemory = path == ":memory:";
    if (!isMemory) {
        // SQLite opens the database and its companions blocking; a FIFO or device in their place
        // would stall the game for ever, and is no save of ours either way.
        for (const std::string& file : {path, path + "-wal", path + "-shm", path + "-journal"}) {
            std::string kind;
            if (!IsRegularOrMissing(file, kind)) {
                problem = file + " is " + kind + ", not a regular file";
                problemCause = "special file";
                problemIsReadable = false;
                return OpenOutcome::Unavailable;
            }
        }
        if (HasForeignHeader(path)) {
            return damaged("not an SQLite database");
        }
    }
    // SQLite may hand back a connection even when opening fails, and that connection must still be
    // closed; the two helpers do so.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             isMemory ? nullptr : SaveFaults::VfsName());
    if (rc != SQLITE_OK) {
        problemIsReadable = rc != SQLITE_NOTADB;
        return IsDamage(rc) ? damaged(sqlite3_errstr(rc))
                            : unavailable(rc, std::string("cannot open: ") + sqlite3_errstr(rc));
    }
    sqlite3_extended_result_codes(db, 1);
    // A save file is data, never code: a trigger or view put into it must not run.
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // Another running copy of the game may hold the write lock for a moment.
    sqlite3_busy_timeout(db, 2000);

    // Checked before anything is written, so a damaged file is kept as it was found (SQLite may
    // only rebuild its -shm index, which holds no data).
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
    }
    if (rc != SQLITE_ROW) {
        // Copied before the finalize, which may change the connection's current error message.
        const std::string message = sqlite3_errmsg(db);
        sqlite3_finalize(check);
        return IsDamage(rc) ? damaged(message) : unavailable(rc, message);
    }
    const auto* verdictText = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    const std::string verdict = verdictText != nullptr ? verdictText : "";
    sqlite3_finalize(check);
    // quick_check gives a single row "ok" for a sound file and descriptions of problems otherwise,
    // so the first row is enough to decide.
    if (verdict != "ok") {
        return damaged("quick check failed: " + verdict);
    }

    // Only the game's own table belongs in the file; anything else was put there by hand and is
    // refused (triggers and views are already switched off above).
    sqlite3_stmt* probe = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master", -1, &probe, nullptr);
    bool hasTable = false;
    std::string foreign;
    while (rc == SQLITE_OK && sqlite3_step(probe) == SQLITE_ROW) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(probe, 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(probe, 1));
        const std::string typeText = type != nullptr ? type : "";
        const std::string nameText = name != nullptr ? name : "";
        // A store made here has exactly one schema row. The table is WITHOUT ROWID, so its text
        // primary key adds no index entry of its own; as a plain rowid table it would list an
        // automatic index, and this loop would report that as foreign.
        if (typeText == "table" && nameText == "kv") {
            hasTable = true;
        } else {
            foreign += (foreign.empty() ? "" : ", ") + typeText + " \"" + nameText + "\"";
        }
    }
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK) {
        return IsDamage(rc) ? damaged(sqlite3_errmsg(db)) : unavailable(rc, sqlite3_errmsg(db));
    }
    if (!foreign.empty()) {
        Report("save database " + path + " holds schema objects the game did not create (" +
               foreign + "); they are ignored and never run");
    }
    // Preparing the statements proves that an existing kv table has the columns the store needs. A
    // table of the same name with other columns fails here, before the file is changed.
    if (hasTable) {
        rc = PrepareStatements();
        if (rc != SQLITE_OK) {
            return damaged(std::string("not a save store: ") + sqlite3_errmsg(db));
        }
    }
    // SQLite can fall back to a read-only connection and still report success. Opening the file
    // once more for writing yields the errno behind it, for instance EACCES, which is named
    // "permission"; if that open succeeds after all, the medium is reported as read-only.
    if (!isMemory && sqlite3_db_readonly(db, "main") == 1) {
        // The system layer fell back to reading only; say why it may not write.
        const int fd = SaveFaults::Open(path, O_RDWR | O_NONBLOCK);
        const int error = fd < 0 ? errno : EROFS;
        if (fd >= 0) {
            close(fd);
        }
        problem = std::strerror(error);
        problemCause = CauseOf(SQLITE_READONLY, error);
        problem = DescribeCause(problemCause, error, problem);
        CloseDatabase(true);
        return OpenOutcome::Unavailable;
    }

    // Reads back "wal", or the old mode where the file system cannot share memory; synchronous
    // FULL keeps commits durable either way.
    rc = sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    }
    // For a new file the statements can be prepared only after the table exists, since preparing
    // resolves table and column names.
    if (rc == SQLITE_OK && !hasTable) {
        rc = sqlite3_exec(db,
                          "CREATE TABLE IF NOT EXISTS kv("
                          "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL"
                          ") WITHOUT ROWID",
                          nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            rc = PrepareStatements();
        }
    }
    if (rc != SQLITE_OK) {
        // The file passed its check, so a failure here is the surroundings (read-only, full,
        // locked), never a reason to move the file.
        return unavailable(rc, sqlite3_errmsg(db));
    }
    return OpenOutcome::Opened;
}

// Drops the old statements and compiles them against the current schema, so it can be called again
// after a backup copy has replaced the contents. It stops at the first failure and leaves the
// remaining pointers null; the methods that use them test for null and then act as if nothing were
// stored.
int SaveStore::PrepareStatements() {
    sqlite3_finalize(selectStatement);
    sqlite3_finalize(upsertStatement);
    sqlite3_finalize(existsStatement);
    selectStatement = upsertStatement = existsStatement = nullptr;
    const char* const selectSql = "SELECT type, value FROM kv WHERE key = ?1";
    const char* const upsertSql = "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)";
    const char* const existsSql = "SELECT 1 FROM kv WHERE key = ?1";
    int result =
        sqlite3_prepare_v3(db, selectSql, -1, SQLITE_PREPARE_PERSISTENT, &selectStatement, nullptr);
    if (result == SQLITE_OK) {
        result = sqlite3_prepare_v3(db, upsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsertStatement,
                                    nullptr);
    }
    if (result == SQLITE_OK) {
        result = sqlite3_prepare_v3(db, existsSql, -1, SQLITE_PREPARE_PERSISTENT, &existsStatement,
                                    nullptr);
    }
    return result;
}

// Plays on from a save that can't be written: opens an empty in-memory store and copies the file's
// pages into it over a read-only connection. On success, loads see the old progress and saves go
// to memory. On failure it returns false and leaves a fresh in-memory store behind.
bool SaveStore::LoadIntoMemory(const std::string& path) {
    if (!OpenInMemory()) {
        return false;
    }
    sqlite3* source = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &source, SQLITE_OPEN_READONLY, SaveFaults::ReaderVfsName());
    if (rc == SQLITE_OK) {
        sqlite3_db_config(source, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(source, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
        // An exclusive reader keeps the log's index in its own memory, so a -shm file that
        // cannot be made or grown does not keep the save from being read.
        rc = sqlite3_exec(source, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        sqlite3_backup* copy = sqlite3_backup_init(db, "main", source, "main");
        // A page count of -1 copies the whole database in one call. Success is SQLITE_DONE, not
        // SQLITE_OK, hence the translation below. If the copy can't even start, SQLite leaves the
        // error on the destination connection.
        rc = copy != nullptr ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(db);
        if (copy != nullptr) {
            sqlite3_backup_finish(copy);
        }
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    sqlite3_close_v2(source);
    // Pages were replaced underneath the statements, so they are prepared again; this also fails
    // for a file without a kv table. Reopening then discards whatever the copy had brought in.
    if (rc != SQLITE_OK || PrepareStatements() != SQLITE_OK) {
        OpenInMemory();
        return false;
    }
    return true;
}

// Expects `db` to be the fresh store just opened by the constructor and overwrites its contents
// with the backup's. The backup must pass its own quick_check first. A missing, special or foreign
// file returns false without a message; one that gets further and fails is reported.
bool SaveStore::RestoreFromBackup(const std::string& backupPath) {
    std::string kind;
    struct stat info {};
    // The stat comes first because IsRegularOrMissing also answers true for a missing file. Its
    // result is kept for the modification time reported at the end.
    if (stat(backupPath.c_str(), &info) != 0 || !IsRegularOrMissing(backupPath, kind) ||
        HasForeignHeader(backupPath)) {
        return false;
    }
    sqlite3* source = nullptr;
    int rc = sqlite3_open_v2(backupPath.c_str(), &source, SQLITE_OPEN_READONLY,
                             SaveFaults::ReaderVfsName());
    std::string verdict;
    if (rc == SQLITE_OK) {
        sqlite3_db_config(source, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(source, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(source, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc == SQLITE_OK && sqlite3_step(check) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            verdict = text != nullptr ? text : "";
        }
        sqlite3_finalize(check);
    }
    bool isRestored = false;
    if (rc == SQLITE_OK && verdict == "ok") {
        sqlite3_backup* copy = sqlite3_backup_init(db, "main", source, "main");
        rc = copy != nullptr ? sqlite3_backup_step(copy, -1) : SQLITE_ERROR;
        if (copy != nullptr) {
            sqlite3_backup_finish(copy);
        }
        isRestored = rc == SQLITE_DONE && PrepareStatements() == SQLITE_OK;
        sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(source);
    if (!isRestored) {
        // Whatever the copy did to the fresh database, start it empty again.
        sqlite3_exec(db, "DELETE FROM kv", nullptr, nullptr, nullptr);
        PrepareStatements();
        Report("the last good copy " + backupPath +
               " cannot be read either; the fresh save "
               "store starts empty");
        return false;
    }
    const std::time_t when = info.st_mtime;
    std::tm parts{};
    gmtime_r(&when, &parts);
    char stamp[40];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S UTC", &parts);
    restoredFromPath = backupPath;
    Report("restored the save from its last good copy " + backupPath + ", made " + stamp);
    return true;
}

// Safe to call when no copy is running, as each handle is tested and then cleared. The job is
// finished before its destination connection is closed, because an unfinished job would keep that
// connection alive.
void SaveStore::FinishBackup() {
    if (backupJob != nullptr) {
        // An unfinished copy is rolled back; the previous one stays whole.
        sqlite3_backup_finish(backupJob);
        backupJob = nullptr;
    }
    if (backupDb != nullptr) {
        sqlite3_close_v2(backupDb);
        backupDb = nullptr;
    }
}

// Meant to be called again and again: a call either starts a copy or carries on with the running
// one, and moves at most BackupPagesPerStep pages, so that a large save does not cause one long
// pause. It does nothing while a transaction is open.
void SaveStore::MaintainBackup(std::chrono::steady_clock::time_point now) {
    if (!IsPersistent() || db == nullptr || transactionDepth > 0) {
        return;
    }
    if (backupJob == nullptr) {
        // The first copy needs no waiting time, since hasBackedUp is still false. Later ones need
        // both a commit since the last copy began and a full BackupInterval since the last attempt
        // ended.
        if (!hasUnbackedChanges || (hasBackedUp && now - lastBackupAt < BackupInterval)) {
            return;
        }
        const std::string path = (fs::path(dataDir) / BackupFileName).string();
        std::string kind;
        if (!IsRegularOrMissing(path, kind)) {
            ReportTrouble("backup", "the last good copy " + path + " is " + kind +
                                        "; no copy of the save is kept");
            // Dropping the flag stops further attempts until the next commit sets it again.
            hasUnbackedChanges = false;
            return;
        }
        int rc = sqlite3_open_v2(path.c_str(), &backupDb,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, SaveFaults::VfsName());
        if (rc == SQLITE_OK) {
            rc = sqlite3_exec(backupDb, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        }
        backupJob = rc == SQLITE_OK ? sqlite3_backup_init(backupDb, "main", db, "main") : nullptr;
        if (backupJob == nullptr) {
            ReportTrouble("backup", "keeping the last good copy " + path +
                                        " failed: " + sqlite3_errmsg(backupDb));
            FinishBackup();
            // A failed start counts as an attempt, so the next one waits for the interval.
            // hasUnbackedChanges stays set, which makes sure there is a next one.
            hasBackedUp = true;
            lastBackupAt = now;
            return;
        }
        // Commits made while the copy runs go into it too, through this same connection.
        hasUnbackedChanges = false;
    }
    const int rc = sqlite3_backup_step(backupJob, BackupPagesPerStep);
    if (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        return;  // more pages, or the file is busy for a moment: the next call goes on
    }
    // Fetched before FinishBackup closes the connection that owns the text.
    const std::string message = backupDb != nullptr ? sqlite3_errmsg(backupDb) : "";
    FinishBackup();
    hasBackedUp = true;
    lastBackupAt = now;
    if (rc != SQLITE_DONE) {
        // The flag was cleared when the copy began, so a failure has to set it again or the
        // changes would wait for the next commit to be copied.
        hasUnbackedChanges = true;
        ReportTrouble("backup", "keeping the last good copy of the save failed: " + message);
    } else {
        NoteCommitted();
    }
}

// Closes whatever is open, forgets the data directory and opens a fresh ":memory:" store. If even
// that fails, `db` and the statements are null: saves return false and loads return their
// defaults, so callers need no special case.
bool SaveStore::OpenInMemory() {
    CloseDatabase(false);
    dataDir.clear();
    std::string problem;
    if (OpenDatabase(":memory:", problem) != OpenOutcome::Opened) {
        Report("even an in-memory store could not be opened (" + problem +
               "); every load yields its default");
        return false;
    }
    return true;
}

// The backup job goes first, because it reads from `db`, and then the statements. With
// sqlite3_close_v2 a connection that still has either is not freed until they are gone, which
// would keep the files in use. Calling this with nothing open is harmless.
void SaveStore::CloseDatabase(bool keepFilesAsTheyAre) {
    FinishBackup();
    sqlite3_finalize(selectStatement);
    sqlite3_finalize(upsertStatement);
    sqlite3_finalize(existsStatement);
    selectStatement = upsertStatement = existsStatement = nullptr;
    if (db != nullptr) {
        if (keepFilesAsTheyAre) {
            // Closing would otherwise fold the WAL into the main file and delete it.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        sqlite3_close_v2(db);
        db = nullptr;
    }
    transactionDepth = 0;
    isAbandoned = false;
}

namespace {

// Copies a file to a name that must not exist yet, durably.
bool CopyWithoutReplacing(const std::string& from, const std::string& to) {
    const int in = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) {
        return false;
    }
    // O_EXCL makes the check for an existing name and the creation one step, so an earlier kept
    // copy can't be overwritten. Mode 0600 leaves the copy readable by its owner alone.
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int savedErrno = errno;
        close(in);
        errno = savedErrno;
        return false;
    }
    bool isCopied = true;
    char buffer[65536];
    for (;;) {
        const ssize_t count = read(in, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            isCopied = count == 0;
            break;
        }
        ssize_t done = 0;
        // write may take only part of the buffer, so the rest is offered again from `done` on.
        while (done < count) {
            const ssize_t put = write(out, buffer + done, static_cast<size_t>(count - done));
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put <= 0) {
                isCopied = false;
                break;
            }
            done += put;
        }
        if (!isCopied) {
            break;
        }
    }
    // A copy counts only once its data is on disk. On failure the partial file is removed, so that
    // it is not mistaken for a whole copy, and errno is put back for the caller's message.
    isCopied = isCopied && fsync(out) == 0;
    const int savedErrno = errno;
    close(in);
    close(out);
    if (!isCopied) {
        unlink(to.c_str());
        errno = savedErrno;
    }
    return isCopied;
}

}  // namespace

// Keeps the database and its companions under a new name that marks the reason and the time,
// either copying or moving them. When it returns false after the main file was done, `problem`
// says which companion is missing from the set.
bool SaveStore::SetAside(const std::string& path, const std::string& label, bool isCopy,
                         std::string& keptPath, std::string& problem) {
    const std::string base = path + "." + label + "-" + UtcStamp();
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        // The first try uses the plain base name; the second appends "-2", the third "-3", up to
        // 1000 tries.
        const std::string candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        bool isTaken = false;
        // The companions' names and the one KeepSaveAside uses for track.txt must be free as well,
        // since the whole set has to share one base name for SQLite to find the log beside its
        // database.
        for (const std::string& name : {candidate, candidate + "-wal", candidate + "-shm",
                                        candidate + "-journal", candidate + ".track.txt"}) {
            struct stat info {};
            if (lstat(name.c_str(), &info) == 0) {
                isTaken = true;
            } else if (errno != ENOENT) {
                // An unreadable directory: no other name will do better.
                problem = std::string("cannot look into its directory: ") + std::strerror(errno);
                return false;
            }
        }
        if (isTaken) {
            continue;
        }
        const bool isDone =
            isCopy ? CopyWithoutReplacing(path, candidate) : MoveWithoutReplacing(path, candidate);
        if (!isDone) {
            // Someone else took the name after the check above; the file operation refused to
            // replace it, so the next name is tried.
            if (errno == EEXIST) {
                continue;
            }
            problem = std::strerror(errno);
            return false;
        }
        keptPath = candidate;
        // A WAL left behind would be replayed into the fresh database, so every companion has to
        // go with the main file or the fresh start is abandoned.
        for (const char* suffix : CompanionSuffixes) {
            if (!PathExists(path + suffix)) {
                continue;
            }
            const bool isCompanionDone =
                isCopy ? CopyWithoutReplacing(path + suffix, candidate + suffix)
                       : MoveWithoutReplacing(path + suffix, candidate + suffix);
            if (!isCompanionDone) {
                problem = (isCopy ? "copied" : "moved") + std::string(" the database to ") +
                          candidate + " but not its " + suffix + " file: " + std::strerror(errno);
                return false;
            }
        }
        SyncDirectory(fs::path(path).parent_path().string());
        return true;
    }
    problem = "no free name beside it";
    return false;
}

// Moves a whole save away so that the next start begins afresh. True with an empty keptPath means
// there was nothing to keep. The database goes first because its chosen name decides the name of
// track.txt.
bool SaveStore::KeepSaveAside(const std::string& dataDir, const std::string& label,
                              std::string& keptPath, std::string& problem) {
    keptPath.clear();
    const std::string path = (fs::path(dataDir) / DatabaseFileName).string();
    const std::string track = (fs::path(dataDir) / "track.txt").string();
    if (!PathExists(path)) {
        if (!PathExists(track)) {
            return true;
        }
        // Only the raw file: keep it under the name the database would have had.
        const std::string base = path + "." + label + "-" + UtcStamp() + ".track.txt";
        if (!MoveWithoutReplacing(track, base)) {
            problem = std::strerror(errno);
            return false;
        }
        keptPath = base;
        return true;
    }
    if (!SetAside(path, label, false, keptPath, problem)) {
        return false;
    }
    // SetAside has already found this name free, and the move would still refuse to replace a file
    // that appeared since.
    if (PathExists(track) && !MoveWithoutReplacing(track, keptPath + ".track.txt")) {
        problem =
            "kept the database as " + keptPath + " but not track.txt: " + std::strerror(errno);
        return false;
    }
    SyncDirectory(dataDir);
    return true;
}

// Runs one statement without results and reports a failure under the name in `what`. Without a
// database it returns false silently, as that was reported when opening failed.
bool SaveStore::Execute(const char* sql, const char* what) {
    if (db == nullptr) {
        return false;
    }
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        ReportWriteTrouble(rc, what);
        return false;
    }
    return true;
}

void SaveStore::ReportWriteTrouble(int resultCode, const std::string& what) {
    int error = sqlite3_system_errno(db);
    // For a lock held elsewhere the fault layer's last error is not asked, because it may stem
    // from an earlier, unrelated failure and would then give the wrong cause.
    if (error == 0 && (resultCode & 0xff) != SQLITE_BUSY) {
        error = SaveFaults::LastError();
    }
    const std::string cause = CauseOf(resultCode, error);
    ReportTrouble(cause, what + " failed: " + DescribeCause(cause, error, sqlite3_errmsg(db)) +
                             "; the game plays on and saves again at the next chance");
}

void SaveStore::Report(const std::string& message) const {
    std::fprintf(stderr, "plinkwell: save store: %s\n", message.c_str());
    std::fflush(stderr);
}

void SaveStore::ReportTrouble(const std::string& cause, const std::string& message) {
    // Said once; again only when the cause changes, or after saving worked in between.
    if (cause == lastTroubleCause) {
        return;
    }
    // With a full disk, ten failing saves print one line. A successful commit clears the
    // remembered cause, so the same trouble is said again if it returns later.
    lastTroubleCause = cause;
    Report(message);
}

// Opens a real transaction at depth 0 and a savepoint at greater depth. If starting fails, isOpen
// stays false, and both Commit and the destructor then leave the depth alone.
SaveStore::Transaction::Transaction(SaveStore& owner) : store(owner) {
    if (store.db == nullptr) {
        return;
    }
    const bool isOutermost = store.transactionDepth == 0;
    if (isOutermost) {
        store.isAbandoned = false;
    }
    // BEGIN IMMEDIATE takes the write lock now, so a competing process shows up here and not
    // halfway through the save. The nested savepoints can share one name because SQLite resolves
    // it to the innermost.
    if (store.Execute(isOutermost ? "BEGIN IMMEDIATE" : "SAVEPOINT nested", "starting a save")) {
        ++store.transactionDepth;
        isOpen = true;
    } else if (!isOutermost) {
        // The nested part could not be started, so the enclosing save would be incomplete; marking
        // it makes the outermost Commit roll back.
        store.isAbandoned = true;
    }
}

// Leaving the scope without Commit undoes this level's writes. After a Commit, successful or not,
// isOpen is false and nothing happens here.
SaveStore::Transaction::~Transaction() {
    if (!isOpen) {
        return;
    }
    isOpen = false;
    if (store.transactionDepth == 1) {
        store.Execute("ROLLBACK", "abandoning a save");
        store.isAbandoned = false;
    } else {
        // ROLLBACK TO undoes the changes but keeps the savepoint itself on the stack; RELEASE
        // removes it, so that the name again means the enclosing level.
        store.Execute("ROLLBACK TO nested", "abandoning a nested save");
        store.Execute("RELEASE nested", "abandoning a nested save");
    }
    --store.transactionDepth;
}

// Only the outermost level makes data durable. An inner true means that its writes have joined the
// enclosing transaction and can still be lost with it. An inner failure sets isAbandoned, and the
// outermost level then rolls back and returns false.
bool SaveStore::Transaction::Commit() {
    if (!isOpen) {
        return false;
    }
    isOpen = false;
    bool isCommitted = false;
    if (store.transactionDepth == 1) {
        if (store.isAbandoned) {
            store.Execute("ROLLBACK", "abandoning a save");
        } else {
            isCommitted = store.Execute("COMMIT", "committing a save");
            // A failed COMMIT may leave the transaction open, for example when the database is
            // busy, or SQLite may have rolled it back already. Autocommit is off only in the first
            // case, and only then is there something to roll back.
            if (!isCommitted && !sqlite3_get_autocommit(store.db)) {
                store.Execute("ROLLBACK", "abandoning a failed save");
            }
        }
        store.isAbandoned = false;
        if (isCommitted) {
            store.lastTroubleCause.clear();
            store.hasUnbackedChanges = true;
        }
    } else {
        isCommitted = !store.isAbandoned && store.Execute("RELEASE nested", "committing a save");
        if (!isCommitted) {
            store.isAbandoned = true;
        }
    }
    --store.transactionDepth;
    // Comes after the depth has dropped, so that code called from here sees no open transaction.
    if (isCommitted && store.transactionDepth == 0) {
        store.NoteCommitted();
    }
    return isCommitted;
}

// The one place where rows are written. A value is either an integer, when `integer` is not null,
// or a blob of `byteCount` bytes. The type number goes into its own column, because SQLite's
// storage classes can't tell a float's bits from an int or a bool. An existing row under the key
// is replaced, even one of another type.
bool SaveStore::Write(const std::string& key, ValueType type, const void* bytes, int byteCount,
                      const int64_t* integer) {
    if (upsertStatement == nullptr) {
        return false;
    }
    SaveFaults::Step();
    // SQLite rolls a whole transaction back on some errors (a full disk); a write after that
    // would land on its own and leave the save half done.
    if (transactionDepth > 0 && (isAbandoned || sqlite3_get_autocommit(db) != 0)) {
        isAbandoned = true;
        return false;
    }
    sqlite3_stmt* statement = upsertStatement;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 2, static_cast<int>(type));
    if (integer != nullptr) {
        sqlite3_bind_int64(statement, 3, *integer);
    } else if (byteCount == 0) {
        // A zero-length blob bound from a null pointer would be stored as NULL.
        sqlite3_bind_zeroblob(statement, 3, 0);
    } else {
        sqlite3_bind_blob(statement, 3, bytes, byteCount, SQLITE_TRANSIENT);
    }
    const int rc = sqlite3_step(statement);
    // Reset ends the statement's implicit transaction, and clearing the bindings frees the copies
    // of key and value that SQLITE_TRANSIENT made.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE) {
        ReportWriteTrouble(rc, "saving \"" + key + "\"");
        if (transactionDepth > 0) {
            isAbandoned = true;
        }
        return false;
    }
    // Outside a transaction the row is already committed, so this does the bookkeeping that Commit
    // otherwise does for the whole group.
    if (transactionDepth == 0) {
        lastTroubleCause.clear();
        hasUnbackedChanges = true;
        NoteCommitted();
    }
    return true;
}

// Looks a key up and lets `read` decode the row; column 0 is the type and column 1 the value. A
// missing key, another type and a rejected value all give false. Column pointers are valid only
// until the reset, so `read` must copy what it keeps, and it must not load from the same store,
// since that would reuse the running statement.
template <typename Read>
bool SaveStore::ReadValue(const std::string& key, ValueType type, Read&& read) const {
    if (selectStatement == nullptr) {
        return false;
    }
    sqlite3_stmt* statement = selectStatement;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bool isRead = false;
    if (sqlite3_step(statement) == SQLITE_ROW &&
        sqlite3_column_int64(statement, 0) == static_cast<int64_t>(type)) {
        isRead = std::forward<Read>(read)(statement);
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return isRead;
}

namespace {

// The stored integer when the column holds one in [low, high]; a value out of its type's range
// can only come from an edited file and is treated as absent.
std::optional<int64_t> ColumnInteger(sqlite3_stmt* statement, int64_t low, int64_t high) {
    if (sqlite3_column_type(statement, 1) != SQLITE_INTEGER) {
        return std::nullopt;
    }
    const int64_t value = sqlite3_column_int64(statement, 1);
    if (value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

bool SaveStore::SaveFloat(const std::string& key, float value) {
    // The bit pattern, not the number: NaN payloads and -0 come back exactly.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Widened from unsigned, so the stored integer is not negative: 1.0f is stored as 1065353216
    // and -0.0f as 2147483648. LoadFloat relies on this when it accepts 0 to UINT32_MAX.
    const int64_t stored = bits;
    return Write(key, ValueType::Float, nullptr, 0, &stored);
}

bool SaveStore::SaveInt(const std::string& key, int value) {
    const int64_t stored = value;
    return Write(key, ValueType::Int, nullptr, 0, &stored);
}

bool SaveStore::SaveBool(const std::string& key, bool value) {
    const int64_t stored = value ? 1 : 0;
    return Write(key, ValueType::Bool, nullptr, 0, &stored);
}

bool SaveStore::SaveTimestamp(const std::string& key, Timestamp value) {
    return Write(key, ValueType::Timestamp, nullptr, 0, &value.unixMicros);
}

// Four bytes per element and no count, as the blob's length gives it. An empty list is stored as
// an empty blob and is read back as an empty list, not as the default.
bool SaveStore::SaveIntList(const std::string& key, const std::vector<int>& value) {
    std::string bytes;
    bytes.reserve(value.size() * 4);
    for (const int element : value) {
        AppendInt32(bytes, element);
    }
    return Write(key, ValueType::IntList, bytes.data(), static_cast<int>(bytes.size()), nullptr);
}

// Eight bytes per entry, key then value: {1: 5} becomes 01 00 00 00 05 00 00 00. The map's order
// makes equal maps give equal bytes.
bool SaveStore::SaveIntMap(const std::string& key, const std::map<int, int>& value) {
    std::string bytes;
    bytes.reserve(value.size() * 8);
    for (const auto& [mapKey, mapValue] : value) {
        AppendInt32(bytes, mapKey);
        AppendInt32(bytes, mapValue);
    }
    return Write(key, ValueType::IntMap, bytes.data(), static_cast<int>(bytes.size()), nullptr);
}

float SaveStore::LoadFloat(const std::string& key, float defaultValue) const {
    float result = defaultValue;
    ReadValue(key, ValueType::Float, [&](sqlite3_stmt* statement) {
        const auto stored = ColumnInteger(statement, 0, UINT32_MAX);
        if (!stored) {
            return false;
        }
        const auto bits = static_cast<uint32_t>(*stored);
        std::memcpy(&result, &bits, sizeof result);
        return true;
    });
    return result;
}

int SaveStore::LoadInt(const std::string& key, int defaultValue) const {
    int result = defaultValue;
    ReadValue(key, ValueType::Int, [&](sqlite3_stmt* statement) {
        const auto stored = ColumnInteger(statement, INT32_MIN, INT32_MAX);
        if (stored) {
            result = static_cast<int>(*stored);
        }
        return stored.has_value();
    });
    return result;
}

bool SaveStore::LoadBool(const std::string& key, bool defaultValue) const {
    bool result = defaultValue;
    ReadValue(key, ValueType::Bool, [&](sqlite3_stmt* statement) {
        const auto stored = ColumnInteger(statement, 0, 1);
        if (stored) {
            result = *stored == 1;
        }
        return stored.has_value();
    });
    return result;
}

Timestamp SaveStore::LoadTimestamp(const std::string& key, Timestamp defaultValue) const {
    Timestamp result = defaultValue;
    ReadValue(key, ValueType::Timestamp, [&](sqlite3_stmt* statement) {
        const auto stored = ColumnInteger(statement, INT64_MIN, INT64_MAX);
        if (stored) {
            result = Timestamp{*stored};
        }
        return stored.has_value();
    });
    return result;
}

std::vector<int> SaveStore::LoadIntList(const std::string& key,
                                        const std::vector<int>& defaultValue) const {
    std::vector<int> result;
    const bool isRead = ReadValue(key, ValueType::IntList, [&](sqlite3_stmt* statement) {
        if (sqlite3_column_type(statement, 1) != SQLITE_BLOB) {
            return false;
        }
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, 1));
        const int byteCount = sqlite3_column_bytes(statement, 1);
        // A length that does not divide evenly can't come from SaveIntList. The whole value is
        // refused, so a caller gets either the full list or its default, not a part.
        if (byteCount % 4 != 0) {
            return false;
        }
        result.reserve(static_cast<size_t>(byteCount / 4));
        for (int offset = 0; offset < byteCount; offset += 4) {
            result.push_back(ReadInt32(bytes + offset));
        }
        return true;
    });
    return isRead ? result : defaultValue;
}

// Tells a stored empty map from none: the first gives an empty map, while a missing key, another
// type or a malformed blob gives nullopt. LoadIntMap builds on it and replaces nullopt with the
// default.
std::optional<std::map<int, int>> SaveStore::LoadIntMapIfPresent(const std::string& key) const {
    std::map<int, int> result;
    const bool isRead = ReadValue(key, ValueType::IntMap, [&](sqlite3_stmt* statement) {
        if (sqlite3_column_type(statement, 1) != SQLITE_BLOB) {
            return false;
        }
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, 1));
        const int byteCount = sqlite3_column_bytes(statement, 1);
        if (byteCount % 8 != 0) {
            return false;
        }
        for (int offset = 0; offset < byteCount; offset += 8) {
            if (!result.emplace(ReadInt32(bytes + offset), ReadInt32(bytes + offset + 4)).second) {
                return false;  // a repeated key cannot have been written by SaveIntMap
            }
        }
        return true;
    });
    if (!isRead) {
        return std::nullopt;
    }
    return result;
}

std::map<int, int> SaveStore::LoadIntMap(const std::string& key,
                                         const std::map<int, int>& defaultValue) const {
    std::optional<std::map<int, int>> stored = LoadIntMapIfPresent(key);
    return stored ? std::move(*stored) : defaultValue;
}

// Asks for the key alone, whatever type its value has, so true does not promise that a load of a
// given type will find something.
bool SaveStore::KeyExists(const std::string& key) const {
    if (existsStatement == nullptr) {
        return false;
    }
    sqlite3_bind_text(existsStatement, 1, key.data(), static_cast<int>(key.size()),
                      SQLITE_TRANSIENT);
    const bool isFound = sqlite3_step(existsStatement) == SQLITE_ROW;
    sqlite3_reset(existsStatement);
    sqlite3_clear_bindings(existsStatement);
    return isFound;
}

std::optional<SaveStore::Kind> SaveStore::KindOf(const std::string& key) const {
    if (selectStatement == nullptr) {
        return std::nullopt;
    }
    sqlite3_bind_text(selectStatement, 1, key.data(), static_cast<int>(key.size()),
                      SQLITE_TRANSIENT);
    std::optional<Kind> kind;
    if (sqlite3_step(selectStatement) == SQLITE_ROW) {
        // A type number without a case here leaves `kind` empty, just as a missing key does.
        switch (static_cast<ValueType>(sqlite3_column_int64(selectStatement, 0))) {
            case ValueType::Float:
                kind = Kind::Float;
                break;
            case ValueType::Int:
                kind = Kind::Int;
                break;
            case ValueType::Bool:
                kind = Kind::Bool;
                break;
            case ValueType::Timestamp:
                kind = Kind::Timestamp;
                break;
            case ValueType::IntList:
                kind = Kind::IntList;
                break;
            case ValueType::IntMap:
                kind = Kind::IntMap;
                break;
        }
    }
    sqlite3_reset(selectStatement);
    sqlite3_clear_bindings(selectStatement);
    return kind;
}

std::vector<std::string> SaveStore::Keys() const {
    std::vector<std::string> keys;
    sqlite3_stmt* statement = nullptr;
    if (db == nullptr || sqlite3_prepare_v2(db, "SELECT key FROM kv ORDER BY key", -1, &statement,
                                            nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return keys;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // The length is taken from SQLite and not from a terminator, so a key with a zero byte
        // inside comes back whole.
        keys.emplace_back(text != nullptr ? text : "",
                          static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
    return keys;
}

bool SaveStore::IsSafeRawFileName(const std::string& fileName) {
    // One plain name inside the data directory: nothing that could climb out of it, hide as a
    // dot file (where the temporary files of atomic writes live) or land on the database.
    if (fileName.empty() || fileName.size() > 255 || fileName[0] == '.') {
        return false;
    }
    // Stricter than path rules need: "a..b" is refused as well. Bytes of 0x80 and above pass, so
    // UTF-8 names are allowed.
    if (fileName.find("..") != std::string::npos) {
        return false;
    }
    for (const char c : fileName) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    // Refuses names that merely begin with the database's name. This covers its companions and the
    // copies SetAside makes, which are all built by adding to that name.
    return fileName.rfind(DatabaseFileName, 0) != 0;
}

// Replaces a file as a whole: the text goes to a temporary file in the same directory, is synced
// and then renamed over the target, so a reader sees the old text or the new, not a mixture.
// Without a directory to write to, the text is held in memoryRawFiles for this run.
bool SaveStore::WriteRawFile(const std::string& text, const std::string& fileName) {
    if (!IsSafeRawFileName(fileName)) {
        Report("refused to write raw file \"" + fileName + "\": not a plain file name");
        return false;
    }
    if (!IsPersistent()) {
        memoryRawFiles[fileName] = text;
        return true;
    }
    const std::string target = (fs::path(dataDir) / fileName).string();
    std::string temporary = (fs::path(dataDir) / ".rawfile.tmp-XXXXXX").string();
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        Report("writing raw file " + target + " failed: " + std::strerror(errno));
        return false;
    }
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    // Saves errno first, because close and unlink may overwrite it before the message is built. It
    // closes the descriptor, so it can't serve the failures from close onward.
    const auto giveUp = [&](const char* step) {
        const int savedErrno = errno;
        close(fd);
        unlink(temporary.c_str());
        Report("writing raw file " + target + " failed at " + step + ": " +
               std::strerror(savedErrno));
        return false;
    };
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = write(fd, text.data() + written, text.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return giveUp("write");
        }
        written += static_cast<size_t>(count);
    }
    // The content must be on disk before the new name points at it, or a crash could leave an
    // empty file under the real name.
    if (fsync(fd) != 0) {
        return giveUp("fsync");
    }
    if (close(fd) != 0) {
        const int savedErrno = errno;
        unlink(temporary.c_str());
        Report("writing raw file " + target + " failed at close: " + std::strerror(savedErrno));
        return false;
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        const int savedErrno = errno;
        unlink(temporary.c_str());
        Report("writing raw file " + target + " failed at rename: " + std::strerror(savedErrno));
        return false;
    }
    // Makes the rename itself durable; the fsync above covered only the file's content.
    SyncDirectory(dataDir);
    NoteCommitted();
    return true;
}

std::optional<std::string> SaveStore::ReadRawFile(const std::string& fileName) const {
    if (!IsSafeRawFileName(fileName)) {
        Report("refused to read raw file \"" + fileName + "\": not a plain file name");
        return std::nullopt;
    }
    // Text written during this run wins over the file on disk, which can no longer be updated. The
    // disk is consulted only if a readable directory was remembered.
    if (!IsPersistent()) {
        const auto found = memoryRawFiles.find(fileName);
        if (found != memoryRawFiles.end()) {
            return found->second;
        }
        if (readOnlyDir.empty()) {
            return std::nullopt;
        }
    }
    const std::string path = (fs::path(IsPersistent() ? dataDir : readOnlyDir) / fileName).string();
    // No following of links: a raw file is only ever what WriteRawFile put in the directory.
    // Not blocking either: a FIFO under the name would otherwise stall the game.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT) {
            Report("reading raw file " + path + " failed: " + std::strerror(errno));
        }
        return std::nullopt;
    }
    struct stat info {};
    // Checked on the open descriptor, so the answer is about the very file that is read below,
    // even if the name is changed meanwhile.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        Report("reading raw file " + path + " failed: not a regular file");
        return std::nullopt;
    }
    std::string content;
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count == 0) {
            break;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            Report("reading raw file " + path + " failed: " + std::strerror(errno));
            close(fd);
            return std::nullopt;
        }
        content.append(buffer, static_cast<size_t>(count));
    }
    close(fd);
    return content;
}

// Pulls a stored value back into [low, high] and reports it: with a range of 0 to 100, 250 gives
// 100 and -3 gives 0. The default itself is not clamped, and a missing key yields it without a
// message.
float SaveStore::LoadFloatInRange(const std::string& key, float defaultValue, float low,
                                  float high) const {
    if (!KeyExists(key)) {
        return defaultValue;
    }
    // NaN as the default merges two cases: a row that can't be read as a float and a stored NaN.
    // Both end in the caller's default, and the range tests below need no care for NaN.
    const float stored = LoadFloat(key, std::numeric_limits<float>::quiet_NaN());
    float result = stored;
    if (std::isnan(stored)) {
        result = defaultValue;
    } else if (stored < low) {
        result = low;
    } else if (stored > high) {
        result = high;
    } else {
        return stored;
    }
    Report("\"" + key + "\" held " + FormatNumber(stored) + ", outside what the game can reach; " +
           "using " + FormatNumber(result));
    return result;
}

int SaveStore::LoadIntInRange(const std::string& key, int defaultValue, int low, int high) const {
    if (!KeyExists(key)) {
        return defaultValue;
    }
    // Read wide, so that a value of another type is told from a stored one.
    const int64_t missing = INT64_MIN;
    int64_t stored = missing;
    ReadValue(key, ValueType::Int, [&](sqlite3_stmt* statement) {
        const auto value = ColumnInteger(statement, INT32_MIN, INT32_MAX);
        if (value) {
            stored = *value;
        }
        return value.has_value();
    });
    if (stored == missing) {
        return defaultValue;
    }
    if (stored >= low && stored <= high) {
        return static_cast<int>(stored);
    }
    const int result = stored < low ? low : high;
    Report("\"" + key + "\" held " + std::to_string(stored) +
           ", outside what the game can reach; using " + std::to_string(result));
    return result;
}
