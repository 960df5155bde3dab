// Reads animator controllers, override controllers and clips from their JSON documents.
//
// Index of this file:
// - Reader: typed member access that logs "<source>: <field>: <problem>"
// - Clips: keys, curves, events, inline clips and clip references
// - Parameters and conditions
// - Transitions, states and controllers (override controllers too)
// - Parsing and the AnimatorLoader entry points
#include "engine/anim/AnimatorLoader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/Log.h"
#include "engine/math/Curve.h"

namespace eng {
namespace {

using nlohmann::json;

// ---- Reader --------------------------------------------------------------------------------------

// Reads members of one document, logging "<source>: <field>: <problem>" for anything malformed.
class Reader {
public:
    // Only a reference to source is kept, so the string must outlive the Reader; the entry points
    // build it on the stack from their own argument.
    explicit Reader(const std::string& source) : _source(source) {}

    void Error(const std::string& field, const std::string& problem) const {
        Log::Error(_source + ": " + field + ": " + problem);
    }

    // Builds the dotted name used in messages: path "states[2]" with key "clip" gives
    // "states[2].clip", while the empty root path gives just "clip".
    static std::string Field(const std::string& path, const char* key) {
        return path.empty() ? key : path + "." + key;
    }
    static std::string Index(const std::string& path, size_t i) {
        return path + "[" + std::to_string(i) + "]";
    }

