/*
 * Writes a game's save out as one JSON file and takes such a file back into a data directory.
 * Export builds the whole text from the store before it opens any output file. Import reads the
 * file, has Check judge the whole text, sets the current save aside, and only then parses the text
 * again and writes the values. Check and Import share the strict Reader, and the conversions in
 * Import rest on the types and ranges that CheckValue enforces, so a change to one side needs the
 * same change on the other. Failures come back as message text, which is empty on success.
 */
#include "app/SaveTransfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "platform/analytics/AnalyticsService.h"
#include "platform/json/JsonWriter.h"
#include "platform/save/SaveStore.h"
#include "upgrades/UpgradeManager.h"

namespace fs = std::filesystem;

namespace {

// The only name accepted under "files". Options::TrackFileName spells the same name for the panel,
// so the two must stay equal.
constexpr const char* TrackFile = "track.txt";
// 16 MiB, or 16777216 bytes; ReadFileText refuses a larger file before reading any of it.
constexpr std::size_t MaxFileBytes = 16 * 1024 * 1024;

// ---------------------------------------------------------------------------------------------
// A small JSON reader for the export format: objects, arrays, strings, numbers, true, false and
// null; nesting and size bounded.

struct JsonMember;

// One parsed value. Only the field that belongs to kind carries meaning; the others keep their
// defaults, so test kind before reading number, text or boolean.
struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<Json> items;
    // A vector may hold a type still incomplete here; a std::pair may not.
    std::vector<JsonMember> members;

    const Json* Find(const std::string& key) const;
};

// Value adds members through emplace_back with a name and a value, which this constructor takes by
// value and moves into place, so a nested tree is not copied.
struct JsonMember {
    JsonMember(std::string memberName, Json memberValue)
        : name(std::move(memberName)), value(std::move(memberValue)) {}
    std::string name;
    Json value;
};

