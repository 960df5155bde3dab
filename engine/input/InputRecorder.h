// Writes an InputRecording as the run goes: the header at Open, each event as
// the input system takes it (flushed, so a crash keeps it), the frame count at
// Finish. Without an open file every call does nothing.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/input/InputRecording.h"

namespace eng {

class InputRecorder {
public:
    InputRecorder() = default;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;
    ~InputRecorder();

    /// Starts the file (replacing it) with the header. False, logged with the file name, when it
    /// cannot be written.
    bool Open(const std::filesystem::path& path, const InputRecording::Header& header);
    bool IsOpen() const { return _out.is_open(); }
    const std::filesystem::path& Path() const { return _path; }

    void Write(const RecordedEvent& event);
    /// Writes the closing line (frames the run lasted) and closes the file. [Limit: frames >= 0]
    void Finish(int64_t frames);

private:
    void WriteLine(const std::string& line);

    std::filesystem::path _path;
    std::ofstream _out;
};

}  // namespace eng