    /// Optional members: absent keeps out; present with the wrong kind is an error and keeps out.
    bool Number(const json& object, const char* key, const std::string& path, float& out) const {
        // Absence returns false without a message, so a caller that needs the member has to check
        // for it separately.
        const auto it = object.find(key);
        if (it == object.end()) return false;
        // Integers pass as numbers too, so both 1 and 1.0 are accepted.
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            Error(Field(path, key), "expected a number");
            return false;
        }
        out = it->get<float>();
        return true;
    }
    bool Integer(const json& object, const char* key, const std::string& path, int& out) const {
        const auto it = object.find(key);
        if (it == object.end()) return false;
        // A fraction such as 1.5 is refused rather than rounded. The value is compared as 64 bits
        // first, so 3000000000 is reported instead of being narrowed to an int.
        if (!it->is_number_integer() || it->get<int64_t>() < std::numeric_limits<int>::min() ||
            it->get<int64_t>() > std::numeric_limits<int>::max()) {
            Error(Field(path, key), "expected a whole number");
            return false;
        }
        out = it->get<int>();
        return true;
    }
    bool Boolean(const json& object, const char* key, const std::string& path, bool& out) const {
        const auto it = object.find(key);
        if (it == object.end()) return false;
        if (!it->is_boolean()) {
            Error(Field(path, key), "expected true or false");
            return false;
        }
        out = it->get<bool>();
        return true;
    }
    bool String(const json& object, const char* key, const std::string& path, std::string& out) const {
        const auto it = object.find(key);
        if (it == object.end()) return false;
        if (!it->is_string()) {
            Error(Field(path, key), "expected a string");
            return false;
        }
        out = it->get<std::string>();
        return true;
    }
    /// A member that must be there: a non-empty string.
    bool RequiredString(const json& object, const char* key, const std::string& path,
                        std::string& out) const {
        // String() is silent about an absent member, so absence is reported here before it is
        // called.
        if (!object.contains(key)) {
            Error(Field(path, key), "missing");
            return false;
        }
        if (!String(object, key, path, out)) return false;
        // By now out already holds the empty string; callers must go by the return value, not by
        // whether out changed.
        if (out.empty()) {
            Error(Field(path, key), "must not be empty");
            return false;
        }
        return true;
    }
    /// An optional list member; nullptr when absent or not a list (the latter logged).
    const json* List(const json& object, const char* key, const std::string& path) const {
        // The returned pointer points into the document itself, so it is good only while that
        // document lives and is not modified.
        const auto it = object.find(key);
        if (it == object.end()) return nullptr;
        if (!it->is_array()) {
            Error(Field(path, key), "expected a list");
            return nullptr;
        }
        return &*it;
    }
    bool IsObject(const json& value, const std::string& path) const {
        if (value.is_object()) return true;
        // The root has an empty path, which would leave a blank field name in the message.
        Error(path.empty() ? "(document)" : path, "expected an object");
        return false;
    }

private:
    const std::string& _source;
};

// How keys that give no tangents of their own get them; ReadCurve applies it once the keys are in
// time order.
enum class TangentMode { Smooth, Linear, Flat };

// ---- Clips ---------------------------------------------------------------------------------------

bool ReadKey(const Reader& r, const json& key, const std::string& path, Keyframe& out, bool& hasTangents) {
    hasTangents = false;
    if (key.is_array()) {
        const bool allNumbers =
            std::all_of(key.begin(), key.end(), [](const json& v) { return v.is_number(); });
        // all_of is true for an empty list, so it is the size test that refuses []. Three numbers
        // are refused too, since a lone tangent would be ambiguous.
        if ((key.size() != 2 && key.size() != 4) || !allNumbers) {
            r.Error(path, "expected [time, value] or [time, value, inTangent, outTangent]");
            return false;
        }
        out.time = key[0].get<float>();
        out.value = key[1].get<float>();
        if (key.size() == 4) {
            out.inTangent = key[2].get<float>();
            out.outTangent = key[3].get<float>();
            hasTangents = true;
        }
        return true;
    }
    if (!r.IsObject(key, path)) return false;
    if (!r.Number(key, "time", path, out.time) || !r.Number(key, "value", path, out.value)) {
        // Number() has already reported a member of the wrong kind; this message covers only the
        // members that are absent.
        if (!key.contains("time") || !key.contains("value")) r.Error(path, "needs \"time\" and \"value\"");
        return false;
    }
    // Both reads are done before they are combined, because joining the calls with || would skip
    // outTangent whenever inTangent was found.
    const bool in = r.Number(key, "inTangent", path, out.inTangent);
    const bool outTangent = r.Number(key, "outTangent", path, out.outTangent);
    // One tangent is enough to count as explicit; the other then keeps the value Keyframe started
    // with and is not derived.
    hasTangents = in || outTangent;
    return true;
}

// Adds one curve to the clip, but only when its property is known and at least one key survives.
// Bad keys are dropped one by one, then missing tangents are worked out from the keys that remain.
void ReadCurve(const Reader& r, const json& node, const std::string& path, AnimationClip& clip) {
    if (!r.IsObject(node, path)) return;
    ClipCurve curve;
    r.String(node, "path", path, curve.path);
    std::string property;
    if (!r.RequiredString(node, "property", path, property)) return;
    const auto parsed = AnimationClip::PropertyFromName(property);
    if (!parsed) {
        r.Error(Reader::Field(path, "property"),
                "unknown property '" + property +
                    "' (localPosition.x/y/z, localRotation.x/y/z, localScale.x/y/z)");
        return;
    }
    curve.property = *parsed;
    // An absent, malformed or unknown "tangents" leaves this default in place, so the curve still
    // loads.
    TangentMode mode = TangentMode::Smooth;
    std::string tangents;
    if (r.String(node, "tangents", path, tangents)) {
        if (tangents == "linear") {
            mode = TangentMode::Linear;
        } else if (tangents == "flat") {
            mode = TangentMode::Flat;
        } else if (tangents != "smooth") {
            r.Error(Reader::Field(path, "tangents"), "expected smooth, linear or flat; smooth is used");
        }
    }
    const json* keys = r.List(node, "keys", path);
    if (!keys || keys->empty()) {
        // A null list means either absent or of the wrong kind. List() has logged the second case,
        // so only absence is reported here.
        if (!keys && !node.contains("keys")) r.Error(Reader::Field(path, "keys"), "missing");
        if (keys) r.Error(Reader::Field(path, "keys"), "must not be empty");
        return;
    }
    std::vector<Keyframe> frames;
    // Runs parallel to frames: a dropped key is pushed to neither, so the same index refers to the
    // same key in both.
    std::vector<bool> explicitTangents;
    for (size_t i = 0; i < keys->size(); ++i) {
        Keyframe key;
        bool hasTangents = false;
        if (!ReadKey(r, (*keys)[i], Reader::Index(Reader::Field(path, "keys"), i), key, hasTangents))
            continue;
        frames.push_back(key);
        explicitTangents.push_back(hasTangents);
    }
    if (frames.empty()) return;
    // Tangents from the neighbours, in time order.
    std::vector<size_t> order(frames.size());
    // Indexes are sorted instead of the keys themselves, so that explicitTangents can still be
    // looked up by a key's position in frames.
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Stable, so keys that share a time stay in the order the document lists them.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return frames[a].time < frames[b].time; });
    // Value change per second between two keys. Keys at the same time give 0 instead of a division
    // by zero; (0, 0) to (0.25, 0.05) gives 0.2.
    auto slope = [](const Keyframe& a, const Keyframe& b) {
        return b.time > a.time ? (b.value - a.value) / (b.time - a.time) : 0.0f;
    };
    std::vector<Keyframe> sorted;
    for (size_t n = 0; n < order.size(); ++n) {
        // A copy: the neighbours below are read from frames, which stays unchanged while the
        // sorted list is built.
        Keyframe key = frames[order[n]];
        // Flat keys, and a single key with no neighbour, keep the tangents they were created with.
        // The size test also guarantees at least one of prev and next, which the linear branch
        // relies on when it dereferences the other.
        if (!explicitTangents[order[n]] && mode != TangentMode::Flat && order.size() > 1) {
            const Keyframe* prev = n > 0 ? &frames[order[n - 1]] : nullptr;
            const Keyframe* next = n + 1 < order.size() ? &frames[order[n + 1]] : nullptr;
            if (mode == TangentMode::Linear) {
                // Each side follows its own segment, and an end key uses its only segment for both
                // sides. With keys (0, 0), (0.25, 0.05), (0.5, 0) the middle key gets 0.2 in and
                // -0.2 out, and the first key gets 0.2 twice.
                key.inTangent = prev ? slope(*prev, key) : slope(key, *next);
                key.outTangent = next ? slope(key, *next) : slope(*prev, key);
            } else if (prev && next) {
                // One slope from the previous key to the next, shared by both sides so the curve
                // has no corner here. For (0, 0), (1, 1), (2, 4) the middle key gets (4 - 0) / (2
                // - 0) = 2. End keys do not reach this and stay as created.
                key.inTangent = key.outTangent = slope(*prev, *next);
            }
        }
        sorted.push_back(key);
    }
    curve.curve = Curve(std::move(sorted));
    clip.AddCurve(std::move(curve));
}