// Looks through the members in document order. A value that is not an object has no members and
// gives nullptr, which lets callers look up a field first and test the kind afterwards. The
// pointer leads into this Json and holds only while its member list stays unchanged.
const Json* Json::Find(const std::string& key) const {
    for (const auto& [name, value] : members) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

// Recursive-descent parser with one cursor, at, which only moves forward. It keeps a reference to
// the input, so the string must outlive the reader, and one reader serves for one Document call
// because the cursor is never reset.
class Reader {
public:
    explicit Reader(const std::string& input) : text(input) {}

    // On failure error receives the reason and the byte where the cursor stopped; on success error
    // is left as it was. Empty input fails with "the document ends early at byte 0".
    std::optional<Json> Document(std::string& error) {
        Json value;
        if (!Value(value, 0)) {
            error = problem + " at byte " + std::to_string(at);
            return std::nullopt;
        }
        // White space may follow the document, but any other byte refuses it, so two documents
        // joined together are not read as the first one alone.
        Space();
        if (at != text.size()) {
            error = "text after the end of the document at byte " + std::to_string(at);
            return std::nullopt;
        }
        return value;
    }

private:
    // Returns false so that a caller can record the reason and give up in one statement; each
    // level above passes the false on without replacing the reason.
    bool Fail(const char* why) {
        problem = why;
        return false;
    }
    void Space() {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t')) {
            ++at;
        }
    }
    bool Literal(const char* word) {
        const std::size_t length = std::strlen(word);
        // Near the end of the text compare sees fewer characters than the word has and reports a
        // difference, so a cut-off "tru" fails without reading past the end.
        if (text.compare(at, length, word) != 0) {
            return Fail("not a JSON value");
        }
        at += length;
        return true;
    }
    // Encodes one code point in one to four bytes, the lead byte telling the length and each later
    // byte carrying six bits. For example 0xE9 becomes C3 A9: 0xE9 >> 6 is 3, giving C3, and the
    // low six bits 0x29 give A9. Surrogates must be combined or refused beforehand, as String
    // does.
    static void AppendUtf8(std::string& out, uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    // Reads exactly four hex digits of either case, four bits each, the first digit ending up
    // highest. The length test comes first because the loop reads without checking the end again.
    bool Hex4(uint32_t& code) {
        if (at + 4 > text.size()) {
            return Fail("a cut-off \\u escape");
        }
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text[at++];
            code <<= 4;
            if (c >= '0' && c <= '9') {
                code |= static_cast<uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                code |= static_cast<uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                code |= static_cast<uint32_t>(c - 'A' + 10);
            } else {
                return Fail("a bad \\u escape");
            }
        }
        return true;
    }
    // Expects the cursor on the opening quote, which the callers have checked, and leaves it just
    // past the closing one. The decoded text is appended to out; bytes from 0x80 up are copied as
    // they stand.
    bool String(std::string& out) {
        ++at;  // the opening quote
        while (at < text.size()) {
            const char c = text[at++];
            if (c == '"') {
                return true;
            }
            // The cast matters where char is signed: a byte of a UTF-8 sequence would be negative
            // there and be taken for a control character.
            if (static_cast<unsigned char>(c) < 0x20) {
                return Fail("a control character inside a string");
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last byte leaves the loop and is reported as a string that never
            // ends.
            if (at >= text.size()) {
                break;
            }
            const char escape = text[at++];
            switch (escape) {
                case '"':
                case '\\':
                case '/':
                    out += escape;
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    uint32_t code = 0;
                    if (!Hex4(code)) {
                        return false;
                    }
                    // Code points above 0xFFFF come as two escapes, a high surrogate and then a
                    // low one, each carrying ten bits. With D83D and DE00 the sum is 0x10000 +
                    // (0x3D << 10) + 0x200 = 0x1F600. A half without its partner is refused, since
                    // it stands for no character.
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        uint32_t low = 0;
                        if (text.compare(at, 2, "\\u") != 0) {
                            return Fail("a lone surrogate");
                        }
                        at += 2;
                        if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) {
                            return Fail("a lone surrogate");
                        }
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xDC00 && code <= 0xDFFF) {
                        return Fail("a lone surrogate");
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default:
                    return Fail("a bad escape");
            }
        }
        return Fail("a string that never ends");
    }
    // Parses one value at the cursor into out, which must be freshly made, and calls itself for
    // the contents of objects and arrays. On false, out may be partly filled and has to be thrown
    // away, as the callers do.
    bool Value(Json& out, int depth) {
        // The document itself has depth 0, so depths 0 to 16 are allowed and the recursion cannot
        // exhaust the stack. An export needs little of this: the entries of an integer map sit at
        // depth 4, below the document, "keys", the record and its value.
        if (depth > 16) {
            return Fail("nesting too deep");
        }
        Space();
        if (at >= text.size()) {
            return Fail("the document ends early");
        }
        const char c = text[at];
        if (c == '{') {
            out.kind = Json::Kind::Object;
            ++at;
            Space();
            // The closing brace is accepted here only before the first member. After a comma the
            // loop demands another key, so a trailing comma is refused.
            if (at < text.size() && text[at] == '}') {
                ++at;
                return true;
            }
            for (;;) {
                Space();
                if (at >= text.size() || text[at] != '"') {
                    return Fail("an object key that is not a string");
                }
                std::string key;
                if (!String(key)) {
                    return false;
                }
                if (out.Find(key) != nullptr) {
                    return Fail("a key given twice");
                }
                Space();
                if (at >= text.size() || text[at] != ':') {
                    return Fail("a missing ':'");
                }
                ++at;
                Json value;
                if (!Value(value, depth + 1)) {
                    return false;
                }
                out.members.emplace_back(std::move(key), std::move(value));
                Space();
                if (at < text.size() && text[at] == ',') {
                    ++at;
                    continue;
                }
                if (at < text.size() && text[at] == '}') {
                    ++at;
                    return true;
                }
                return Fail("a missing ',' or '}'");
            }
        }
        if (c == '[') {
            out.kind = Json::Kind::Array;
            ++at;
            Space();
            // As with objects, the empty case is taken only here; in [1,] the value expected after
            // the comma starts with a bracket and fails as "not a JSON value".
            if (at < text.size() && text[at] == ']') {
                ++at;
                return true;
            }
            for (;;) {
                Json value;
                if (!Value(value, depth + 1)) {
                    return false;
                }
                out.items.push_back(std::move(value));
                Space();
                if (at < text.size() && text[at] == ',') {
                    ++at;
                    continue;
                }
                if (at < text.size() && text[at] == ']') {
                    ++at;
                    return true;
                }
                return Fail("a missing ',' or ']'");
            }
        }
        if (c == '"') {
            out.kind = Json::Kind::String;
            return String(out.text);
        }
        if (c == 't' || c == 'f') {
            out.kind = Json::Kind::Bool;
            out.boolean = c == 't';
            return Literal(c == 't' ? "true" : "false");
        }
        if (c == 'n') {
            out.kind = Json::Kind::Null;
            return Literal("null");
        }
        // Takes the longest run of characters that can occur in a number and leaves the verdict on
        // their arrangement to ParseNumber. An empty run means that the character starts no JSON
        // value at all.
        const std::size_t start = at;
        while (at < text.size() && std::strchr("0123456789+-.eE", text[at]) != nullptr) {
            ++at;
        }
        out.kind = Json::Kind::Number;
        if (at == start || !JsonWriter::ParseNumber(text.substr(start, at - start), out.number)) {
            return Fail("not a JSON value");
        }
        return true;
    }

    const std::string& text;
    std::size_t at = 0;
    std::string problem;
};

