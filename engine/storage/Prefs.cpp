#include "engine/storage/Prefs.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/Failure.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Borrows a prepared statement for one call and makes it reusable again when the
// call ends, whichever way it returns.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : _statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    /// Binds text without copying; the text must outlive the step.
    int BindText(int index, std::string_view text) {
        if (text.size() > static_cast<size_t>(INT_MAX)) return SQLITE_TOOBIG;
        // A null pointer would bind SQL NULL rather than an empty string.
        return sqlite3_bind_text(_statement, index, text.data() ? text.data() : "",
                                 static_cast<int>(text.size()), SQLITE_STATIC);
    }
    sqlite3_stmt* Get() const { return _statement; }

private:
    sqlite3_stmt* _statement;
};

constexpr const char* kKindInt = "int";
constexpr const char* kKindFloat = "float";
constexpr const char* kKindString = "string";

// What a failed open means for the file: its content is bad (set it aside and
// start afresh), or it cannot be used right now (keep it untouched).
enum class OpenOutcome { Ok, Corrupt, Unusable };

bool IsContentFault(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ErrorText(sqlite3* db, int code) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (text.empty()) text = sqlite3_errstr(code);
    return text;
}

struct Connection {
    Database db;
    Statement get;
    Statement set;
    Statement remove;
    Statement removeAll;
};

struct OpenResult {
    Connection connection;
    OpenOutcome outcome = OpenOutcome::Ok;
    std::string reason;
};

OpenResult Failed(int code, sqlite3* db) {
    OpenResult result;
    result.outcome = IsContentFault(code) ? OpenOutcome::Corrupt : OpenOutcome::Unusable;
    result.reason = ErrorText(db, code);
    return result;
}

// Runs a statement to completion and returns the first column of every row.
int Query(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    const Statement statement(raw);
    if (code != SQLITE_OK) return code;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        if (!rows) continue;
        const unsigned char* text = sqlite3_column_text(raw, 0);
        rows->emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

int Prepare(sqlite3* db, const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return code;
}

OpenResult Corrupt(std::string reason) {
    OpenResult result;
    result.outcome = OpenOutcome::Corrupt;
    result.reason = std::move(reason);
    return result;
}

Database OpenHandle(const std::string& file, int flags, int& code) {
    sqlite3* raw = nullptr;
    code = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    Database db(raw);  // a failed open still hands back a handle to close
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(db.get(), 1);
        // Another instance of the game may hold a write lock for a moment.
        sqlite3_busy_timeout(db.get(), 2000);
    }
    return db;
}

