// The input is a small program over one settings file; each step is a byte
// choosing the operation, then its operands:
//   0 SetInt(key, 4 bytes)   1 SetFloat(key, 4 bytes)   2 SetString(key, length byte, bytes)
//   3 DeleteKey(key)         4 a row written by another program (key, kind, a typed value)
//   5 close and reopen the file
// A key is a length byte (0..15) and that many bytes, NULs and broken UTF-8 included. After
// every step the key it touched, after a reopening and at the end every key, is read back as
// all three kinds and compared with what was stored.
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "fuzz/harness/FuzzTargets.h"

namespace fuzz {
namespace {

constexpr int kMaxSteps = 64;
constexpr int kIntDefault = -424242;
constexpr float kFloatDefault = -4.25e-7f;
constexpr std::string_view kStringDefault = "(default)";

/// A row another program wrote: whatever kind text and storage class it chose.
struct ForeignRow {
    std::string kind;
    int type = SQLITE_NULL;
    int64_t integer = 0;
    double real = 0;
    std::string bytes;
};
using Stored = std::variant<int, float, std::string, ForeignRow>;

class Reader {
public:
    explicit Reader(std::string_view input) : _input(input) {}
    bool Done() const { return _at >= _input.size(); }
    uint8_t Byte() { return Done() ? 0 : static_cast<uint8_t>(_input[_at++]); }
    std::string Bytes(size_t count) {
        const std::string_view taken = _input.substr(std::min(_at, _input.size()), count);
        _at += taken.size();
        return std::string(taken);
    }
    uint32_t Word() {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w = (w << 8) | Byte();
        return w;
    }

private:
    std::string_view _input;
    size_t _at = 0;
};

// The settings file of the process, kept open between inputs (opening one costs a sync), and a
// second connection standing in for another program that writes the same file.
class SettingsFile {
public:
    SettingsFile() {
        const char* shm = "/dev/shm";
        const std::filesystem::path base = std::filesystem::exists(shm)
                                               ? std::filesystem::path(shm)
                                               : std::filesystem::temp_directory_path();
        _folder = base / ("pathstrike_fuzz_settings_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_folder);
        Reopen();
        sqlite3_open_v2(Path().c_str(), &_other, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(_other, 2000);
    }
    ~SettingsFile() {
        sqlite3_close_v2(_other);
        _prefs.reset();
        std::error_code error;
        std::filesystem::remove_all(_folder, error);
    }

    std::string Path() const { return (_folder / eng::Prefs::kFileName).string(); }
    eng::Prefs& Prefs() { return *_prefs; }
    void Reopen() {
        _prefs.reset();
        _prefs = std::make_unique<eng::Prefs>(_folder / eng::Prefs::kFileName);
    }
    /// False with the reason when the other program's write failed.
    bool WriteForeign(const std::string& key, const ForeignRow& row, std::string& why) {
        sqlite3_stmt* raw = nullptr;
        int code = sqlite3_prepare_v2(
            _other, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1, &raw, nullptr);
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
        if (code == SQLITE_OK) {
            sqlite3_bind_text(raw, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(raw, 2, row.kind.data(), static_cast<int>(row.kind.size()), SQLITE_TRANSIENT);
            if (row.type == SQLITE_INTEGER) sqlite3_bind_int64(raw, 3, row.integer);
            if (row.type == SQLITE_FLOAT) sqlite3_bind_double(raw, 3, row.real);
            if (row.type == SQLITE_TEXT)
                sqlite3_bind_text(raw, 3, row.bytes.data(), static_cast<int>(row.bytes.size()),
                                  SQLITE_TRANSIENT);
            if (row.type == SQLITE_BLOB)
                sqlite3_bind_blob(raw, 3, row.bytes.data(), static_cast<int>(row.bytes.size()),
                                  SQLITE_TRANSIENT);
            code = sqlite3_step(raw);
        }
        if (code == SQLITE_DONE) return true;
        why = sqlite3_errmsg(_other);
        return false;
    }

private:
    std::filesystem::path _folder;
    std::unique_ptr<eng::Prefs> _prefs;
    sqlite3* _other = nullptr;
};

SettingsFile& File() {
    static SettingsFile file;
    return file;
}

ForeignRow ReadForeignRow(Reader& in) {
    static const char* const kinds[] = {"int", "float", "string", "", "INT", "blob"};
    ForeignRow row;
    const uint8_t kind = in.Byte();
    row.kind = kind < 6 ? kinds[kind] : in.Bytes(kind % 8);
    static const int types[] = {SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL};
    row.type = types[in.Byte() % 5];
    const uint64_t wide = (static_cast<uint64_t>(in.Word()) << 32) | in.Word();
    row.integer = static_cast<int64_t>(wide);
    row.real = std::bit_cast<double>(wide);
    if (std::isnan(row.real)) row.real = 0;  // SQLite keeps NaN as NULL; a row of its own below
    if (row.type == SQLITE_TEXT || row.type == SQLITE_BLOB) row.bytes = in.Bytes(in.Byte() % 32);
    return row;
}

bool SameFloat(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// What each read of key must give, from the documented rule: the stored value when it was
// stored as that kind (and, for a foreign row, kept in the matching storage class), else the default.
Verdict CheckKey(eng::Prefs& prefs, const std::string& key, const Stored& stored) {
    int expectedInt = kIntDefault;
    float expectedFloat = kFloatDefault;
    std::string expectedString(kStringDefault);
    if (const int* i = std::get_if<int>(&stored)) expectedInt = *i;
    if (const float* f = std::get_if<float>(&stored)) expectedFloat = *f;
    if (const std::string* s = std::get_if<std::string>(&stored)) expectedString = *s;
    if (const ForeignRow* row = std::get_if<ForeignRow>(&stored)) {
        if (row->kind == "int" && row->type == SQLITE_INTEGER && row->integer >= INT_MIN &&
            row->integer <= INT_MAX)
            expectedInt = static_cast<int>(row->integer);
        if (row->kind == "float" && row->type == SQLITE_FLOAT) expectedFloat = static_cast<float>(row->real);
        if (row->kind == "string" && row->type == SQLITE_TEXT) expectedString = row->bytes;
    }
    const std::string quoted =
        "setting of key " +
        nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!prefs.HasKey(key)) return quoted + " is missing";
    if (const int got = prefs.GetInt(key, kIntDefault); got != expectedInt)
        return quoted + " reads as int " + std::to_string(got) + ", not " + std::to_string(expectedInt);
    if (const float got = prefs.GetFloat(key, kFloatDefault); !SameFloat(got, expectedFloat))
        return quoted + " reads as float " + std::to_string(got) + ", not " + std::to_string(expectedFloat);
    if (const std::string got = prefs.GetString(key, kStringDefault); got != expectedString)
        return quoted + " reads as a string of " + std::to_string(got.size()) + " bytes, not " +
               std::to_string(expectedString.size());
    return {};
}

}  // namespace

Verdict StoredSettings(std::string_view input) {
    SettingsFile& file = File();
    eng::LogCapture log;
    if (!file.Prefs().Persistent()) return "the settings file could not be opened: " + file.Path();
    if (!file.Prefs().DeleteAll()) return "the settings of the last input could not be deleted";
    std::map<std::string, Stored> model;
    Reader in(input);
    for (int step = 0; step < kMaxSteps && !in.Done(); ++step) {
        const uint8_t op = in.Byte() % 6;
        const std::string key = op == 5 ? std::string() : in.Bytes(in.Byte() % 16);
        eng::Prefs& prefs = file.Prefs();
        if (op == 0) {
            const int value = static_cast<int>(in.Word());
            if (!prefs.SetInt(key, value)) return "SetInt failed";
            model[key] = value;
        } else if (op == 1) {
            const float value = std::bit_cast<float>(in.Word());
            const bool stored = prefs.SetFloat(key, value);
            if (stored == std::isnan(value)) return std::isnan(value) ? "NaN was stored" : "SetFloat failed";
            if (stored) model[key] = value;
        } else if (op == 2) {
            std::string value = in.Bytes(in.Byte() % 64);
            if (!prefs.SetString(key, value)) return "SetString failed";
            model[key] = std::move(value);
        } else if (op == 3) {
            if (!prefs.DeleteKey(key)) return "DeleteKey failed";
            model.erase(key);
            if (prefs.HasKey(key)) return "a deleted key is still there";
        } else if (op == 4) {
            const ForeignRow row = ReadForeignRow(in);
            std::string why;
            if (!file.WriteForeign(key, row, why)) return "the other program could not write: " + why;
            model[key] = row;
        } else {
            file.Reopen();
            if (!file.Prefs().Persistent()) return "the settings file did not reopen";
        }
        const auto touched = model.find(key);
        if (op != 5 && touched != model.end()) {
            if (Verdict v = CheckKey(file.Prefs(), key, touched->second); !v.empty()) return v;
        }
        if (op == 5) {
            for (const auto& [k, stored] : model) {
                if (Verdict v = CheckKey(file.Prefs(), k, stored); !v.empty()) return "after reopening, " + v;
            }
        }
    }
    // Every key once more at the end: a later step must not have disturbed an earlier one.
    for (const auto& [k, stored] : model) {
        if (Verdict v = CheckKey(file.Prefs(), k, stored); !v.empty()) return "at the end, " + v;
    }
    for (const eng::LogEntry& entry : log.Entries()) {
        // Refusing NaN is the one error a sound file gives.
        if (entry.level == eng::LogLevel::Error && entry.text.find("not a number") == std::string::npos)
            return "an error was logged: " + entry.text;
    }
    return {};
}

}  // namespace fuzz