// ---------------------------------------------------------------------------------------------
// The keys the game saves, with the type and range each may hold.

enum class Type { Float, Int, Bool, Timestamp, IntList, IntMap };

// These spellings are part of the export format: TypeNamed matches against them and ExportText
// writes the same words as literals. Renaming one here alone would make Check refuse exports.
const char* TypeName(Type type) {
    switch (type) {
        case Type::Float:
            return "float";
        case Type::Int:
            return "int";
        case Type::Bool:
            return "bool";
        case Type::Timestamp:
            return "timestamp";
        case Type::IntList:
            return "intList";
        case Type::IntMap:
            return "intMap";
    }
    return "";
}

// Goes through the listed types and compares their names, so a new type must be added to this list
// as well as to TypeName before a record may use it.
std::optional<Type> TypeNamed(const std::string& name) {
    for (Type type :
         {Type::Float, Type::Int, Type::Bool, Type::Timestamp, Type::IntList, Type::IntMap}) {
        if (name == TypeName(type)) {
            return type;
        }
    }
    return std::nullopt;
}

// The bounds are inclusive. For lists and maps they apply to each entry's value, not to the number
// of entries or to a map's keys. CheckValue does not consult them for Bool and Timestamp.
struct KnownKey {
    const char* key;
    Type type;
    double low;
    double high;
};

// Import narrows the parsed double to float, and this bound keeps that conversion within what a
// float can represent.
constexpr double FloatMax = std::numeric_limits<float>::max();
// Lies below INT_MAX (2147483647), so a counter that passes the check fits the int it is later
// cast to.
constexpr double MaxCounter = 1.0e9;

// A key in this table must have the listed type and keep to its range. A key that is not in it is
// still accepted, with only the general limits of the type it names.
const KnownKey KnownKeys[] = {
    {"money", Type::Float, 0.0, FloatMax},
    {"currentStageNum", Type::Int, 0.0, MaxCounter},
    {"currentWaterLevel", Type::Float, 0.0, FloatMax},
    {"hasCompletedTutorial", Type::Bool, 0, 1},
    {"levelDuration", Type::Float, 0.0, FloatMax},
    {"doubleMoneyRemaining", Type::Float, 0.0, 3600.0},
    {"numDoubleMoneyShown", Type::Int, 0.0, MaxCounter},
    {"bonusDropletNum", Type::Int, 0.0, MaxCounter},
    {"bonusStagePlacements", Type::IntList, -1.0, MaxCounter},
    {"currentSpawnRateLevel", Type::Int, 0.0, UpgradeManager::MaxLevel},
    {"currentDropletSizeLevel", Type::Int, 0.0, UpgradeManager::MaxLevel},
    {"currentIncomeLevel", Type::Int, 0.0, UpgradeManager::MaxLevel},
    {"shopAnimations", Type::IntMap, -1.0, MaxCounter},
    {"shopEquipment", Type::IntMap, -1.0, MaxCounter},
    {"savedDateTime", Type::Timestamp, -9.0e15, 9.0e15},
    {"isMusicMuted", Type::Bool, 0, 1},
    {"isSoundMuted", Type::Bool, 0, 1},
    {"isOption3Disabled", Type::Bool, 0, 1},
    {"isOption4Disabled", Type::Bool, 0, 1},
    {"isVibrationsDisabled", Type::Bool, 0, 1},
    {"isLoopingDisabled", Type::Bool, 0, 1},
    {"antiAliasing", Type::Int, 0, 3},
};