// Reads the header and every page, and the layout of our table: garbage, damaged
// files and other programs' databases fail here.
OpenResult Check(sqlite3* db) {
    std::vector<std::string> rows;
    int code = Query(db, "PRAGMA quick_check", &rows);
    if (code != SQLITE_OK) return Failed(code, db);
    if (rows.size() != 1 || rows.front() != "ok") {
        return Corrupt("integrity check: " + (rows.empty() ? std::string("no answer") : rows.front()));
    }
    rows.clear();
    if ((code = Query(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", &rows)) != SQLITE_OK) {
        return Failed(code, db);
    }
    if (!rows.empty() && rows != std::vector<std::string>{"key", "kind", "value"}) {
        return Corrupt("its table 'prefs' has other columns");
    }
    return {};
}

// Opens file (or ":memory:") and proves it is a sound settings database before
// anything is read from it or written to it.
OpenResult TryOpen(const std::string& file) {
    const bool inMemory = file == ":memory:";
    int code = SQLITE_OK;
    std::error_code error;
    if (!inMemory && std::filesystem::file_size(file, error) > 0 && !error) {
        // A read-only look first: a writing connection would fold a -wal into a bad
        // file, or delete it, when it closes, and the bad file is to be kept as it is.
        const Database look = OpenHandle(file, SQLITE_OPEN_READONLY, code);
        if (code == SQLITE_OK) {
            OpenResult verdict = Check(look.get());
            if (verdict.outcome == OpenOutcome::Corrupt) return verdict;
        }
        // Anything else (a hot journal only a writer may roll back) is for the writer to judge.
    }

    Database db = OpenHandle(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, code);
    if (code != SQLITE_OK) return Failed(code, db.get());
    if (OpenResult verdict = Check(db.get()); verdict.outcome != OpenOutcome::Ok) return verdict;

    std::vector<std::string> rows;
    if ((code = Query(db.get(), "PRAGMA journal_mode=WAL", &rows)) != SQLITE_OK)
        return Failed(code, db.get());
    if (!inMemory && (rows.empty() || rows.front() != "wal")) {
        Warn("Settings file " + file,
             "cannot use a WAL journal (mode '" + (rows.empty() ? std::string() : rows.front()) + "')",
             "writes stay durable but are slower");
    }
    // FULL: a commit is synced to the WAL before it returns, so a finished Set survives power loss too.
    if ((code = Query(db.get(), "PRAGMA synchronous=FULL")) != SQLITE_OK) return Failed(code, db.get());

    // No type on value: each value keeps the storage class it was written with.
    code =
        Query(db.get(),
              "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)");
    if (code != SQLITE_OK) return Failed(code, db.get());

    OpenResult result;
    Connection& c = result.connection;
    const std::pair<const char*, Statement*> statements[] = {
        {"SELECT kind, value FROM prefs WHERE key = ?1", &c.get},
        {"INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
         &c.set},
        {"DELETE FROM prefs WHERE key = ?1", &c.remove},
        {"DELETE FROM prefs", &c.removeAll},
    };
    for (const auto& [sql, statement] : statements) {
        if ((code = Prepare(db.get(), sql, *statement)) != SQLITE_OK) return Failed(code, db.get());
    }
    c.db = std::move(db);
    return result;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// A free name beside path for a bad file: ".corrupt", then ".corrupt.1", ... so an
// earlier bad file is never overwritten.
std::filesystem::path AsideName(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path candidate = WithSuffix(path, ".corrupt");
    for (int n = 1; std::filesystem::exists(candidate, error) ||
                    std::filesystem::exists(WithSuffix(candidate, "-wal"), error);
         ++n) {
        candidate = WithSuffix(path, ".corrupt." + std::to_string(n));
    }
    return candidate;
}

bool MoveAside(const std::filesystem::path& path, const std::filesystem::path& aside) {
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    if (error) {
        Log::Error("Cannot move the bad settings file " + path.string() + " to " + aside.string() + ": " +
                   error.message());
        return false;
    }
    // The journal files belong to the bad file; left behind they would be replayed into the fresh one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::filesystem::path companion = WithSuffix(path, suffix);
        if (!std::filesystem::exists(companion, error)) continue;
        std::filesystem::rename(companion, WithSuffix(aside, suffix), error);
        if (error) {
            Log::Error("Cannot move " + companion.string() + " beside " + aside.string() + ": " +
                       error.message());
            return false;
        }
    }
    return true;
}

// Faults of the file's medium rather than its content: a full disk, a read-only folder or
// mount, an I/O error. Writing cannot succeed until someone acts, but reading may.
bool IsStorageFault(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY ||
           primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

// Copies every stored row, each value in the storage class it has, from one open
// database to another; the SQLite result code.
int CopyRows(sqlite3* from, sqlite3* to) {
    sqlite3_stmt* rawRead = nullptr;
    int code = sqlite3_prepare_v2(from, "SELECT key, kind, value FROM prefs", -1, &rawRead, nullptr);
    const Statement read(rawRead);
    if (code != SQLITE_OK) return code;
    sqlite3_stmt* rawWrite = nullptr;
    code = sqlite3_prepare_v2(to, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                              &rawWrite, nullptr);
    const Statement write(rawWrite);
    if (code != SQLITE_OK) return code;
    while ((code = sqlite3_step(rawRead)) == SQLITE_ROW) {
        for (int column = 0; column < 3; ++column)
            sqlite3_bind_value(rawWrite, column + 1, sqlite3_column_value(rawRead, column));
        code = sqlite3_step(rawWrite);
        sqlite3_reset(rawWrite);
        if (code != SQLITE_DONE) return code;
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// "file:" URI of a path, with the characters a URI gives meaning to escaped.
std::string FileUri(const std::filesystem::path& path, std::string_view query) {
    std::string uri = "file:";
    for (const char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* const hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += hex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?" + std::string(query);
}

// The stored rows of a file that cannot be opened for writing, copied into to. A WAL file in
// a read-only folder cannot make its shared-memory index, so the last try reads it as a file
// that nothing changes, which holds while this run does not write it.
bool ReadStoredRows(const std::filesystem::path& path, sqlite3* to, std::string& reason) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return false;
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* raw = nullptr;
        const int opened = sqlite3_open_v2(FileUri(path, query).c_str(), &raw,
                                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        const Database from(raw);
        if (opened != SQLITE_OK) {
            reason = ErrorText(from.get(), opened);
            continue;
        }
        const int copied = CopyRows(from.get(), to);
        if (copied == SQLITE_OK) return true;
        reason = ErrorText(from.get(), copied);
    }
    return false;
}

std::unique_ptr<Prefs>& CurrentSlot() {
    static std::unique_ptr<Prefs> current;
    return current;
}

std::string Quoted(std::string_view key) {
    return "'" + std::string(key) + "'";
}

}  // namespace

struct Prefs::Impl {
    std::filesystem::path path;  ///< Empty in memory.
    Connection connection;

    std::string Where() const { return path.empty() ? std::string("the in-memory settings") : path.string(); }

    /// A stored entry as read: its kind and its value in the storage class it was written with.
    struct Entry {
        std::string kind;
        int type = SQLITE_NULL;
        int64_t integer = 0;
        double real = 0;
        std::string text;
    };

    std::optional<Entry> Read(std::string_view key) const {
        if (!connection.get) return std::nullopt;
        StatementUse use(connection.get.get());
        int code = use.BindText(1, key);
        if (code == SQLITE_OK) code = sqlite3_step(use.Get());
        if (code == SQLITE_DONE) return std::nullopt;
        if (code != SQLITE_ROW) {
            Log::Error("Cannot read setting " + Quoted(key) + " from " + Where() + ": " +
                       ErrorText(connection.db.get(), code));
            return std::nullopt;
        }
        Entry entry;
        // By its length: another program may have written a kind with a NUL inside ("int\0x"),
        // which must not read as "int".
        const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(use.Get(), 0));
        entry.kind.assign(kind ? kind : "", static_cast<size_t>(sqlite3_column_bytes(use.Get(), 0)));
        entry.type = sqlite3_column_type(use.Get(), 1);
        entry.integer = sqlite3_column_int64(use.Get(), 1);
        entry.real = sqlite3_column_double(use.Get(), 1);
        if (entry.type == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(use.Get(), 1));
            entry.text.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(use.Get(), 1)));
        }
        return entry;
    }

    /// Logs why an entry cannot be read as the wanted kind.
    static void WarnWrongKind(std::string_view key, const Entry& entry, const char* wanted) {
        const bool known = entry.kind == kKindInt || entry.kind == kKindFloat || entry.kind == kKindString;
        if (known && entry.kind != wanted) {
            Log::Warning("Stored setting " + Quoted(key) + " holds " +
                         (entry.kind == kKindInt ? "an " : "a ") + entry.kind + ", not " +
                         (std::string_view(wanted) == kKindInt ? "an " : "a ") + wanted +
                         "; using the default");
        } else {
            Warn("Stored setting " + Quoted(key), "an unreadable value (kind '" + entry.kind + "')",
                 "using the default");
        }
    }

    /// Runs one of the connection's statements with its values bound; the SQLite result code.
    template <class Bind>
    int Execute(Statement Connection::*statement, Bind bind) {
        const Statement& prepared = connection.*statement;
        if (!prepared) return SQLITE_MISUSE;
        StatementUse use(prepared.get());
        int code = bind(use);
        if (code == SQLITE_OK) code = sqlite3_step(use.Get());
        return code;
    }

    /// A change of the stored settings. When the file cannot take it (full disk, read-only
    /// folder), the settings move to memory once, with everything stored so far, and the change
    /// is made there: the run plays on with one error logged, and the file keeps what it had.
    template <class Bind>
    bool Change(Statement Connection::*statement, Bind bind, const std::string& what) {
        int code = Execute(statement, bind);
        if (code != SQLITE_DONE && !path.empty() && IsStorageFault(code) &&
            MoveToMemory(ErrorText(connection.db.get(), code))) {
            code = Execute(statement, bind);
        }
        if (code != SQLITE_DONE) {
            Log::Error("Cannot " + what + " in " + Where() + ": " + ErrorText(connection.db.get(), code));
            return false;
        }
        return true;
    }

    bool MoveToMemory(const std::string& reason) {
        OpenResult memory = TryOpen(":memory:");
        if (memory.outcome != OpenOutcome::Ok) return false;
        const int copied = CopyRows(connection.db.get(), memory.connection.db.get());
        Fail("Settings file " + path.string(), "cannot be written: " + reason,
             copied == SQLITE_OK
                 ? "settings changed from now on are kept in memory for this run; what "
                   "was stored before stays in the file"
                 : "settings are kept in memory for this run, without the stored ones (" +
                       ErrorText(connection.db.get(), copied) + "); the file is left as it is");
        path.clear();
        connection = std::move(memory.connection);
        return true;
    }

    template <class BindValue>
    bool Write(std::string_view key, const char* kind, BindValue bindValue) {
        return Change(
            &Connection::set,
            [&](StatementUse& use) {
                int code = use.BindText(1, key);
                if (code == SQLITE_OK) code = sqlite3_bind_text(use.Get(), 2, kind, -1, SQLITE_STATIC);
                if (code == SQLITE_OK) code = bindValue(use);
                return code;
            },
            "store setting " + Quoted(key));
    }
};

