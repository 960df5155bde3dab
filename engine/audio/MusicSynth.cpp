#include "engine/audio/MusicSynth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/audio/SoundSynth.h"
#include "engine/audio/SynthLayer.h"
#include "engine/audio/SynthReader.h"

namespace eng {

namespace {

struct Echo {
    float time = 0;      // seconds
    float feedback = 0;  // 0..0.95
    float mix = 0;       // 0..1
};

struct Instrument {
    std::string name;
    SynthLayer layer;
    float glide = 0;  // semitones over a note
    Echo echo;
};

struct Note {
    std::vector<float> frequencies;  // a chord when more than one
    int step = 0;                    // first step within the pattern
    int length = 1;                  // steps
};

// One instrument's line in one pattern, as notes; the line's own length in steps.
struct Line {
    std::vector<Note> notes;
    int steps = 0;
};

bool ParseLine(const std::string& text, const Instrument& instrument, Line& line, std::string& problem) {
    std::istringstream in(text);
    std::string token;
    Note* open = nullptr;  // the note a "-" extends
    while (in >> token) {
        if (token == "|") continue;
        if (token == ".") {
            open = nullptr;
        } else if (token == "-") {
            if (open) ++open->length;
        } else {
            Note note;
            note.step = line.steps;
            std::size_t from = 0;
            while (from <= token.size()) {
                const std::size_t plus = token.find('+', from);
                const std::string part =
                    token.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                // "x" is the instrument's own pitch, which for unpitched noise is 0.
                const float f = part == "x" ? instrument.layer.frequency : NoteNameFrequency(part);
                if (part != "x" && !(f > 0)) {
                    problem = "'" + token + "' at step " + std::to_string(line.steps + 1) +
                              " is not a note, a chord (C4+E4), x, - or .";
                    return false;
                }
                note.frequencies.push_back(f);
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
            line.notes.push_back(std::move(note));
            open = &line.notes.back();
        }
        ++line.steps;
    }
    return true;
}

// A feedback echo run round the loop twice, so the echoes of the end sound at the start. The echo
// line is value[i] = track[i] + feedback * value[i - delay], taken round the loop, and the output is
// track[i] + mix * value[i - delay] of the second round. Only the last `delay` values are ever read,
// so they live in a ring of that length instead of a second and third copy of a minute-long track;
// the first `delay` outputs read the end of the second round and are written once it is done.
void ApplyEcho(const Echo& echo, int rate, std::vector<float>& track) {
    const auto delay = static_cast<std::size_t>(std::lround(echo.time * rate));
    const std::size_t n = track.size();
    if (echo.mix <= 0 || delay == 0 || delay >= n) return;
    std::vector<float> ring(delay, 0.0f);  // the line's last `delay` values, oldest at `slot`
    std::size_t slot = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            const float delayed = ring[slot];
            ring[slot] = track[i] + echo.feedback * delayed;
            if (pass == 1 && i >= delay) track[i] += echo.mix * delayed;
            slot = slot + 1 == delay ? 0 : slot + 1;
        }
    }
    for (std::size_t i = 0; i < delay; ++i, slot = slot + 1 == delay ? 0 : slot + 1)
        track[i] += echo.mix * ring[slot];
}

// Songs are the long renders: each holds the song and one instrument's track as floats, about
// 8 bytes a sample (25 MB for a minute at 48 kHz), until it is stored as PCM. One thread renders
// them one after another, in the order they were loaded (the menu's first), so two such peaks
// never add up while the game starts.
RenderWorkers& SongWorkers() {
    static RenderWorkers workers(1);
    return workers;
}

}  // namespace