// An event needs a time and a function name, and without either it is dropped. The three
// parameters are optional, and a malformed one is logged but does not cost the event.
void ReadEvent(const Reader& r, const json& node, const std::string& path, AnimationClip& clip) {
    if (!r.IsObject(node, path)) return;
    AnimationEvent event;
    // Error() returns void, so returning it logs and leaves in one statement; the same form is
    // used further down.
    if (!node.contains("time")) return r.Error(Reader::Field(path, "time"), "missing");
    if (!r.Number(node, "time", path, event.time)) return;
    if (!r.RequiredString(node, "function", path, event.function)) return;
    r.Integer(node, "intParameter", path, event.intParameter);
    r.Number(node, "floatParameter", path, event.floatParameter);
    r.String(node, "stringParameter", path, event.stringParameter);
    // An event outside the clip is reported but not dropped; it still goes to AddEvent below.
    if (event.time < 0.0f || event.time > clip.Length()) {
        r.Error(Reader::Field(path, "time"),
                "outside the clip (0 to " + std::to_string(clip.Length()) + " s); moved to its nearest end");
    }
    clip.AddEvent(std::move(event));
}

// Returns null when the node is not an object or its name or length is unusable. A faulty event or
// curve only loses itself, so the clip is returned without it.
std::shared_ptr<AnimationClip> ReadClip(const Reader& r, const json& node, const std::string& path) {
    if (!r.IsObject(node, path)) return nullptr;
    std::string name;
    if (!r.RequiredString(node, "name", path, name)) return nullptr;
    float length = 0.0f;
    bool loop = false;
    // The result is ignored on purpose: absent or malformed, loop stays false.
    r.Boolean(node, "loop", path, loop);
    if (!node.contains("length")) {
        r.Error(Reader::Field(path, "length"), "missing");
        return nullptr;
    }
    if (!r.Number(node, "length", path, length)) return nullptr;
    // Zero is refused as well as negative lengths, so a clip that gets past here has a positive
    // length for ReadEvent to check times against.
    if (length <= 0.0f) {
        r.Error(Reader::Field(path, "length"), "must be above 0 seconds");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    if (const json* events = r.List(node, "events", path)) {
        for (size_t i = 0; i < events->size(); ++i)
            ReadEvent(r, (*events)[i], Reader::Index(Reader::Field(path, "events"), i), *clip);
    }
    if (const json* curves = r.List(node, "curves", path)) {
        for (size_t i = 0; i < curves->size(); ++i)
            ReadCurve(r, (*curves)[i], Reader::Index(Reader::Field(path, "curves"), i), *clip);
    }
    return clip;
}

/// The document's inline clips, by name.
std::vector<std::shared_ptr<const AnimationClip>> ReadInlineClips(const Reader& r, const json& document) {
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    const json* list = r.List(document, "clips", "");
    if (!list) return clips;
    for (size_t i = 0; i < list->size(); ++i) {
        // The index is the position in the document, so messages still point at the right element
        // after earlier clips were skipped.
        const std::string path = Reader::Index("clips", i);
        auto clip = ReadClip(r, (*list)[i], path);
        if (!clip) continue;
        // Names are the lookup key in FindClip, so they must be unique: the first clip with a name
        // wins and later ones are dropped.
        const bool taken =
            std::any_of(clips.begin(), clips.end(), [&](const auto& c) { return c->Name() == clip->Name(); });
        if (taken) {
            r.Error(Reader::Field(path, "name"), "a second clip named '" + clip->Name() + "' is ignored");
            continue;
        }
        clips.push_back(std::move(clip));
    }
    return clips;
}

/// An inline clip by name, else a clip asset by id; logs when neither exists.
std::shared_ptr<const AnimationClip> FindClip(
    const Reader& r, const std::vector<std::shared_ptr<const AnimationClip>>& inline_,
    const AnimatorAssetResolver& resolver, const std::string& name, const std::string& field) {
    // Inline clips are searched first, so a document's own clip hides a clip asset whose id is the
    // same text.
    for (const auto& clip : inline_) {
        if (clip->Name() == name) return clip;
    }
    // An empty std::function throws when called, and the resolver's members may be empty, so this
    // is tested before the call.
    if (resolver.clip) {
        if (auto clip = resolver.clip(name)) return clip;
    }
    r.Error(field, "no clip named '" + name + "' in this file and no clip asset with that id");
    return nullptr;
}

// ---- Parameters and conditions -------------------------------------------------------------------

std::optional<AnimatorParameterType> ParameterType(std::string_view name) {
    // Names must match exactly, including case: "float" yields no type and the caller reports it.
    if (name == "Float") return AnimatorParameterType::Float;
    if (name == "Int") return AnimatorParameterType::Int;
    if (name == "Bool") return AnimatorParameterType::Bool;
    if (name == "Trigger") return AnimatorParameterType::Trigger;
    return std::nullopt;
}

// Adds one parameter to the controller. States and conditions find parameters by name afterwards,
// so one that is dropped here leads to further errors wherever it is used.
void ReadParameter(const Reader& r, const json& node, const std::string& path,
                   AnimatorController& controller) {
    if (!r.IsObject(node, path)) return;
    AnimatorParameter parameter;
    if (!r.RequiredString(node, "name", path, parameter.name)) return;
    std::string type;
    if (!r.RequiredString(node, "type", path, type)) return;
    const auto parsed = ParameterType(type);
    if (!parsed)
        return r.Error(Reader::Field(path, "type"),
                       "unknown type '" + type + "' (Float, Int, Bool, Trigger)");
    parameter.type = *parsed;
    // The one "default" member is read in the kind the type calls for. An Int with default 1.5
    // logs an error and keeps the initial default; the parameter itself is still added.
    switch (parameter.type) {
        case AnimatorParameterType::Float:
            r.Number(node, "default", path, parameter.defaultFloat);
            break;
        case AnimatorParameterType::Int:
            r.Integer(node, "default", path, parameter.defaultInt);
            break;
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
            r.Boolean(node, "default", path, parameter.defaultBool);
            break;
    }
    // A negative result means the controller refused the parameter.
    if (controller.AddParameter(std::move(parameter)) < 0)
        r.Error(Reader::Field(path, "name"), "ignored (see above)");
}

// Only a missing or bad name loses the state. A clip or speed parameter that cannot be found is
// logged and the state is added anyway, so transitions that name it still resolve.
void ReadState(const Reader& r, const json& node, const std::string& path, AnimatorController& controller,
               const std::vector<std::shared_ptr<const AnimationClip>>& clips,
               const AnimatorAssetResolver& resolver) {
    if (!r.IsObject(node, path)) return;
    AnimatorState state;
    if (!r.RequiredString(node, "name", path, state.name)) return;
    std::string clip;
    // An empty string counts as no clip, without an error.
    if (r.String(node, "clip", path, clip) && !clip.empty()) {
        state.clip = FindClip(r, clips, resolver, clip, Reader::Field(path, "clip"));
    }
    r.Number(node, "speed", path, state.speed);
    std::string speedParameter;
    if (r.String(node, "speedParameter", path, speedParameter) && !speedParameter.empty()) {
        // Stored as an index, so the parameters must have been read before the states. A negative
        // index is what remains when the name is unknown.
        state.speedParameter = controller.FindParameter(speedParameter);
        if (state.speedParameter < 0) {
            r.Error(Reader::Field(path, "speedParameter"), "no parameter named '" + speedParameter + "'");
        }
    }
    bool loop = false;
    // Written only when the document has a valid "loop". Otherwise state.loop keeps its initial
    // value, which is how "not stated" stays distinct from false.
    if (r.Boolean(node, "loop", path, loop)) state.loop = loop ? StateLoop::Loop : StateLoop::Once;
    controller.AddState(std::move(state));
}

std::optional<AnimatorConditionMode> ConditionMode(std::string_view name) {
    if (name == "If") return AnimatorConditionMode::If;
    if (name == "IfNot") return AnimatorConditionMode::IfNot;
    if (name == "Greater") return AnimatorConditionMode::Greater;
    if (name == "Less") return AnimatorConditionMode::Less;
    if (name == "Equals") return AnimatorConditionMode::Equals;
    if (name == "NotEquals") return AnimatorConditionMode::NotEquals;
    return std::nullopt;
}

// Says whether a mode makes sense for a parameter type. ReadCondition uses it to refuse pairs such
// as Greater on a Bool or Equals on a Float.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    switch (type) {
        case AnimatorParameterType::Trigger:
            // IfNot is refused for a trigger, although a Bool takes it.
            return mode == M::If;
        case AnimatorParameterType::Bool:
            return mode == M::If || mode == M::IfNot;
        case AnimatorParameterType::Float:
            return mode == M::Greater || mode == M::Less;
        case AnimatorParameterType::Int:
            // An Int takes each of the four comparisons; only the two truth tests are excluded.
            return mode != M::If && mode != M::IfNot;
    }
    return false;
}

