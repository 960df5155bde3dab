/*
 * Turns a song description into a streamed clip in two stages. FromJson first reads and checks
 * instruments, patterns and order on the calling thread, each section relying on the one before,
 * and works out the clip's length. It then packs the parsed score into a job that expands every
 * pattern line into timed synthesiser layers, one track per instrument, and passes them to
 * SongSource::Prepare. Errors gather in one SynthReader, whose failed state makes later sections
 * skip their work until a single exit reports them and returns nullptr.
 */
#include "engine/audio/MusicSynth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/audio/SongSource.h"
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

// Reads the tokens left to right, with line.steps as the running position. The first bad token
// ends the parse with its text and one-based step in problem, leaving the line partly filled.
bool ParseLine(const std::string& text, const Instrument& instrument, Line& line, std::string& problem) {
    std::istringstream in(text);
    std::string token;
    // Points into line.notes, which may reallocate when it grows, so it is set again after each
    // push_back. It is null at the start and after a rest, where a "-" merely passes a silent
    // step.
    Note* open = nullptr;  // the note a "-" extends
    while (in >> token) {
        // Skipped before the step count below, so bars take no time.
        if (token == "|") continue;
        if (token == ".") {
            open = nullptr;
        } else if (token == "-") {
            if (open) ++open->length;
        } else {
            Note note;
            note.step = line.steps;
            std::size_t from = 0;
            // Splits a chord at its plus signs. The <= lets an empty part after a trailing plus
            // reach the note check instead of being dropped silently.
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
        // Notes, rests and holds take one step each: "C2 - . C2 | Eb2 - G2 ." is 8 steps, with
        // notes at steps 0, 3, 4 and 6, the first and third of them 2 steps long.
        ++line.steps;
    }
    return true;
}

// Preparing a song renders it through (its echoed tracks twice more): the longest jobs of a
// launch. One thread prepares songs one after another, in the order they were loaded (the
// menu's first), so the effects' renders are never queued behind them.
RenderWorkers& SongWorkers() {
    static RenderWorkers workers(1);
    return workers;
}

}  // namespace

