// Appends one JSON object per line to a file: {"time": <real seconds>, "event": <name>,
// "params": {...}} with the parameters in the order given. Each line is flushed as it is written,
// so a crash loses nothing already reported. A file that cannot be opened is reported once (by
// name) and the lines are dropped; the writer tries again on the next line.
#pragma once

#include <filesystem>
#include <fstream>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

class JsonLinesWriter {
public:
    /// An empty path writes nothing (services started without a data folder).
    explicit JsonLinesWriter(std::filesystem::path path);

    /// Appends a line; false when it could not be written. [params: an object]
    bool Write(std::string_view event, const nlohmann::ordered_json& params);
    const std::filesystem::path& Path() const { return _path; }

private:
    bool Open();

    std::filesystem::path _path;
    std::ofstream _out;
    bool _failureLogged = false;
};

}  // namespace eng
