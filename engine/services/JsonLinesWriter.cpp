#include "engine/services/JsonLinesWriter.h"

#include <system_error>

#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

JsonLinesWriter::JsonLinesWriter(std::filesystem::path path) : _path(std::move(path)) {}

bool JsonLinesWriter::Open() {
    if (_out.is_open()) return true;
    std::error_code error;
    if (_path.has_parent_path()) std::filesystem::create_directories(_path.parent_path(), error);
    _out.open(_path, std::ios::app | std::ios::binary);
    if (_out.is_open()) return true;
    _out.clear();
    if (!_failureLogged)
        Fail("JsonLinesWriter", "cannot open " + _path.string() + " for appending", "events are dropped");
    _failureLogged = true;
    return false;
}

bool JsonLinesWriter::Write(std::string_view event, const nlohmann::ordered_json& params) {
    if (_path.empty() || !Open()) return false;
    nlohmann::ordered_json line;
    line["time"] = Time::RealTime();
    line["event"] = event;
    line["params"] = params.is_object() ? params : nlohmann::ordered_json::object();
    // Text from players or assets may not be valid UTF-8; replace bad bytes rather than lose the line.
    _out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    _out.flush();
    if (_out.good()) {
        _failureLogged = false;
        return true;
    }
    // On a full disk the file reopens but every line fails: one error for the whole outage.
    if (!_failureLogged) Fail("JsonLinesWriter", "cannot write to " + _path.string(), "events are dropped");
    _out.close();
    _out.clear();
    _failureLogged = true;
    return false;
}

}  // namespace eng
