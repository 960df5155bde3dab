// Stored key-value settings: ints, floats and strings under free-form string
// keys, kept in a SQLite database (one file, WAL journal). Every Set or Delete
// is its own committed transaction, synced before it returns, so a crash or a
// kill at any moment loses nothing that a finished write stored. There is no
// save step. Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Prefs {
public:
    /// The settings file inside the data folder.
    static constexpr std::string_view kFileName = "prefs.db";

    /// Opens or creates the database at path (parent folders are created). A file that is
    /// corrupt or not a settings database is logged, kept beside it as path + ".corrupt"
    /// (with its -wal/-shm), and a fresh database is used. When the file cannot be opened for
    /// writing (a read-only folder, no permission, locked, disk error) the settings live in memory
    /// for this run, starting from what the file holds when it can still be read; one error says so.
    explicit Prefs(const std::filesystem::path& path);
    /// A store in memory only; nothing outlives it.
    Prefs();
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    /// Opens the process-wide settings at path, closing any that were open.
    static Prefs& Open(const std::filesystem::path& path);
    /// The process-wide settings; when none were opened, an in-memory store (a warning says so).
    static Prefs& Current();
    /// Closes the process-wide settings (Current() afterwards falls back to memory).
    static void Close();

    /// The stored value, or defaultValue when the key is missing or holds another kind
    /// (a wrong kind is logged as a warning naming the key).
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    /// Stores the value under key, replacing whatever kind was there; durable on return.
    /// When the file stops taking writes (a full disk, a folder made read-only) one error names
    /// the file, the settings move to memory with everything stored so far, and this and later
    /// writes are kept there for the run (Persistent() turns false); the file keeps what it had.
    /// False (logged, naming the key and the file) when the write failed even so.
    bool SetInt(std::string_view key, int value);
    /// NaN is refused (SQLite cannot keep it): logged, nothing written, false.
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    /// The database file; empty for a store in memory.
    const std::filesystem::path& Path() const;
    /// False when the settings are kept in memory only.
    bool Persistent() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace eng