const KnownKey* Known(const std::string& key) {
    for (const KnownKey& known : KnownKeys) {
        if (key == known.key) {
            return &known;
        }
    }
    return nullptr;
}

// Accepts 3.0 but not 3.5. The finiteness test is needed because infinity equals its own floor;
// the bounds then make the later casts to integer types well defined.
bool IsWhole(double value, double low, double high) {
    return std::isfinite(value) && value == std::floor(value) && value >= low && value <= high;
}

// Checks one key's record {"type": ..., "value": ...}; empty when sound.
std::string CheckValue(const std::string& key, const Json& record) {
    // Both lookups may run before the kind test below, since Find answers nullptr for anything but
    // an object. A record has exactly two members, or three when one is "utc"; the content of
    // "utc" is not examined, and any other extra member refuses the record.
    const Json* typeField = record.Find("type");
    const Json* value = record.Find("value");
    if (record.kind != Json::Kind::Object || typeField == nullptr ||
        typeField->kind != Json::Kind::String || value == nullptr ||
        record.members.size() != (record.Find("utc") != nullptr ? 3u : 2u)) {
        return "\"" + key + "\" is not a {\"type\", \"value\"} record";
    }
    const std::optional<Type> type = TypeNamed(typeField->text);
    if (!type) {
        return "\"" + key + "\" has the unknown type \"" + typeField->text + "\"";
    }
    // The type named in the record must agree with the table, because Import picks the store's
    // save call by the record's type alone.
    const KnownKey* known = Known(key);
    if (known != nullptr && known->type != *type) {
        return "\"" + key + "\" must be a " + TypeName(known->type) + ", not a " + typeField->text;
    }
    // An unknown key gets the full range of int, the widest that the casts in Import can take. The
    // Float case below replaces these bounds with those of float.
    const double low = known != nullptr ? known->low : INT_MIN;
    const double high = known != nullptr ? known->high : INT_MAX;
    const std::string range =
        " (" + JsonWriter::Number(low) + " to " + JsonWriter::Number(high) + ")";
    switch (*type) {
        case Type::Float: {
            const double floatLow = known != nullptr ? known->low : -FloatMax;
            const double floatHigh = known != nullptr ? known->high : FloatMax;
            // The comparisons are negated so that a NaN, for which every ordering test is false,
            // would be refused as well.
            if (value->kind != Json::Kind::Number || !(value->number >= floatLow) ||
                !(value->number <= floatHigh)) {
                return "\"" + key + "\" must be a number the game can reach";
            }
            return "";
        }
        case Type::Int:
            return value->kind == Json::Kind::Number && IsWhole(value->number, low, high)
                       ? ""
                       : "\"" + key + "\" must be a whole number" + range;
        case Type::Bool:
            return value->kind == Json::Kind::Bool ? "" : "\"" + key + "\" must be true or false";
        // Numbers are parsed as double, which holds whole values exactly up to 2^53, about
        // 9.007e15. The limit of 9.0e15 microseconds stays below that, so no microsecond is lost,
        // and it still reaches some 285 years either side of 1970.
        case Type::Timestamp:
            return value->kind == Json::Kind::Number && IsWhole(value->number, -9.0e15, 9.0e15)
                       ? ""
                       : "\"" + key + "\" must be whole microseconds since 1970";
        case Type::IntList:
            if (value->kind != Json::Kind::Array || value->items.size() > 100000) {
                return "\"" + key + "\" must be a list of whole numbers";
            }
            for (const Json& item : value->items) {
                if (item.kind != Json::Kind::Number || !IsWhole(item.number, low, high)) {
                    return "\"" + key + "\" holds an entry that is not a whole number" + range;
                }
            }
            return "";
        case Type::IntMap:
            if (value->kind != Json::Kind::Object || value->members.size() > 100000) {
                return "\"" + key + "\" must be an object of whole numbers";
            }
            // JSON member names are strings, so the map's integer keys arrive as text and are
            // parsed here. A key may be any int; the key's low and high bounds apply to the
            // entry's value only.
            for (const auto& [name, item] : value->members) {
                double number = 0.0;
                if (!JsonWriter::ParseNumber(name, number) || !IsWhole(number, INT_MIN, INT_MAX) ||
                    item.kind != Json::Kind::Number || !IsWhole(item.number, low, high)) {
                    return "\"" + key + "\" holds an entry that is not a whole number" + range;
                }
            }
            return "";
    }
    return "";
}