Prefs::Prefs() : _impl(std::make_unique<Impl>()) {
    OpenResult memory = TryOpen(":memory:");
    if (memory.outcome != OpenOutcome::Ok) Log::Error("Cannot create in-memory settings: " + memory.reason);
    _impl->connection = std::move(memory.connection);
}

Prefs::Prefs(const std::filesystem::path& path) : _impl(std::make_unique<Impl>()) {
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);

    OpenResult result = TryOpen(path.string());
    if (result.outcome == OpenOutcome::Corrupt) {
        const std::filesystem::path aside = AsideName(path);
        Log::Error("Settings file " + path.string() + " is corrupt or not a settings database (" +
                   result.reason + "); keeping it as " + aside.string() +
                   " and starting with fresh settings");
        result = OpenResult{};
        if (MoveAside(path, aside)) {
            result = TryOpen(path.string());
        } else {
            result.outcome = OpenOutcome::Unusable;
            result.reason = "the bad file could not be moved aside";
        }
    }
    if (result.outcome == OpenOutcome::Ok) {
        _impl->path = path;
        _impl->connection = std::move(result.connection);
        return;
    }
    OpenResult memory = TryOpen(":memory:");
    std::string readReason;
    if (result.outcome == OpenOutcome::Unusable && memory.outcome == OpenOutcome::Ok &&
        ReadStoredRows(path, memory.connection.db.get(), readReason)) {
        Fail("Settings file " + path.string(), "cannot be opened for writing: " + result.reason,
             "the stored settings are read, and changes are kept in memory for this run");
    } else {
        Fail("Settings file " + path.string(), "cannot be opened: " + result.reason,
             "settings are kept in memory for this run");
    }
    _impl->connection = std::move(memory.connection);
}

