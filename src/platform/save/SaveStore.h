// The game's key-value save store: typed values in an SQLite database "save.db", plus whole raw
// text files kept beside it in the same data directory.
//
// Durability: WAL journal with synchronous=FULL, so a committed write survives a kill or a power
// cut. A Transaction groups writes so that all of them land or none do; transactions nest, and the
// engine opens one around each save moment, so every owner's save of that moment lands together.
// A write outside a Transaction is its own transaction.
//
// Damage and trouble are told apart. Only a file that is not an SQLite database, fails its quick
// check or does not hold a save store is damage: it is moved aside (with its -wal/-shm/-journal
// companions) to a new name "save.db.damaged-YYYYMMDD-HHMMSS[-N]" (UTC), never overwriting
// anything, reported on stderr with both paths, and a fresh empty store is started. Trouble around
// a sound file (a full disk, no permission, a read-only medium, a FIFO or other special file in its
// place, a lock held by another process) leaves every file untouched: what can be read is loaded,
// the game plays on in memory, and stderr says once why progress is not being kept. A failing
// save is said once per cause too, not once per key or per save.
//
// Triggers and views in the file are never run; schema objects the game did not create are
// reported. Reading a key with a type other than the one written yields the load's default.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/save/Timestamp.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_backup;

class SaveStore {
public:
    // Opens or creates "save.db" in dataDir, creating the directory with its parents. An empty
    // dataDir asks for an in-memory store.
    explicit SaveStore(const std::string& dataDir);
    ~SaveStore();

    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // The one access point to the save store for game code. The engine owns the store, publishes
    // it here after opening it and clears it (nullptr) before destroying it.
    static SaveStore* Current();
    static void SetCurrent(SaveStore* store);

    // --data-dir if given (and non-empty), else $XDG_DATA_HOME/plinkwell when that is set and
    // absolute, else $HOME/.local/share/plinkwell. Empty when none of them is usable.
    static std::string ResolveDataDir(const std::optional<std::string>& cliDataDir);
    // The same with the environment passed in (nullptr for an unset variable).
    static std::string ResolveDataDir(const std::optional<std::string>& cliDataDir,
                                      const char* xdgDataHome, const char* home);

    static constexpr const char* DatabaseFileName = "save.db";

    // One save as a unit: writes made while it is open land together at Commit(), or not at all
    // when it is destroyed uncommitted. Transactions nest; an inner one joins the outer, and only
    // the outermost commit makes the writes durable. Close them in reverse order of opening.
    class Transaction {
    public:
        explicit Transaction(SaveStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        // False (with a report on stderr) when the writes could not be made durable; they are
        // then rolled back.
        bool Commit();

    private:
        SaveStore& store;
        bool isOpen = false;
    };

    // Each write returns false, with a report on stderr, when it could not be stored.
    bool SaveFloat(const std::string& key, float value);
    bool SaveInt(const std::string& key, int value);
    bool SaveBool(const std::string& key, bool value);
    bool SaveTimestamp(const std::string& key, Timestamp value);
    bool SaveIntList(const std::string& key, const std::vector<int>& value);
    // A map keyed by an enumeration's integer values; see SaveEnumMap.
    bool SaveIntMap(const std::string& key, const std::map<int, int>& value);

    float LoadFloat(const std::string& key, float defaultValue) const;
    int LoadInt(const std::string& key, int defaultValue) const;
    bool LoadBool(const std::string& key, bool defaultValue) const;
    Timestamp LoadTimestamp(const std::string& key, Timestamp defaultValue) const;
    std::vector<int> LoadIntList(const std::string& key,
                                 const std::vector<int>& defaultValue) const;
    std::map<int, int> LoadIntMap(const std::string& key,
                                  const std::map<int, int>& defaultValue) const;

    // A stored number brought into [low, high], the range the game can reach: NaN (or another
    // type) yields the default, a value outside is clamped, and either correction of a value that
    // was stored is reported on stderr with the key.
    float LoadFloatInRange(const std::string& key, float defaultValue, float low, float high) const;
    int LoadIntInRange(const std::string& key, int defaultValue, int low, int high) const;

    // E is an enumeration whose values fit in int; they are stored by integer value, so renaming
    // an enumerator keeps its saved entry and renumbering one does not.
    template <typename E>
    bool SaveEnumMap(const std::string& key, const std::map<E, int>& value) {
        static_assert(std::is_enum_v<E>, "SaveEnumMap needs an enumeration key");
        std::map<int, int> raw;
        for (const auto& [enumerator, number] : value) {
            raw[static_cast<int>(enumerator)] = number;
        }
        return SaveIntMap(key, raw);
    }

    // The saved map as written, with no entries added or dropped; the default only when the key
    // is missing or holds another type.
    template <typename E>
    std::map<E, int> LoadEnumMap(const std::string& key,
                                 const std::map<E, int>& defaultValue) const {
        static_assert(std::is_enum_v<E>, "LoadEnumMap needs an enumeration key");
        const std::optional<std::map<int, int>> raw = LoadIntMapIfPresent(key);
        if (!raw) {
            return defaultValue;
        }
        std::map<E, int> result;
        for (const auto& [number, value] : *raw) {
            result[static_cast<E>(number)] = value;
        }
        return result;
    }

    // True when a value of any type was ever saved under the key.
    bool KeyExists(const std::string& key) const;

    // The type a key was saved with, for tools that move a whole save (export, import).
    enum class Kind { Float, Int, Bool, Timestamp, IntList, IntMap };
    std::optional<Kind> KindOf(const std::string& key) const;
    // Every saved key, in byte order.
    std::vector<std::string> Keys() const;