// Success is told by error staying untouched, so the caller must pass it in empty. An empty file
// is no error here; it gives empty text, which Check then refuses.
std::string ReadFileText(const std::string& file, std::string& error) {
    // Without O_NONBLOCK, opening a named pipe that has no writer would wait indefinitely, before
    // the test for a regular file could turn it away.
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return {};
    }
    struct stat info {};
    // Examines the opened descriptor rather than the path, so the answer concerns the very file
    // that is read below. A directory can be opened for reading too and is refused here.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        error = "not a regular file";
        return {};
    }
    if (static_cast<std::uintmax_t>(info.st_size) > MaxFileBytes) {
        close(fd);
        error = "larger than any save";
        return {};
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        // A signal arriving before any byte was read is not the end of the file, so the read is
        // tried again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    close(fd);
    return text;
}

// Gives compact JSON: the values 3 and -1 become [3,-1], and an empty list becomes [].
std::string IntListText(const std::vector<int>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += std::to_string(values[i]);
    }
    text += ']';
    return text;
}

}  // namespace

// Opens its own store on the directory and writes each key as a record of type and value, in the
// form CheckValue expects. The outer layout is put together by hand for its line breaks, while
// names and texts go through JsonWriter::Quote.
std::string SaveTransfer::ExportText(const std::string& dataDir) {
    SaveStore store(dataDir);
    std::string keys = "{";
    for (const std::string& key : store.Keys()) {
        // The kind decides which Load call is made; a key without one is left out of the export.
        // The defaults passed below are there because the calls take one.
        const std::optional<SaveStore::Kind> kind = store.KindOf(key);
        if (!kind) {
            continue;
        }
        JsonWriter record;
        std::string value;
        switch (*kind) {
            case SaveStore::Kind::Float:
                record.Add("type", JsonWriter::Quote("float"));
                value = JsonWriter::Number(store.LoadFloat(key, 0.0f));
                break;
            case SaveStore::Kind::Int:
                record.Add("type", JsonWriter::Quote("int"));
                value = std::to_string(store.LoadInt(key, 0));
                break;
            case SaveStore::Kind::Bool:
                record.Add("type", JsonWriter::Quote("bool"));
                value = store.LoadBool(key, false) ? "true" : "false";
                break;
            // This case adds its value itself so that "utc" comes after it, then clears value so
            // that the shared step after the switch does not add the member a second time.
            case SaveStore::Kind::Timestamp: {
                record.Add("type", JsonWriter::Quote("timestamp"));
                const Timestamp time = store.LoadTimestamp(key, {});
                value = std::to_string(time.unixMicros);
                record.Add("value", value);
                // For the reader only; the value is what an import takes.
                record.Add("utc", JsonWriter::Quote(AnalyticsService::FormatUtc(time)));
                value.clear();
                break;
            }
            case SaveStore::Kind::IntList:
                record.Add("type", JsonWriter::Quote("intList"));
                value = IntListText(store.LoadIntList(key, {}));
                break;
            case SaveStore::Kind::IntMap: {
                record.Add("type", JsonWriter::Quote("intMap"));
                JsonWriter map;
                for (const auto& [entry, number] : store.LoadIntMap(key, {})) {
                    map.Add(std::to_string(entry).c_str(), std::to_string(number));
                }
                value = map.Close();
                break;
            }
        }
        if (!value.empty()) {
            record.Add("value", value);
        }
        // The text starts as a lone brace, so a size above 1 means that an earlier key was written
        // and a comma is due. Counting loop turns would not do, since keys may be skipped.
        keys += (keys.size() > 1 ? ",\n    " : "\n    ") + JsonWriter::Quote(key) + ": " +
                record.Close();
    }
    // With no key written the result is a plain {}; otherwise the closing brace goes on a line of
    // its own.
    keys += keys.size() > 1 ? "\n  }" : "}";
    std::string files = "{";
    // The track is optional: without the file "files" stays an empty object, which Check accepts.
    if (const auto track = store.ReadRawFile(TrackFile)) {
        files +=
            "\n    " + JsonWriter::Quote(TrackFile) + ": " + JsonWriter::Quote(*track) + "\n  ";
    }
    files += "}";
    return std::string("{\n  \"format\": ") + JsonWriter::Quote(FormatName) +
           ",\n  \"version\": " + std::to_string(FormatVersion) + ",\n  \"keys\": " + keys +
           ",\n  \"files\": " + files + "\n}\n";
}

