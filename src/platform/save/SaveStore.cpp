#include "platform/save/SaveStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace {

SaveStore* currentStore = nullptr;

// The database's own files; raw files may never take these names, or a raw write could replace
// the database or a kept damaged copy.
const char* const CompanionSuffixes[] = {"-wal", "-shm", "-journal"};

bool PathExists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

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
    if (link(from.c_str(), to.c_str()) == 0) {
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
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
    return count == sizeof header && std::memcmp(header, expected, sizeof header) != 0;
}

enum class Verdict { Damaged, Unavailable };

// Whether an error says the file itself is bad (keep it aside and start afresh) or only that it
// cannot be used right now (locked by another run, read-only, disk full): never move those.
Verdict Judge(int resultCode) {
    switch (resultCode & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:
            return Verdict::Damaged;
        default:
            return Verdict::Unavailable;
    }
}

}  // namespace

SaveStore* SaveStore::Current() {
    return currentStore;
}

void SaveStore::SetCurrent(SaveStore* store) {
    currentStore = store;
}

std::string SaveStore::ResolveDataDir(const std::optional<std::string>& cliDataDir) {
    return ResolveDataDir(cliDataDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string SaveStore::ResolveDataDir(const std::optional<std::string>& cliDataDir,
                                      const char* xdgDataHome, const char* home) {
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
        Report("data directory " + requestedDir + " is unusable (" +
               (error ? error.message() : std::string("not a directory")) +
               "); running in memory, progress of this run will not be kept");
        OpenInMemory();
        return;
    }

    const std::string path = (fs::path(requestedDir) / DatabaseFileName).string();
    std::string problem;
    OpenOutcome outcome = OpenDatabase(path, problem);
    if (outcome == OpenOutcome::Damaged) {
        std::string keptPath;
        std::string moveProblem;
        if (!MoveDamagedAside(path, keptPath, moveProblem)) {
            Report("save database " + path + " is damaged (" + problem +
                   ") and could not be moved aside (" + moveProblem +
                   "); it is left untouched; running in memory, progress of this run will not "
                   "be kept");
            OpenInMemory();
            return;
        }
        keptDamagedPath = keptPath;
        Report("save database " + path + " is damaged (" + problem + "); kept it as " + keptPath +
               " and started a fresh save store");
        if (OpenDatabase(path, problem) != OpenOutcome::Opened) {
            Report("the fresh save database " + path + " cannot be used either (" + problem +
                   "); running in memory, progress of this run will not be kept");
            OpenInMemory();
            return;
        }
    } else if (outcome == OpenOutcome::Unavailable) {
        Report("save database " + path + " cannot be used (" + problem +
               "); it is left untouched; running in memory, progress of this run will not be "
               "kept");
        OpenInMemory();
        return;
    }
    dataDir = requestedDir;
}

SaveStore::~SaveStore() {
    if (currentStore == this) {
        currentStore = nullptr;
    }
    CloseDatabase(false);
}

SaveStore::OpenOutcome SaveStore::OpenDatabase(const std::string& path, std::string& problem) {
    const auto fail = [&](int resultCode, const std::string& what) {
        problem = what;
        CloseDatabase(true);
        const bool isFilePresent = PathExists(path);
        return Judge(resultCode) == Verdict::Damaged && isFilePresent ? OpenOutcome::Damaged
                                                                      : OpenOutcome::Unavailable;
    };

    if (path != ":memory:" && HasForeignHeader(path)) {
        problem = "not an SQLite database";
        return OpenOutcome::Damaged;
    }
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc, std::string("cannot open: ") + sqlite3_errstr(rc));
    }
    sqlite3_extended_result_codes(db, 1);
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
        const std::string message = sqlite3_errmsg(db);
        sqlite3_finalize(check);
        return fail(rc, message);
    }
    const auto* verdictText = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    const std::string verdict = verdictText != nullptr ? verdictText : "";
    sqlite3_finalize(check);
    if (verdict != "ok") {
        return fail(SQLITE_CORRUPT, "quick check failed: " + verdict);
    }

    // A database that already has a "kv" table must have ours; anything else is a foreign file.
    sqlite3_stmt* probe = nullptr;
    rc = sqlite3_prepare_v2(
        db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'kv'", -1, &probe,
        nullptr);
    const bool hasTable =
        rc == SQLITE_OK && sqlite3_step(probe) == SQLITE_ROW && sqlite3_column_int(probe, 0) > 0;
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK) {
        return fail(rc, sqlite3_errmsg(db));
    }
    const char* const selectSql = "SELECT type, value FROM kv WHERE key = ?1";
    const char* const upsertSql = "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)";
    const char* const existsSql = "SELECT 1 FROM kv WHERE key = ?1";
    const auto prepareAll = [&]() {
        int result = sqlite3_prepare_v3(db, selectSql, -1, SQLITE_PREPARE_PERSISTENT,
                                        &selectStatement, nullptr);
        if (result == SQLITE_OK) {
            result = sqlite3_prepare_v3(db, upsertSql, -1, SQLITE_PREPARE_PERSISTENT,
                                        &upsertStatement, nullptr);
        }
        if (result == SQLITE_OK) {
            result = sqlite3_prepare_v3(db, existsSql, -1, SQLITE_PREPARE_PERSISTENT,
                                        &existsStatement, nullptr);
        }
        return result;
    };
    if (hasTable) {
        rc = prepareAll();
        if (rc != SQLITE_OK) {
            return fail(rc, std::string("not a save store: ") + sqlite3_errmsg(db));
        }
    }

    // Reads back "wal", or the old mode where the file system cannot share memory; synchronous
    // FULL keeps commits durable either way.
    rc = sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK && !hasTable) {
        rc = sqlite3_exec(db,
                          "CREATE TABLE IF NOT EXISTS kv("
                          "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL"
                          ") WITHOUT ROWID",
                          nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            rc = prepareAll();
        }
    }
    if (rc != SQLITE_OK) {
        // The file passed its check, so a failure here is the surroundings (read-only, full,
        // locked), never a reason to move the file.
        problem = sqlite3_errmsg(db);
        CloseDatabase(true);
        return OpenOutcome::Unavailable;
    }
    return OpenOutcome::Opened;
}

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