std::shared_ptr<AudioClip> MusicSynth::FromJson(const nlohmann::json& d, const std::string& name,
                                                const std::string& file) {
    SynthReader r(file);
    const float tempo = r.Number(d, "tempo", "", 0, 20, 400);
    // Tempo has no usable default: the fallback of 0 lies outside 20..400, so a missing field is
    // reported here.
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
        // Default seeds follow the iteration order of the JSON object, which nlohmann::json sorts
        // by key. Adding or renaming an instrument can therefore shift the default seeds of those
        // after it.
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
            // Without this object the echo stays all zero, which the job below treats as no echo.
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
                // Lines keep a pointer to the instrument found here, so the instruments map must
                // not lose elements from now on.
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
                // A line of nothing but blanks or bars must stop here: its step count is a divisor
                // below and the stride of the repeat loop in the job, which would never end with
                // 0.
                if (line.steps == 0) {
                    r.Fail(field, "has no steps");
                    break;
                }
                // The longest line sets the pattern's length.
                p.steps = std::max(p.steps, line.steps);
                p.lines.emplace_back(&found->second, std::move(line));
            }
            // Checked only after all lines are read, since any of them may raise p.steps. In a
            // 16-step pattern a 4-step line passes and plays 4 times, while a 6-step line fails
            // because its last repeat would be cut short.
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
            // An entry that is not a string is treated as an unknown name, so both cases give the
            // same error.
            const auto found =
                (*ord)[i].is_string() ? patterns.find((*ord)[i].get<std::string>()) : patterns.end();
            if (found == patterns.end()) {
                r.Fail("order[" + std::to_string(i) + "]", "no pattern of that name");
                break;
            }
            order.push_back(&found->second);
        }
    }
    // At tempo 112 with 4 steps per beat a step lasts 60 / 448, about 0.134 s. After a failed
    // tempo this value may be meaningless, so the checks below test r.Failed() first.
    const double stepSeconds = 60.0 / (static_cast<double>(tempo) * stepsPerBeat);
    int totalSteps = 0;
    for (const Pattern* p : order)
        totalSteps += p->steps;
    // Only the steps count towards the limit; the release tail of a one-shot comes on top.
    if (!r.Failed() && totalSteps * stepSeconds > kMaxSeconds)
        r.Fail("order", "the song is longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " s");
    if (r.Failed()) {
        r.Report();
        return nullptr;
    }

    // Rounded once for the whole song, so no per-step error builds up: 64 steps at that tempo are
    // 8.571 s, or 411429 samples at 48000 Hz.
    const auto stepsLength = static_cast<std::size_t>(std::lround(totalSteps * stepSeconds * rate));
    // Room for the longest release past the end: a loop folds it back onto its start, a jingle
    // simply lasts that much longer.
    std::size_t longestTail = 0;
    // Takes the maximum over all instruments, whether or not they play. The extra 0.05 s is a
    // margin: a release of 0.08 s at 48000 Hz reserves 6240 samples.
    for (const auto& [instrumentName, instrument] : instruments)
        longestTail = std::max(
            longestTail,
            static_cast<std::size_t>(std::lround((instrument.layer.envelope.release + 0.05) * rate)));
    const std::size_t songLength = loop ? stepsLength : stepsLength + longestTail;
    // The order and the lines point into these maps, so they move once into one shared score
    // (node-based maps keep their elements' addresses) and the background job reads it there.
    struct Parsed {
        std::map<std::string, Instrument> instruments;
        std::map<std::string, Pattern> patterns;
        std::vector<const Pattern*> order;
    };
    // The three locals are moved from here and must not be read afterwards; the job goes through
    // parsed instead.
    auto parsed =
        std::make_shared<const Parsed>(Parsed{std::move(instruments), std::move(patterns), std::move(order)});
    // Captures by value, because the job may run after this function has returned. The shared
    // pointer keeps the score alive for as long as a copy of the job exists.
    auto prepare = [=]() -> std::shared_ptr<const StreamSource> {
        SongScore score;
        score.sampleRate = rate;
        score.loop = loop;
        score.length = songLength;
        score.steps = stepsLength;
        score.rendered = stepsLength + longestTail;
        for (const auto& [instrumentName, instrument] : parsed->instruments) {
            SongScore::Track track;
            // Counts steps from the start of the song. It advances for every pattern in the order,
            // including those where this instrument has no line, so that later notes stay in time.
            int patternStart = 0;
            std::uint32_t noteIndex = 0;
            for (const Pattern* p : parsed->order) {
                for (const auto& [owner, line] : p->lines) {
                    // Compares addresses, which works because the lines point at the very map
                    // elements this loop visits.
                    if (owner != &instrument) continue;
                    // Repeats a short line until the pattern is full: 4 steps in an 8-step pattern
                    // start at 0 and 4. The divisibility check above guarantees a whole number of
                    // repeats.
                    for (int repeat = 0; repeat < p->steps; repeat += line.steps) {
                        for (const Note& note : line.notes) {
                            for (const float f : note.frequencies) {
                                SynthLayer layer = instrument.layer;
                                layer.frequency = f;
                                // Twelve semitones double the frequency, so a glide of 12 ends an
                                // octave up and -12 an octave down. A frequency of 0 stays 0
                                // whatever the glide.
                                layer.frequencyEnd = f * std::exp2(instrument.glide / 12.0f);
                                // For a pattern starting at step 32, a repeat at 4 and a note at
                                // step 2, the layer starts at step 38, about 5.09 s at tempo 112
                                // with 4 steps per beat.
                                layer.start =
                                    static_cast<float>((patternStart + repeat + note.step) * stepSeconds);
                                // The release is added to the held steps, so a note overlaps
                                // whatever follows it, and the last one can run past the final
                                // step. That overrun is what longestTail makes room for.
                                layer.duration = static_cast<float>(note.length * stepSeconds) +
                                                 instrument.layer.envelope.release;
                                // Gives each note, chord members included, its own repeatable
                                // seed. With neighbouring instrument seeds the ranges lie 7919
                                // apart, so they stay distinct up to that many notes per track;
                                // overflow just wraps.
                                layer.seed = instrument.layer.seed * 7919u + noteIndex++;
                                track.notes.push_back(std::move(layer));
                            }
                        }
                    }
                }
                patternStart += p->steps;
            }
            // An instrument that no pattern in the order uses adds no track.
            if (track.notes.empty()) continue;
            const auto delay = static_cast<std::size_t>(std::lround(instrument.echo.time * rate));
            // The echo needs a loop, an audible mix and a delay that is at least one sample and
            // shorter than the song; otherwise the track keeps its default echo fields.
            if (loop && instrument.echo.mix > 0 && delay > 0 && delay < songLength) {
                track.echoDelay = delay;
                track.echoFeedback = instrument.echo.feedback;
                track.echoMix = instrument.echo.mix;
            }
            score.tracks.push_back(std::move(track));
        }
        return SongSource::Prepare(std::move(score), peak, volume);
    };
    // The length is already known from the step count, so the clip gets it without waiting for the
    // job. Even 300 s at 96000 Hz is 28.8 million samples, well within an int.
    return std::make_shared<AudioClip>(name, static_cast<int>(songLength), rate, std::move(prepare),
                                       SongWorkers());
}

}  // namespace eng