// Fills out and returns true only for a condition that is usable as a whole. On false the cause
// has been logged, out may be half filled, and ReadTransition gives up the transition.
bool ReadCondition(const Reader& r, const json& node, const std::string& path,
                   const AnimatorController& controller, AnimatorCondition& out) {
    if (!r.IsObject(node, path)) return false;
    std::string parameter;
    if (!r.RequiredString(node, "parameter", path, parameter)) return false;
    out.parameter = controller.FindParameter(parameter);
    if (out.parameter < 0) {
        r.Error(Reader::Field(path, "parameter"), "no parameter named '" + parameter + "'");
        return false;
    }
    // The index was checked just above, so it can be used on the list directly. The type decides
    // whether mode and threshold are required.
    const AnimatorParameterType type = controller.Parameters()[out.parameter].type;
    std::string mode;
    if (r.String(node, "mode", path, mode)) {
        const auto parsed = ConditionMode(mode);
        if (!parsed) {
            r.Error(Reader::Field(path, "mode"),
                    "unknown mode '" + mode + "' (If, IfNot, Greater, Less, Equals, NotEquals)");
            return false;
        }
        out.mode = *parsed;
    } else if (type != AnimatorParameterType::Bool && type != AnimatorParameterType::Trigger) {
        // A Bool or Trigger may leave out the mode and then keeps the one AnimatorCondition starts
        // with. A number has no sensible default comparison, so it must name one.
        r.Error(Reader::Field(path, "mode"), "missing (needed for a number parameter)");
        return false;
    }
    if (!ModeFits(out.mode, type)) {
        r.Error(Reader::Field(path, "mode"),
                "'" + mode + "' does not apply to parameter '" + parameter + "'");
        return false;
    }
    // Bool and Trigger conditions compare with nothing, so a threshold given for them is not read.
    if (type == AnimatorParameterType::Float || type == AnimatorParameterType::Int) {
        if (!node.contains("threshold")) {
            r.Error(Reader::Field(path, "threshold"), "missing");
            return false;
        }
        if (!r.Number(node, "threshold", path, out.threshold)) return false;
    }
    return true;
}