// Returns 0 when the export is in place and 1 otherwise; the success message goes to err as well.
// The text is written to a neighbouring .tmp file and renamed over the target, so an existing
// export keeps its contents until the new one is complete.
int SaveTransfer::Export(const std::string& dataDir, const std::string& file, std::ostream& err) {
    if (dataDir.empty()) {
        err << "plinkwell: no data directory to export from (set HOME or pass --data-dir)\n";
        return 1;
    }
    const std::string text = ExportText(dataDir);
    const std::string temporary = file + ".tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool isWritten = fd >= 0;
    std::size_t written = 0;
    // write may take only part of the data, so each turn continues from the count so far: if 4096
    // of 10000 bytes were taken, the next call offers the remaining 5904. An interrupted call is
    // repeated.
    while (isWritten && written < text.size()) {
        const ssize_t count = write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        isWritten = count > 0;
        written += count > 0 ? static_cast<std::size_t>(count) : 0;
    }
    // The data is flushed to disk before the rename; otherwise a crash could leave the final name
    // on a file whose contents never arrived.
    isWritten = isWritten && fsync(fd) == 0;
    // Kept now because the close that follows may overwrite errno. The message uses this copy for
    // a failed open, write or flush, and the live errno for a failed rename.
    const int problem = errno;
    if (fd >= 0) {
        close(fd);
    }
    if (!isWritten || rename(temporary.c_str(), file.c_str()) != 0) {
        err << "plinkwell: cannot write the export " << file << ": "
            << std::strerror(isWritten ? errno : problem) << "\n";
        unlink(temporary.c_str());
        return 1;
    }
    err << "plinkwell: exported the save of " << dataDir << " to " << file << "\n";
    return 0;
}

// Returns an empty string when the text can be imported, otherwise the first problem found. It
// touches no store, so Import can call it before anything is changed. Top-level members other than
// the four looked up here are ignored.
std::string SaveTransfer::Check(const std::string& text) {
    std::string error;
    const std::optional<Json> document = Reader(text).Document(error);
    if (!document) {
        return "not valid JSON (" + error + ")";
    }
    const Json* format = document->Find("format");
    const Json* version = document->Find("version");
    const Json* keys = document->Find("keys");
    const Json* files = document->Find("files");
    // The format is judged before the version and the keys, so JSON from elsewhere is reported as
    // no save export rather than as a faulty one.
    if (document->kind != Json::Kind::Object || format == nullptr ||
        format->kind != Json::Kind::String || format->text != FormatName) {
        return std::string("not a save export (no \"format\": \"") + FormatName + "\")";
    }
    // Only the exact version is taken, neither older nor newer; a change to the record layout
    // therefore goes with a new FormatVersion.
    if (version == nullptr || version->kind != Json::Kind::Number ||
        version->number != FormatVersion) {
        return "written in a version this game does not read (it reads version " +
               std::to_string(FormatVersion) + ")";
    }
    if (keys == nullptr || keys->kind != Json::Kind::Object) {
        return "it has no \"keys\" object";
    }
    for (const auto& [key, record] : keys->members) {
        if (key.empty() || key.size() > 1000) {
            return "a key name is empty or too long";
        }
        const std::string problem = CheckValue(key, record);
        if (!problem.empty()) {
            return problem;
        }
    }
    // "files" may be absent. When present it may hold only the track's text, and Import writes
    // under the constant name, so no name from the document ever becomes a path.
    if (files != nullptr) {
        if (files->kind != Json::Kind::Object) {
            return "\"files\" is not an object";
        }
        for (const auto& [name, content] : files->members) {
            if (name != TrackFile) {
                return "\"files\" holds \"" + name + "\", which the game does not keep";
            }
            if (content.kind != Json::Kind::String) {
                return "\"files\" has content that is not a string";
            }
        }
    }
    return "";
}