void SaveStore::CloseDatabase(bool keepFilesAsTheyAre) {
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
}

bool SaveStore::MoveDamagedAside(const std::string& path, std::string& keptPath,
                                 std::string& problem) {
    const std::string base = path + ".damaged-" + UtcStamp();
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const std::string candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        bool isTaken = PathExists(candidate);
        for (const char* suffix : CompanionSuffixes) {
            isTaken = isTaken || PathExists(candidate + suffix);
        }
        if (isTaken) {
            continue;
        }
        if (!MoveWithoutReplacing(path, candidate)) {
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
            if (PathExists(path + suffix) &&
                !MoveWithoutReplacing(path + suffix, candidate + suffix)) {
                problem = "moved the database to " + candidate + " but not its " + suffix +
                          " file: " + std::strerror(errno);
                return false;
            }
        }
        SyncDirectory(fs::path(path).parent_path().string());
        return true;
    }
    problem = "no free name beside it";
    return false;
}

bool SaveStore::Execute(const char* sql, const char* what) {
    if (db == nullptr) {
        return false;
    }
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Report(std::string(what) + " failed: " + sqlite3_errmsg(db));
        return false;
    }
    return true;
}

void SaveStore::Report(const std::string& message) const {
    std::fprintf(stderr, "plinkwell: save store: %s\n", message.c_str());
    std::fflush(stderr);
}

SaveStore::Transaction::Transaction(SaveStore& owner) : store(owner) {
    if (store.db == nullptr) {
        return;
    }
    const bool isOutermost = store.transactionDepth == 0;
    if (store.Execute(isOutermost ? "BEGIN IMMEDIATE" : "SAVEPOINT nested", "starting a save")) {
        ++store.transactionDepth;
        isOpen = true;
    }
}

SaveStore::Transaction::~Transaction() {
    if (!isOpen) {
        return;
    }
    isOpen = false;
    if (store.transactionDepth == 1) {
        store.Execute("ROLLBACK", "abandoning a save");
    } else {
        store.Execute("ROLLBACK TO nested", "abandoning a nested save");
        store.Execute("RELEASE nested", "abandoning a nested save");
    }
    --store.transactionDepth;
}

bool SaveStore::Transaction::Commit() {
    if (!isOpen) {
        return false;
    }
    isOpen = false;
    bool isCommitted = false;
    if (store.transactionDepth == 1) {
        isCommitted = store.Execute("COMMIT", "committing a save");
        if (!isCommitted && !sqlite3_get_autocommit(store.db)) {
            store.Execute("ROLLBACK", "abandoning a failed save");
        }
    } else {
        isCommitted = store.Execute("RELEASE nested", "committing a nested save");
    }
    --store.transactionDepth;
    return isCommitted;
}

bool SaveStore::Write(const std::string& key, ValueType type, const void* bytes, int byteCount,
                      const int64_t* integer) {
    if (upsertStatement == nullptr) {
        return false;
    }
    // SQLite rolls a whole transaction back on some errors (a full disk); a write after that
    // would land on its own and leave the save half done.
    if (transactionDepth > 0 && sqlite3_get_autocommit(db) != 0) {
        Report("saving \"" + key + "\" refused: its save was already abandoned after an error");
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
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE) {
        Report("saving \"" + key + "\" failed: " + sqlite3_errmsg(db));
        return false;
    }
    return true;
}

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

bool SaveStore::SaveIntList(const std::string& key, const std::vector<int>& value) {
    std::string bytes;
    bytes.reserve(value.size() * 4);
    for (const int element : value) {
        AppendInt32(bytes, element);
    }
    return Write(key, ValueType::IntList, bytes.data(), static_cast<int>(bytes.size()), nullptr);
}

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

bool SaveStore::IsSafeRawFileName(const std::string& fileName) {
    // One plain name inside the data directory: nothing that could climb out of it, hide as a
    // dot file (where the temporary files of atomic writes live) or land on the database.
    if (fileName.empty() || fileName.size() > 255 || fileName[0] == '.') {
        return false;
    }
    if (fileName.find("..") != std::string::npos) {
        return false;
    }
    for (const char c : fileName) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return fileName.rfind(DatabaseFileName, 0) != 0;
}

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
    SyncDirectory(dataDir);
    return true;
}

std::optional<std::string> SaveStore::ReadRawFile(const std::string& fileName) const {
    if (!IsSafeRawFileName(fileName)) {
        Report("refused to read raw file \"" + fileName + "\": not a plain file name");
        return std::nullopt;
    }
    if (!IsPersistent()) {
        const auto found = memoryRawFiles.find(fileName);
        if (found == memoryRawFiles.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    const std::string path = (fs::path(dataDir) / fileName).string();
    // No following of links: a raw file is only ever what WriteRawFile put in the directory.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno != ENOENT) {
            Report("reading raw file " + path + " failed: " + std::strerror(errno));
        }
        return std::nullopt;
    }
    struct stat info {};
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