// ---- Transitions, states and controllers ---------------------------------------------------------

void ReadTransition(const Reader& r, const json& node, const std::string& path,
                    AnimatorController& controller) {
    if (!r.IsObject(node, path)) return;
    AnimatorTransition t;
    std::string from, to;
    if (!r.RequiredString(node, "from", path, from) || !r.RequiredString(node, "to", path, to)) return;
    // AnyState is not looked up: t.from keeps its initial value. As a result a real state with
    // that name cannot be a source here, while "to" below treats it as an ordinary name.
    if (from != "AnyState") {
        t.from = controller.FindState(from);
        if (t.from < 0) return r.Error(Reader::Field(path, "from"), "no state named '" + from + "'");
    }
    t.to = controller.FindState(to);
    if (t.to < 0) return r.Error(Reader::Field(path, "to"), "no state named '" + to + "'");
    if (const json* conditions = r.List(node, "conditions", path)) {
        for (size_t i = 0; i < conditions->size(); ++i) {
            AnimatorCondition c;
            if (!ReadCondition(r, (*conditions)[i], Reader::Index(Reader::Field(path, "conditions"), i),
                               controller, c)) {
                // One bad condition drops the whole transition. Keeping the rest would loosen it:
                // with "AttackingState Equals 2" plus a broken second condition, it would fire on
                // the first alone.
                return r.Error(path, "transition ignored");
            }
            t.conditions.push_back(c);
        }
    }
    // These are all optional; an absent or malformed one keeps the default from
    // AnimatorTransition.
    r.Boolean(node, "hasExitTime", path, t.hasExitTime);
    r.Number(node, "exitTime", path, t.exitTime);
    r.Number(node, "duration", path, t.duration);
    r.Boolean(node, "fixedDuration", path, t.fixedDuration);
    r.Number(node, "offset", path, t.offset);
    r.Boolean(node, "canTransitionToSelf", path, t.canTransitionToSelf);
    if (t.duration < 0.0f) {
        r.Error(Reader::Field(path, "duration"), "must not be negative; 0 is used");
        t.duration = 0.0f;
    }
    if (t.exitTime < 0.0f) {
        r.Error(Reader::Field(path, "exitTime"), "must not be negative; 0 is used");
        t.exitTime = 0.0f;
    }
    // Has to come after hasExitTime is read. An empty "conditions" list counts the same as none.
    if (t.conditions.empty() && !t.hasExitTime) {
        return r.Error(path,
                       "has neither conditions nor an exit time, so it would be taken every frame; ignored");
    }
    controller.AddTransition(std::move(t));
}

