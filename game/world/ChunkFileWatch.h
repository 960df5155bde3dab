// The level maker's loop (`--chunk FILE --watch`): every time the chunk
// document is saved the level in play is rebuilt from it and started again
// from the level start, with the window left open. The file's modification
// time is polled on unscaled time (drawing freezes the game clock). A save is
// first read and checked; its problems print as the level checker prints them.
// A save that does not read keeps the level in play and prints why.
// It is an engine system, so it outlives the scene changes of start-up.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/EngineSystem.h"

namespace game {

class ChunkFileWatch final : public eng::EngineSystem {
public:
    struct Settings {
        std::string file;            ///< The chunk document; empty: nothing is watched.
        double pollInterval = 0.25;  ///< Unscaled seconds between two looks at the file. [Limit: > 0]
    };

    void Configure(const Settings& settings);
    /// Where the checker's lines go (standard output unless set).
    void SetPrinter(std::function<void(const std::string&)> print) { _print = std::move(print); }
    /// Saves that rebuilt the level.
    int Reloads() const { return _reloads; }
    /// Saves that did not read and left the level as it was.
    int Refused() const { return _refused; }

    void AfterUpdate() override;

private:
    /// True when the save was handled (rebuilt or refused); false to look again at the next poll.
    bool OnSaved();
    void Print(const std::string& line) const;

    Settings _settings;
    std::function<void(const std::string&)> _print;
    std::optional<std::filesystem::file_time_type> _seen;  ///< The modification time last handled.
    double _nextPollAt = 0;
    int _reloads = 0;
    int _refused = 0;
};

}  // namespace game
