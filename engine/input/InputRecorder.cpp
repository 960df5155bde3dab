/*
 * Streams a recording to disk line by line. A failed write closes the file, and the open file is
 * the one state the calls test, so later events are dropped without another error.
 */
#include "engine/input/InputRecorder.h"

#include "engine/core/Failure.h"

namespace eng {

InputRecorder::~InputRecorder() = default;

bool InputRecorder::Open(const std::filesystem::path& path, const InputRecording::Header& header) {
    // An ofstream that is already open refuses a second open.
    if (_out.is_open()) _out.close();
    _out.open(path, std::ios::out | std::ios::trunc);
    if (!_out) {
        Fail("Input recording " + path.string(), "cannot be opened", "nothing is recorded");
        return false;
    }
    _path = path;
    WriteLine(InputRecording::HeaderLine(header));
    // Reports the header's fate too, as WriteLine closes the file when that write fails.
    return IsOpen();
}

void InputRecorder::Write(const RecordedEvent& event) {
    if (IsOpen()) WriteLine(InputRecording::EventLine(event));
}

void InputRecorder::Finish(int64_t frames) {
    if (!IsOpen()) return;
    WriteLine(InputRecording::EndLine(frames));
    _out.close();
}

void InputRecorder::WriteLine(const std::string& line) {
    _out << line << '\n';
    _out.flush();  // a crash keeps every event taken before it
    if (!_out) {
        Fail("Input recording " + _path.string(), "cannot be written", "recording stops");
        _out.close();
    }
}

}  // namespace eng