// Builds an override controller on a base found through the resolver. Without a base there is
// nothing to override, so the result is null; faults further on only lose single overrides.
std::shared_ptr<RuntimeAnimatorController> ReadOverride(const Reader& r, const json& document,
                                                        const std::string& source,
                                                        const AnimatorAssetResolver& resolver) {
    std::string baseId;
    if (!r.RequiredString(document, "base", "", baseId)) return nullptr;
    // The resolver's function may be empty, which is treated the same as an id that is not found.
    std::shared_ptr<const RuntimeAnimatorController> base =
        resolver.controller ? resolver.controller(baseId) : nullptr;
    if (!base) {
        r.Error("base", "no animator controller '" + baseId + "'");
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorOverrideController>(base, source);
    const auto clips = ReadInlineClips(r, document);
    const auto it = document.find("overrides");
    // An override controller without overrides is valid, so this is not logged.
    if (it == document.end()) return controller;
    if (!it->is_object()) {
        r.Error("overrides", "expected an object of original clip name to replacement clip");
        return controller;
    }
    for (const auto& [original, replacement] : it->items()) {
        const std::string field = "overrides." + original;
        if (!replacement.is_string()) {
            r.Error(field, "expected the name or id of a clip");
            continue;
        }
        // A replacement that is not found is logged by FindClip and skipped, so no override is
        // recorded for that original name.
        if (auto clip = FindClip(r, clips, resolver, replacement.get<std::string>(), field)) {
            controller->SetClip(original, std::move(clip));
        }
    }
    return controller;
}

// The reading order matters because names are turned into indexes or pointers on the spot: states
// need the clips and parameters, and the default state and transitions need the states. Faults are
// logged and skipped, so a controller is returned in every case.
std::shared_ptr<RuntimeAnimatorController> ReadController(const Reader& r, const json& document,
                                                          const std::string& source,
                                                          const AnimatorAssetResolver& resolver) {
    auto controller = std::make_shared<AnimatorController>(source);
    const auto clips = ReadInlineClips(r, document);
    // The controller gets the inline clips themselves; the local list is also needed below, where
    // states look clips up by name.
    for (const auto& clip : clips)
        controller->AddClip(clip);
    if (const json* parameters = r.List(document, "parameters", "")) {
        for (size_t i = 0; i < parameters->size(); ++i)
            ReadParameter(r, (*parameters)[i], Reader::Index("parameters", i), *controller);
    }
    if (const json* states = r.List(document, "states", "")) {
        for (size_t i = 0; i < states->size(); ++i)
            ReadState(r, (*states)[i], Reader::Index("states", i), *controller, clips, resolver);
    }
    if (controller->States().empty()) r.Error("states", "the controller has no states; it plays nothing");
    std::string defaultState;
    if (r.String(document, "defaultState", "", defaultState)) {
        const int index = controller->FindState(defaultState);
        if (index < 0) {
            // SetDefaultState is not called for an unknown name, so the controller keeps the
            // default it already has.
            r.Error("defaultState", "no state named '" + defaultState + "'; the first state is the default");
        } else {
            controller->SetDefaultState(index);
        }
    }
    if (const json* transitions = r.List(document, "transitions", "")) {
        for (size_t i = 0; i < transitions->size(); ++i)
            ReadTransition(r, (*transitions)[i], Reader::Index("transitions", i), *controller);
    }
    return controller;
}

// ---- Parsing and the entry points ----------------------------------------------------------------

/// Parses text, logging a syntax error with the source; a discarded value on failure.
json Parse(std::string_view text, const std::string& source) {
    // Turns the exception into a discarded value. The entry points recognise that value and return
    // null without logging a second error.
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        Log::Error(source + ": not valid JSON: " + e.what());
        return json(json::value_t::discarded);
    }
}

}  // namespace

