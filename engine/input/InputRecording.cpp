/*
 * Turns input events into JSON lines and reads such a file back with strict checks. The writing
 * functions build one line at a time and keep no state, so a recorder can append them as a run
 * goes. Read walks the file once: the first non-empty line must be the header, the ones after it
 * are events, and an "end" line closes it. ReadHeader and ReadEvent pull fields through a
 * LineReader, which keeps the first problem; Read adds the file and line number and gives up
 * there.
 */
#include "engine/input/InputRecording.h"

#include <array>
#include <cmath>
#include <fstream>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/input/KeyNames.h"

namespace eng {
namespace {

using Json = nlohmann::ordered_json;
using Kind = RecordedEvent::Kind;

constexpr std::string_view kFormat = "pathstrike input";
// ReadHeader accepts this number and no other, so raising it shuts out the files written before.
constexpr int kVersion = 1;

// These words are the file format: EventLine writes them through NameOf and ReadEvent finds them
// through ValueOf. Renaming one makes existing recordings unreadable, and a kind left out is
// written as "?", which the reader refuses.
constexpr std::array<std::pair<std::string_view, Kind>, 8> kKindNames{{
    {"down", Kind::PointerDown},
    {"move", Kind::PointerMove},
    {"up", Kind::PointerUp},
    {"cancel", Kind::PointerCancel},
    {"key_down", Kind::KeyDown},
    {"key_up", Kind::KeyUp},
    {"scroll", Kind::Scroll},
    {"screen", Kind::Screen},
}};

constexpr std::array<std::pair<std::string_view, TouchSource>, 3> kSourceNames{{
    {"finger", TouchSource::Finger},
    {"mouse", TouchSource::Mouse},
    {"scripted", TouchSource::Scripted},
}};

template <class T, size_t N>
std::string_view NameOf(const std::array<std::pair<std::string_view, T>, N>& table, T value) {
    for (const auto& [name, v] : table) {
        if (v == value) return name;
    }
    return "?";
}

template <class T, size_t N>
std::optional<T> ValueOf(const std::array<std::pair<std::string_view, T>, N>& table, std::string_view name) {
    for (const auto& [text, v] : table) {
        if (text == name) return v;
    }
    return std::nullopt;
}

Json Pair(Vector2Int v) {
    return Json::array({v.x, v.y});
}

// Floats go through double, whose shortest round-trip text brings back the same float bits.
Json Number(float value) {
    return static_cast<double>(value);
}

// Reading one line: every problem names the field; the caller adds the file and line.
class LineReader {
public:
    // Keeps a reference, so the parsed line must outlive the reader.
    explicit LineReader(const Json& line) : _line(line) {}

    bool Has(const char* field) const { return _line.contains(field); }