Prefs::~Prefs() = default;

Prefs& Prefs::Open(const std::filesystem::path& path) {
    auto& slot = CurrentSlot();
    slot.reset();  // one connection per file: close before reopening the same path
    slot = std::make_unique<Prefs>(path);
    return *slot;
}

Prefs& Prefs::Current() {
    auto& slot = CurrentSlot();
    if (!slot) {
        Warn("Prefs", "no settings file is open", "settings are kept in memory for this run");
        slot = std::make_unique<Prefs>();
    }
    return *slot;
}

void Prefs::Close() {
    CurrentSlot().reset();
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    const auto entry = _impl->Read(key);
    if (!entry) return defaultValue;
    if (entry->kind != kKindInt || entry->type != SQLITE_INTEGER || entry->integer < INT_MIN ||
        entry->integer > INT_MAX) {
        Impl::WarnWrongKind(key, *entry, kKindInt);
        return defaultValue;
    }
    return static_cast<int>(entry->integer);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    const auto entry = _impl->Read(key);
    if (!entry) return defaultValue;
    if (entry->kind != kKindFloat || entry->type != SQLITE_FLOAT) {
        Impl::WarnWrongKind(key, *entry, kKindFloat);
        return defaultValue;
    }
    return static_cast<float>(entry->real);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto entry = _impl->Read(key);
    if (!entry) return std::string(defaultValue);
    if (entry->kind != kKindString || entry->type != SQLITE_TEXT) {
        Impl::WarnWrongKind(key, *entry, kKindString);
        return std::string(defaultValue);
    }
    return entry->text;
}

bool Prefs::SetInt(std::string_view key, int value) {
    return _impl->Write(key, kKindInt,
                        [value](StatementUse& use) { return sqlite3_bind_int64(use.Get(), 3, value); });
}

bool Prefs::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Fail("Setting " + Quoted(key), "not a number", "not stored");
        return false;
    }
    return _impl->Write(key, kKindFloat, [value](StatementUse& use) {
        return sqlite3_bind_double(use.Get(), 3, static_cast<double>(value));
    });
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
    return _impl->Write(key, kKindString, [value](StatementUse& use) { return use.BindText(3, value); });
}

bool Prefs::HasKey(std::string_view key) const {
    return _impl->Read(key).has_value();
}

bool Prefs::DeleteKey(std::string_view key) {
    return _impl->Change(
        &Connection::remove, [key](StatementUse& use) { return use.BindText(1, key); },
        "delete setting " + Quoted(key));
}

bool Prefs::DeleteAll() {
    return _impl->Change(
        &Connection::removeAll, [](StatementUse&) { return SQLITE_OK; }, "delete all settings");
}

const std::filesystem::path& Prefs::Path() const {
    return _impl->path;
}

bool Prefs::Persistent() const {
    return !_impl->path.empty();
}

}  // namespace eng