std::shared_ptr<RuntimeAnimatorController> AnimatorLoader::LoadController(
    const json& document, const std::string& source, const AnimatorAssetResolver& resolver) {
    const Reader r(source);
    if (!document.is_object()) {
        // A discarded document comes from a failed Parse, which has already logged why.
        if (!document.is_discarded()) r.Error("(document)", "expected a JSON object");
        return nullptr;
    }
    // The presence of "base" alone decides, whatever its kind: {"base": 5} goes to ReadOverride,
    // which reports the wrong kind and returns null, and is never read as a plain controller.
    return document.contains("base") ? ReadOverride(r, document, source, resolver)
                                     : ReadController(r, document, source, resolver);
}

std::shared_ptr<RuntimeAnimatorController> AnimatorLoader::LoadController(
    std::string_view text, const std::string& source, const AnimatorAssetResolver& resolver) {
    return LoadController(Parse(text, source), source, resolver);
}

std::shared_ptr<AnimationClip> AnimatorLoader::LoadClip(const json& document, const std::string& source) {
    const Reader r(source);
    // Checked before ReadClip, whose object test would otherwise log a second error after the
    // syntax error.
    if (document.is_discarded()) return nullptr;
    // The empty path makes the clip the root, so messages say "length" here but "clips[0].length"
    // for an inline clip.
    return ReadClip(r, document, "");
}

std::shared_ptr<AnimationClip> AnimatorLoader::LoadClip(std::string_view text, const std::string& source) {
    return LoadClip(Parse(text, source), source);
}

}  // namespace eng
