// Shared by the storage tests: raw SQLite access for checking what Prefs left on disk.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "tests/engine/storage/ScratchDir.h"

namespace eng::test {

/// Runs one statement on the file outside Prefs and returns the first column of the
/// first row (empty when there is none); "error: ..." when SQLite refuses.
inline std::string RawQuery(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string answer;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        answer = std::string("error: ") + sqlite3_errmsg(db);
    } else {
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        if (code == SQLITE_OK) code = sqlite3_step(statement);
        if (code == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            answer = text ? reinterpret_cast<const char*>(text) : "";
        } else if (code != SQLITE_DONE) {
            answer = std::string("error: ") + sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    return answer;
}

}  // namespace eng::test