std::shared_ptr<AudioClip> MusicSynth::FromJson(const nlohmann::json& d, const std::string& name,
                                                const std::string& file) {
    SynthReader r(file);
    const float tempo = r.Number(d, "tempo", "", 0, 20, 400);
    if (!d.contains("tempo")) r.Fail("tempo", "missing (beats per minute)");
    const int stepsPerBeat = static_cast<int>(r.Number(d, "stepsPerBeat", "", 4, 1, 16));
    const int rate =
        static_cast<int>(r.Number(d, "sampleRate", "", SoundSynth::kDefaultSampleRate, 8000, 96000));
    const float volume = r.Number(d, "volume", "", 1, 0, 4);
    const float peak = r.Number(d, "peak", "", 0, 0, 1);
    bool loop = true;
    if (auto l = d.find("loop"); l != d.end()) {
        if (l->is_boolean())
            loop = l->get<bool>();
        else
            r.Fail("loop", "expected true or false");
    }

    std::map<std::string, Instrument> instruments;
    const auto inst = d.find("instruments");
    if (inst == d.end() || !inst->is_object() || inst->empty()) {
        r.Fail("instruments", "expected an object of named instruments");
    } else {
        std::uint32_t seed = 1;
        for (auto it = inst->begin(); it != inst->end() && !r.Failed(); ++it) {
            const std::string path = "instruments." + it.key();
            if (!it->is_object()) {
                r.Fail(path, "expected an object");
                break;
            }
            Instrument i;
            i.name = it.key();
            SynthLayer defaults;
            defaults.seed = seed++;
            i.layer = r.Layer(*it, path, defaults);
            i.glide = r.Number(*it, "glide", path, 0, -96, 96);
            if (auto e = it->find("echo"); e != it->end()) {
                const std::string field = path + ".echo";
                if (!e->is_object()) {
                    r.Fail(field, "expected an object with time (s), feedback and mix");
                    break;
                }
                i.echo.time = r.Number(*e, "time", field, 0, 0, 4);
                i.echo.feedback = r.Number(*e, "feedback", field, 0, 0, 0.95f);
                i.echo.mix = r.Number(*e, "mix", field, 0, 0, 1);
            }
            instruments.emplace(i.name, std::move(i));
        }
    }

    // Each pattern: its length in steps and every instrument's notes.
    struct Pattern {
        int steps = 0;
        std::vector<std::pair<const Instrument*, Line>> lines;
    };
    std::map<std::string, Pattern> patterns;
    const auto pats = d.find("patterns");
    if (!r.Failed() && (pats == d.end() || !pats->is_object() || pats->empty())) {
        r.Fail("patterns", "expected an object of named patterns");
    } else if (!r.Failed()) {
        for (auto it = pats->begin(); it != pats->end() && !r.Failed(); ++it) {
            const std::string path = "patterns." + it.key();
            if (!it->is_object()) {
                r.Fail(path, "expected an object of instrument lines");
                break;
            }
            Pattern p;
            for (auto l = it->begin(); l != it->end(); ++l) {
                const std::string field = path + "." + l.key();
                const auto found = instruments.find(l.key());
                if (found == instruments.end()) {
                    r.Fail(field, "no instrument of that name");
                    break;
                }
                if (!l->is_string()) {
                    r.Fail(field, "expected a line of steps");
                    break;
                }
                Line line;
                std::string problem;
                if (!ParseLine(l->get<std::string>(), found->second, line, problem)) {
                    r.Fail(field, problem);
                    break;
                }
                if (line.steps == 0) {
                    r.Fail(field, "has no steps");
                    break;
                }
                p.steps = std::max(p.steps, line.steps);
                p.lines.emplace_back(&found->second, std::move(line));
            }
            for (const auto& [instrument, line] : p.lines) {
                if (!r.Failed() && p.steps % line.steps != 0)
                    r.Fail(path + "." + instrument->name, std::to_string(line.steps) +
                                                              " steps do not divide the pattern's " +
                                                              std::to_string(p.steps));
            }
            patterns.emplace(it.key(), std::move(p));
        }
    }

    std::vector<const Pattern*> order;
    const auto ord = d.find("order");
    if (!r.Failed() && (ord == d.end() || !ord->is_array() || ord->empty())) {
        r.Fail("order", "expected a non-empty list of pattern names");
    } else if (!r.Failed()) {
        for (std::size_t i = 0; i < ord->size(); ++i) {
            const auto found =
                (*ord)[i].is_string() ? patterns.find((*ord)[i].get<std::string>()) : patterns.end();
            if (found == patterns.end()) {
                r.Fail("order[" + std::to_string(i) + "]", "no pattern of that name");
                break;
            }
            order.push_back(&found->second);
        }
    }
    const double stepSeconds = 60.0 / (static_cast<double>(tempo) * stepsPerBeat);
    int totalSteps = 0;
    for (const Pattern* p : order)
        totalSteps += p->steps;
    if (!r.Failed() && totalSteps * stepSeconds > kMaxSeconds)
        r.Fail("order", "the song is longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " s");
    if (r.Failed()) {
        r.Report();
        return nullptr;
    }

    const auto stepsLength = static_cast<std::size_t>(std::lround(totalSteps * stepSeconds * rate));
    // Room for the longest release past the end: a loop folds it back onto its start, a jingle
    // simply lasts that much longer.
    std::size_t longestTail = 0;
    for (const auto& [instrumentName, instrument] : instruments)
        longestTail = std::max(
            longestTail,
            static_cast<std::size_t>(std::lround((instrument.layer.envelope.release + 0.05) * rate)));
    const std::size_t songLength = loop ? stepsLength : stepsLength + longestTail;
    // The order and the lines point into these maps, so they move once into one shared score
    // (node-based maps keep their elements' addresses) and the background render reads it there.
    struct Score {
        std::map<std::string, Instrument> instruments;
        std::map<std::string, Pattern> patterns;
        std::vector<const Pattern*> order;
    };
    auto score =
        std::make_shared<const Score>(Score{std::move(instruments), std::move(patterns), std::move(order)});
    auto render = [=] {
        std::vector<float> song(songLength, 0.0f);
        for (const auto& [instrumentName, instrument] : score->instruments) {
            std::vector<float> track(stepsLength + longestTail, 0.0f);
            bool used = false;
            int patternStart = 0;
            std::uint32_t noteIndex = 0;
            for (const Pattern* p : score->order) {
                for (const auto& [owner, line] : p->lines) {
                    if (owner != &instrument) continue;
                    used = true;
                    for (int repeat = 0; repeat < p->steps; repeat += line.steps) {
                        for (const Note& note : line.notes) {
                            for (const float f : note.frequencies) {
                                SynthLayer layer = instrument.layer;
                                layer.frequency = f;
                                layer.frequencyEnd = f * std::exp2(instrument.glide / 12.0f);
                                layer.start =
                                    static_cast<float>((patternStart + repeat + note.step) * stepSeconds);
                                layer.duration = static_cast<float>(note.length * stepSeconds) +
                                                 instrument.layer.envelope.release;
                                layer.seed = instrument.layer.seed * 7919u + noteIndex++;
                                RenderLayer(layer, rate, track);
                            }
                        }
                    }
                }
                patternStart += p->steps;
            }
            if (!used) continue;
            if (loop) {
                for (std::size_t i = stepsLength; i < track.size(); ++i)
                    track[(i - stepsLength) % stepsLength] += track[i];
            }
            track.resize(songLength);
            if (loop) ApplyEcho(instrument.echo, rate, track);
            for (std::size_t i = 0; i < songLength; ++i)
                song[i] += track[i];
        }
        SoundSynth::Finish(song, 0, peak, volume);
        return song;
    };
    return std::make_shared<AudioClip>(name, static_cast<int>(songLength), rate, std::move(render),
                                       SongWorkers());
}

}  // namespace eng