    // Moves the save of dataDir ("save.db" with its companions, and "track.txt") aside to
    // "save.db.LABEL-YYYYMMDD-HHMMSS[-N]" (the raw file gets ".track.txt" after that name),
    // never replacing anything. keptPath is empty when there was no save. False with the reason
    // when it could not be moved; then nothing was moved.
    static bool KeepSaveAside(const std::string& dataDir, const std::string& label,
                              std::string& keptPath, std::string& problem);

    // Replaces the whole content of a raw file atomically (a crash leaves the old or the new
    // content, never a mix). The name must be a plain file name: non-empty, at most 255 bytes, no
    // '/' or '\\', no "..", no leading '.', no control characters, and not the database's own
    // files. Returns false (with a report on stderr) for such a name or a failed write.
    bool WriteRawFile(const std::string& text, const std::string& fileName);
    // The whole content, byte for byte; nullopt when the file is missing, unreadable or the name
    // is rejected.
    std::optional<std::string> ReadRawFile(const std::string& fileName) const;

    static bool IsSafeRawFileName(const std::string& fileName);

    // Keeps "save.db.backup", the last good copy of the save, up to date: at most once every
    // BackupInterval and only after something was committed, copied a few pages per call so that
    // no call blocks for more than a few milliseconds. The game calls it once a frame, outside any
    // save; `now` is the steady clock. A damaged database is replaced from this copy at opening.
    void MaintainBackup(std::chrono::steady_clock::time_point now);
    bool IsBackingUp() const { return backupJob != nullptr; }
    static constexpr const char* BackupFileName = "save.db.backup";
    static constexpr std::chrono::seconds BackupInterval{180};
    static constexpr int BackupPagesPerStep = 16;
    // The copy a damaged save was restored from at opening, empty when none was.
    const std::string& RestoredFromPath() const { return restoredFromPath; }

    // Called after every write that became durable: each outermost commit, each write made outside
    // a save (its own commit), each raw file written and each finished backup copy; never for an
    // inner save, a rolled-back or a failed one. A platform whose files live in memory until
    // written elsewhere (the web page's storage) copies them out from here. Empty: nothing called.
    void SetOnCommitted(std::function<void()> listener) { onCommitted = std::move(listener); }

    // False when the store fell back to memory and nothing will outlive this run.
    bool IsPersistent() const { return !dataDir.empty(); }
    const std::string& DataDir() const { return dataDir; }
    // Where this run kept a damaged database, empty when none was found.
    const std::string& KeptDamagedPath() const { return keptDamagedPath; }

private:
    enum class ValueType : int {
        Float = 1,
        Int = 2,
        Bool = 3,
        Timestamp = 4,
        IntList = 5,
        IntMap = 6
    };

    enum class OpenOutcome { Opened, Damaged, Unavailable };

    OpenOutcome OpenDatabase(const std::string& path, std::string& problem);
    // Sets problemCause and words `problem` after a failure that is not damage.
    void NoteTrouble(int resultCode, const std::string& path, std::string& problem);
    int PrepareStatements();
    // Copies a save that cannot be written into a fresh in-memory store.
    bool LoadIntoMemory(const std::string& path);
    bool OpenInMemory();
    // Fills the freshly opened database from the last good copy, when there is a sound one.
    bool RestoreFromBackup(const std::string& backupPath);
    void FinishBackup();
    void CloseDatabase(bool keepFilesAsTheyAre);
    // Moves (or, for a damaged log that SQLite will read up to the damage, copies) the database
    // and its companions to "PATH.LABEL-STAMP[-N]".
    static bool SetAside(const std::string& path, const std::string& label, bool isCopy,
                         std::string& keptPath, std::string& problem);
    bool MoveDamagedAside(const std::string& path, std::string& keptPath, std::string& problem) {
        return SetAside(path, "damaged", false, keptPath, problem);
    }

    bool Write(const std::string& key, ValueType type, const void* bytes, int byteCount,
               const int64_t* integer);
    // Runs the lookup and hands the row's value column to `read` when the key holds `type`.
    template <typename Read>
    bool ReadValue(const std::string& key, ValueType type, Read&& read) const;
    std::optional<std::map<int, int>> LoadIntMapIfPresent(const std::string& key) const;

    bool Execute(const char* sql, const char* what);
    void Report(const std::string& message) const;
    void ReportTrouble(const std::string& cause, const std::string& message);
    void ReportWriteTrouble(int resultCode, const std::string& what);
    void NoteCommitted() const {
        if (onCommitted) {
            onCommitted();
        }
    }

    std::string dataDir;  // empty when in memory
    std::string keptDamagedPath;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsertStatement = nullptr;
    sqlite3_stmt* selectStatement = nullptr;
    sqlite3_stmt* existsStatement = nullptr;
    int transactionDepth = 0;
    bool isAbandoned = false;      // a part of the open save failed; it must not commit
    std::string lastTroubleCause;  // the trouble last said, so it is said once
    std::string problemCause;      // why the last open was unavailable
    bool problemIsReadable = true;
    std::string readOnlyDir;
    std::string restoredFromPath;
    sqlite3* backupDb = nullptr;
    sqlite3_backup* backupJob = nullptr;
    bool hasUnbackedChanges = true;
    bool hasBackedUp = false;
    std::chrono::steady_clock::time_point
        lastBackupAt{};  // a save that cannot be written, whose raw files are still read
    std::map<std::string, std::string> memoryRawFiles;  // raw files of an in-memory store
    std::function<void()> onCommitted;
};