    template <class T>
    bool Integer(const char* field, T& out, T minimum) {
        const auto it = _line.find(field);
        // The tests run left to right, so a missing field is caught before it is dereferenced and
        // a non-integer before it is converted. A value such as 3.0 is refused, because the parser
        // holds it as a float.
        if (it == _line.end() || !it->is_number_integer() || it->template get<int64_t>() < minimum)
            return Fail(field, "must be a whole number of at least " + std::to_string(minimum));
        out = static_cast<T>(it->template get<int64_t>());
        return true;
    }
    bool Float(const char* field, float& out) {
        const auto it = _line.find(field);
        if (it == _line.end() || !it->is_number() || !std::isfinite(it->get<double>()))
            return Fail(field, "must be a finite number");
        out = static_cast<float>(it->get<double>());
        return true;
    }
    bool Text(const char* field, std::string& out) {
        const auto it = _line.find(field);
        if (it == _line.end() || !it->is_string()) return Fail(field, "must be a string");
        out = it->get<std::string>();
        return true;
    }
    bool Size(const char* field, Vector2Int& out) {
        const auto it = _line.find(field);
        // The shift binds tighter than the comparison, so the bound is 65536: that value passes
        // and 65537 fails. The range test on 64-bit values comes before the narrowing to int.
        if (it == _line.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer() ||
            !(*it)[1].is_number_integer() || (*it)[0].get<int64_t>() < 1 || (*it)[1].get<int64_t>() < 1 ||
            (*it)[0].get<int64_t>() > 1 << 16 || (*it)[1].get<int64_t>() > 1 << 16)
            return Fail(field, "must be [width, height], each a whole number from 1 to 65536");
        out = {(*it)[0].get<int>(), (*it)[1].get<int>()};
        return true;
    }
    template <class T, size_t N>
    bool Named(const char* field, const std::array<std::pair<std::string_view, T>, N>& table, T& out) {
        std::string name;
        if (!Text(field, name)) return false;
        const std::optional<T> value = ValueOf(table, name);
        if (!value) return Fail(field, "names nothing known: \"" + name + "\"");
        out = *value;
        return true;
    }
    // Returns false so that a check can report and fail in one expression. A later problem does
    // not replace the first.
    bool Fail(const char* field, const std::string& problem) {
        if (_error.empty()) _error = std::string(field) + ": " + problem;
        return false;
    }
    const std::string& Error() const { return _error; }

private:
    const Json& _line;
    std::string _error;
};

bool ReadHeader(LineReader& in, InputRecording::Header& header) {
    std::string format;
    int version = 0;
    // Format and version come first, so a foreign file is reported as such and not by some missing
    // field.
    if (!in.Text("recording", format)) return false;
    if (format != kFormat) return in.Fail("recording", "is not a Pathstrike input recording");
    if (!in.Integer("version", version, 1)) return false;
    if (version != kVersion)
        return in.Fail("version", "is " + std::to_string(version) + "; this build reads 1");
    // The chain stops at the first field that fails, and that is the one named in the error. The
    // minimum is written 0u because it must deduce the same type as the unsigned seed.
    return in.Integer("seed", header.seed, 0u) && in.Float("fixed_dt", header.fixedDeltaTime) &&
           (header.fixedDeltaTime > 0 || in.Fail("fixed_dt", "must be greater than 0")) &&
           in.Size("window", header.windowSize) && in.Size("drawable", header.drawableSize) &&
           in.Text("chunk", header.chunk);
}

bool ReadEvent(LineReader& in, int64_t previousFrame, RecordedEvent& event) {
    if (!in.Integer("frame", event.frame, int64_t{1})) return false;
    // Equal frames are allowed, as one frame can hold several events. The order matters to the
    // replay, which stops at the first event later than the current frame.
    if (event.frame < previousFrame) return in.Fail("frame", "goes back to an earlier frame");
    if (!in.Named("event", kKindNames, event.kind)) return false;
    switch (event.kind) {
        case Kind::PointerDown:
        case Kind::PointerMove:
        case Kind::PointerUp:
        case Kind::PointerCancel:
            return in.Integer("finger", event.fingerId, 0) && in.Float("x", event.position.x) &&
                   in.Float("y", event.position.y) && in.Named("source", kSourceNames, event.source);
        case Kind::KeyDown:
        case Kind::KeyUp: {
            std::string name;
            if (!in.Text("key", name)) return false;
            const std::optional<Key> key = KeyFromName(name);
            if (!key) return in.Fail("key", "names no key the game reads: \"" + name + "\"");
            event.key = *key;
            return true;
        }
        case Kind::Scroll:
            return in.Float("x", event.scroll.x) && in.Float("y", event.scroll.y);
        case Kind::Screen:
            return in.Size("window", event.windowSize) && in.Size("drawable", event.drawableSize);
    }
    return true;
}

}  // namespace

std::string InputRecording::HeaderLine(const Header& header) {
    Json line;
    line["recording"] = kFormat;
    line["version"] = kVersion;
    line["seed"] = header.seed;
    line["fixed_dt"] = Number(header.fixedDeltaTime);
    line["window"] = Pair(header.windowSize);
    line["drawable"] = Pair(header.drawableSize);
    line["chunk"] = header.chunk;
    // The chunk is free text, and a strict dump throws on invalid UTF-8; the replace handler
    // writes a substitute character instead. Keys come out in the order set here, since the type
    // is the ordered one.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string InputRecording::EventLine(const RecordedEvent& event) {
    Json line;
    line["frame"] = event.frame;
    line["event"] = NameOf(kKindNames, event.kind);
    if (event.IsPointer()) {
        line["finger"] = event.fingerId;
        line["x"] = Number(event.position.x);
        line["y"] = Number(event.position.y);
        line["source"] = NameOf(kSourceNames, event.source);
    } else if (event.kind == Kind::KeyDown || event.kind == Kind::KeyUp) {
        line["key"] = KeyName(event.key);
    } else if (event.kind == Kind::Scroll) {
        line["x"] = Number(event.scroll.x);
        line["y"] = Number(event.scroll.y);
    } else {
        line["window"] = Pair(event.windowSize);
        line["drawable"] = Pair(event.drawableSize);
    }
    return line.dump();
}

std::string InputRecording::EndLine(int64_t frames) {
    // The nested braces make an object from the pair, so 120 frames give {"end":120}.
    return Json{{"end", frames}}.dump();
}

std::optional<InputRecording> InputRecording::Read(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path.string() + ": cannot be opened";
        return std::nullopt;
    }
    InputRecording recording;
    std::string text;
    int lineNumber = 0;
    bool headerRead = false;
    // Reads lineNumber by reference, so the message carries the line reached when it is called.
    auto fail = [&](const std::string& problem) {
        error = path.string() + ":" + std::to_string(lineNumber) + ": " + problem;
        return std::nullopt;
    };
    while (std::getline(in, text)) {
        ++lineNumber;
        // Blank lines are skipped but counted, so reported numbers match the file.
        if (text.empty()) continue;
        if (recording.frames) return fail("a line after the closing \"end\" line");
        // With exceptions off, bad text comes back as a discarded value.
        const Json line = Json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object()) return fail("is not a JSON object");
        LineReader reader(line);
        if (!headerRead) {
            if (!ReadHeader(reader, recording.header)) return fail(reader.Error());
            headerRead = true;
        } else if (reader.Has("end")) {
            int64_t frames = 0;
            if (!reader.Integer("end", frames, int64_t{0})) return fail(reader.Error());
            // With the last event on frame 90, an end of 90 passes and 89 is refused.
            if (!recording.events.empty() && recording.events.back().frame > frames)
                return fail("end: is before the frame of the last event");
            recording.frames = frames;
        } else {
            RecordedEvent event;
            const int64_t previous = recording.events.empty() ? 1 : recording.events.back().frame;
            if (!ReadEvent(reader, previous, event)) return fail(reader.Error());
            recording.events.push_back(event);
        }
    }
    if (!headerRead) {
        lineNumber = 1;
        return fail("recording: the header line is missing (an empty file)");
    }
    // A file with no end line still counts as a success and leaves frames empty, which marks a run
    // that was cut short.
    return recording;
}

}  // namespace eng