// Returns 2 when the file cannot be read or fails Check, 1 when the data directory is missing or
// keeping or writing the save fails, and 0 on success. The steps run from harmless to lasting,
// which is what the "nothing was changed" messages depend on.
int SaveTransfer::Import(const std::string& dataDir, const std::string& file, std::ostream& err) {
    std::string error;
    const std::string text = ReadFileText(file, error);
    if (!error.empty()) {
        err << "plinkwell: cannot import " << file << ": " << error << "; nothing was changed\n";
        return 2;
    }
    const std::string problem = Check(text);
    if (!problem.empty()) {
        err << "plinkwell: cannot import " << file << ": " << problem << "; nothing was changed\n";
        return 2;
    }
    if (dataDir.empty()) {
        err << "plinkwell: no data directory to import into (set HOME or pass --data-dir)\n";
        return 1;
    }
    std::string keptPath;
    // Must come before the store is opened and written, since the kept copy is what the later
    // failure messages send the player to.
    if (!SaveStore::KeepSaveAside(dataDir, "before-import", keptPath, error)) {
        err << "plinkwell: cannot import " << file << ": the current save could not be kept aside ("
            << error << "); nothing was changed\n";
        return 1;
    }
    // Check hands back only a message, so the text is parsed a second time. The same text has just
    // passed, which is why this optional and the lookups of "keys", "type" and "value" below are
    // dereferenced without a test.
    const Json document = *Reader(text).Document(error);
    SaveStore store(dataDir);
    if (!store.IsPersistent()) {
        err << "plinkwell: cannot import " << file << ": the data directory " << dataDir
            << " cannot be written; the previous save is kept as " << keptPath << "\n";
        return 1;
    }
    bool isSaved = true;
    {
        // Groups the key writes; the block ends the transaction's life before the track file is
        // written.
        SaveStore::Transaction save(store);
        for (const auto& [key, record] : document.Find("keys")->members) {
            const Type type = *TypeNamed(record.Find("type")->text);
            const Json& value = *record.Find("value");
            switch (type) {
                case Type::Float:
                    // The save call stands to the left of && in each case, so later keys are still
                    // attempted after one has failed, while isSaved remembers the failure.
                    isSaved = store.SaveFloat(key, static_cast<float>(value.number)) && isSaved;
                    break;
                case Type::Int:
                    isSaved = store.SaveInt(key, static_cast<int>(value.number)) && isSaved;
                    break;
                case Type::Bool:
                    isSaved = store.SaveBool(key, value.boolean) && isSaved;
                    break;
                case Type::Timestamp:
                    isSaved =
                        store.SaveTimestamp(key, Timestamp{static_cast<int64_t>(value.number)}) &&
                        isSaved;
                    break;
                case Type::IntList: {
                    std::vector<int> list;
                    for (const Json& item : value.items) {
                        list.push_back(static_cast<int>(item.number));
                    }
                    isSaved = store.SaveIntList(key, list) && isSaved;
                    break;
                }
                case Type::IntMap: {
                    std::map<int, int> map;
                    for (const auto& [name, item] : value.members) {
                        double number = 0.0;
                        // The result needs no test, because CheckValue has already parsed the same
                        // name and found it to be a whole number within int.
                        JsonWriter::ParseNumber(name, number);
                        map[static_cast<int>(number)] = static_cast<int>(item.number);
                    }
                    isSaved = store.SaveIntMap(key, map) && isSaved;
                    break;
                }
            }
        }
        // Here isSaved comes first on purpose: after any failed save Commit is not called at all.
        isSaved = isSaved && save.Commit();
    }
    const Json* files = document.Find("files");
    const Json* track = files != nullptr ? files->Find(TrackFile) : nullptr;
    // The track follows only once the keys are committed, so a failed import of the keys leaves
    // the track file alone. An export without a track writes no track file.
    if (isSaved && track != nullptr) {
        isSaved = store.WriteRawFile(track->text, TrackFile);
    }
    if (!isSaved) {
        err << "plinkwell: importing " << file << " failed while writing; the previous save is "
            << "kept as " << keptPath << "\n";
        return 1;
    }
    err << "plinkwell: imported " << file << " into " << dataDir;
    // The path is empty when KeepSaveAside succeeded without naming a copy, and the message then
    // leaves that part out.
    if (!keptPath.empty()) {
        err << "; the previous save is kept as " << keptPath;
    }
    err << "\n";
    return 0;
}
