/*
 * Reads JSON snippets into a struct with one member per supported kind and checks the values and
 * the error lines. Accepted formats and rejected ones are two parameterized tables, each run by a
 * single test body. A rejected value is reported with its member path and leaves the rest of the
 * struct readable. A last test sends a filled struct through Inspector and back, so that writer
 * and reader agree on the format.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestTypes.h"
#include "engine/assets/Inspector.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Log.h"

namespace assets_test {
namespace {

using nlohmann::json;

// Values of this enum are read as integers only: 1 gives B, while the string "B" is refused.
// Fraction, by contrast, also accepts its names.
enum class Plain { A, B };

struct Inner {
    int a = 1;
    std::vector<float> values;
    // Binds each JSON key to a member by reference, so the reader writes straight into the object
    // and a key that is absent leaves its member alone.
    void Reflect(Fields& f) {
        f("a", a);
        f("values", values);
    }
};

/// One field of every kind the reader knows.
struct Sink {
    // Starts as false so that a wrongly accepted 1 would show up as true. The other defaults serve
    // the same end: most are values that a zeroed or skipped member could be told apart from.
    bool b = false;
    int i = 3;
    uint8_t u8 = 7;
    Fraction fraction = Fraction::Light;
    Plain plain = Plain::A;
    float f = 1.5f;
    double d = 2.5;
    std::string s = "x";
    Vector2 v2{1, 1};
    Vector3 v3{1, 2, 3};
    Vector2Int vi{4, 5};
    Quaternion q;
    Color c = Color::White();
    Curve curve;
    Gradient gradient;
    Inner inner;
    std::vector<int> list{1, 2};
    std::vector<Inner> inners;
    AssetRef<TextAsset> text;

    // The strings are the exact, case-sensitive keys: "B" does not set b. A new member needs a
    // line here as well as a case in the tables below.
    void Reflect(Fields& fields) {
        fields("b", b);
        fields("i", i);
        fields("u8", u8);
        fields("fraction", fraction);
        fields("plain", plain);
        fields("f", f);
        fields("d", d);
        fields("s", s);
        fields("v2", v2);
        fields("v3", v3);
        fields("vi", vi);
        fields("q", q);
        fields("c", c);
        fields("curve", curve);
        fields("gradient", gradient);
        fields("inner", inner);
        fields("list", list);
        fields("inners", inners);
        fields("text", text);
    }
};

class JsonReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        db.SetLayerResolver(FixtureLayer);
    }

    // Applies the text on top of a default Sink, so members not mentioned keep their defaults. The
    // empty path makes messages start at the member name. The text must be well-formed JSON,
    // because json::parse throws otherwise.
    Sink Read(const char* text) {
        Sink sink;
        JsonReader::Apply(json::parse(text), sink, context, "");
        return sink;
    }

    // Declared before context, which holds a pointer to it, so it is destroyed after it.
    AssetDatabase db{FixturesDir()};
    // The file name is used only as the prefix of error lines; the JSON itself comes from memory.
    ReadContext context{"mem.json", &db};
};

// Test names show the JSON read.
template <class Case>
void PrintCase(const Case& c, std::ostream* os) {
    *os << c.json;
}

struct FormatCase {
    const char* json;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    bool (*check)(const Sink&);
    // GoogleTest finds this friend by argument-dependent lookup and uses it to print the
    // parameter.
    friend void PrintTo(const FormatCase& c, std::ostream* os) { PrintCase(c, os); }
};

class ReaderFormatTest : public JsonReaderTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ReaderFormatTest, ReadsTheAuthoredFormat) {
    LogCapture log;
    const Sink sink = Read(GetParam().json);
    EXPECT_TRUE(GetParam().check(sink)) << GetParam().json;
    // No errors are allowed here, which means that unknown keys, as in the last case, must be
    // ignored without a message.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Some cases mark the edge of what is accepted. 6.0 is a valid integer because it has no fraction,
// whereas 2.5 is refused in the table further down. A quaternion may be three Euler angles or four
// components, and [0, 0, 0, 2] comes out as the identity, so its length is normalized. In
// "#FF000080" the last pair is alpha: hex 80 is 128, giving 128/255.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderFormatTest,
    ::testing::Values(
        FormatCase{R"({"b": true, "i": -4, "u8": 255, "f": 2, "d": 0.25, "s": "hi"})",
                   [](const Sink& s) {
                       return s.b && s.i == -4 && s.u8 == 255 && s.f == 2 && s.d == 0.25 && s.s == "hi";
                   }},
        FormatCase{R"({"i": 6.0})", [](const Sink& s) { return s.i == 6; }},
        FormatCase{R"({"fraction": "Dark", "plain": 1})",
                   [](const Sink& s) { return s.fraction == Fraction::Dark && s.plain == Plain::B; }},
        FormatCase{R"({"fraction": 0})", [](const Sink& s) { return s.fraction == Fraction::Neutral; }},
        FormatCase{R"({"v2": [0.5, -1], "v3": [4, 5, 6], "vi": [-2, 9]})",
                   [](const Sink& s) {
                       return s.v2 == Vector2(0.5f, -1) && s.v3 == Vector3(4, 5, 6) &&
                              s.vi == Vector2Int(-2, 9);
                   }},
        FormatCase{R"({"q": [0, 90, 0]})", [](const Sink& s) { return s.q == Quaternion::Euler(0, 90, 0); }},
        FormatCase{R"({"q": [0, 0, 0, 2]})", [](const Sink& s) { return s.q == Quaternion::Identity(); }},
        FormatCase{
            R"({"c": "#FF000080"})",
            [](const Sink& s) { return s.c.r == 1 && s.c.g == 0 && std::abs(s.c.a - 128 / 255.f) < 1e-6f; }},
        FormatCase{R"({"c": [0.5, 0.25, 0]})", [](const Sink& s) { return s.c == Color(0.5f, 0.25f, 0, 1); }},
        FormatCase{R"({"curve": {"keys": [[1, 2, "inf", 0], [0, 0]]}})",
                   [](const Sink& s) {
                       // The keys are authored out of order, time 1 before time 0, and must come
                       // back sorted. The key with value 2 therefore ends up at index 1, along
                       // with its infinite in-tangent.
                       const auto& k = s.curve.Keys();
                       return k.size() == 2 && k[0].time == 0 && k[1].value == 2 &&
                              std::isinf(k[1].inTangent);
                   }},
        FormatCase{R"({"gradient": {"colors": [[0, 1, 0, 0], [1, 0, 0, 1]], "alphas": [[0, 0.5]]}})",
                   [](const Sink& s) {
                       // Halfway between red at 0 and blue at 1, both channels are 0.5. The single
                       // alpha key at 0 holds for the whole range, so alpha is 0.5 here too.
                       const Color mid = s.gradient.Evaluate(0.5f);
                       return std::abs(mid.r - 0.5f) < 1e-6f && std::abs(mid.b - 0.5f) < 1e-6f &&
                              mid.a == 0.5f;
                   }},
        FormatCase{R"({"inner": {"a": 5, "values": [1, 2.5]}, "list": [7], "inners": [{"a": 2}, {}]})",
                   [](const Sink& s) {
                       // The authored list replaces the default {1, 2} instead of extending it,
                       // and the empty object in "inners" gives an element with Inner's own
                       // default, a = 1.
                       return s.inner.a == 5 && s.inner.values == std::vector<float>{1, 2.5f} &&
                              s.list == std::vector<int>{7} && s.inners.size() == 2 && s.inners[0].a == 2 &&
                              s.inners[1].a == 1;
                   }},
        FormatCase{R"({"text": "asset:levels/Chunk_1"})",
                   [](const Sink& s) {
                       return s.text && s.text->Name() == "Chunk_1" && s.text.Id() == "levels/Chunk_1";
                   }},
        FormatCase{R"({"unknown": {"deep": [1, 2]}, "B": 1})",
                   [](const Sink& s) { return !s.b && s.i == 3; }}));

struct WrongKindCase {
    const char* json;
    const char* error;  ///< The whole error line after "mem.json: ".
    // Besides the rejected member, this may check that its neighbours were still read, as the
    // "inner" and "list" cases do.
    bool (*keptDefault)(const Sink&);
    friend void PrintTo(const WrongKindCase& c, std::ostream* os) { PrintCase(c, os); }
};

class ReaderWrongKindTest : public JsonReaderTest, public ::testing::WithParamInterface<WrongKindCase> {};

TEST_P(ReaderWrongKindTest, NamesFileAndMemberAndKeepsTheDefault) {
    LogCapture log;
    const Sink sink = Read(GetParam().json);
    const std::string expected = std::string("mem.json: ") + GetParam().error;
    EXPECT_EQ(log.Count(LogLevel::Error, expected), 1) << expected;
    // Together with the check above, this demands exactly one error per case, so a bad value must
    // not set off follow-up messages.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(GetParam().keptDefault(sink)) << GetParam().json;
}

// Values are refused, not converted: 256 for a uint8_t is an error and does not wrap to 0, and a
// curve with one malformed key stays empty. Paths in the messages go through nested members and
// indices, as in "inners[1].a".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderWrongKindTest,
    ::testing::Values(
        WrongKindCase{R"({"b": 1})", "b: expected bool, got integer", [](const Sink& s) { return !s.b; }},
        WrongKindCase{R"({"i": "3"})", "i: expected integer, got string",
                      [](const Sink& s) { return s.i == 3; }},
        WrongKindCase{R"({"i": 2.5})", "i: expected integer, got number",
                      [](const Sink& s) { return s.i == 3; }},
        WrongKindCase{R"({"u8": 256})", "u8: 256 is out of range [0, 255]",
                      [](const Sink& s) { return s.u8 == 7; }},
        WrongKindCase{
            R"({"fraction": "Purple"})",
            "fraction: unknown Fraction 'Purple' (expected one of Neutral, Light, Dark, or an integer)",
            [](const Sink& s) { return s.fraction == Fraction::Light; }},
        WrongKindCase{R"({"plain": "B"})", "plain: expected integer, got string",
                      [](const Sink& s) { return s.plain == Plain::A; }},
        WrongKindCase{R"({"s": null})", "s: expected string, got null",
                      [](const Sink& s) { return s.s == "x"; }},
        WrongKindCase{R"({"v3": [1, 2]})", "v3: expected vector3 [x, y, z], got array",
                      [](const Sink& s) { return s.v3 == Vector3(1, 2, 3); }},
        WrongKindCase{R"({"vi": [1, 2.5]})", "vi: expected vector2int [x, y] of integers, got array",
                      [](const Sink& s) { return s.vi == Vector2Int(4, 5); }},
        WrongKindCase{R"({"c": "#GG0000"})", "c: expected color \"#RRGGBB\" or \"#RRGGBBAA\", got '#GG0000'",
                      [](const Sink& s) { return s.c == Color::White(); }},
        WrongKindCase{R"({"curve": {"keys": [[0]]}})",
                      "curve: keys[0]: expected [time, value] or [time, value, in, out], got array",
                      [](const Sink& s) { return s.curve.Length() == 0; }},
        WrongKindCase{
            R"({"inner": {"a": "z", "values": [3]}})", "inner.a: expected integer, got string",
            [](const Sink& s) { return s.inner.a == 1 && s.inner.values == std::vector<float>{3}; }},
        WrongKindCase{R"({"list": [4, "x", 6]})", "list[1]: expected integer, got string",
                      [](const Sink& s) {
                          // The bad element keeps its place and becomes 0, while 4 and 6 around it
                          // are read. It does not fall back to the 2 that the default list holds
                          // at index 1.
                          return s.list == std::vector<int>{4, 0, 6};
                      }},
        WrongKindCase{R"({"inners": [{}, {"a": []}]})", "inners[1].a: expected integer, got array",
                      [](const Sink& s) { return s.inners.size() == 2 && s.inners[1].a == 1; }},
        WrongKindCase{R"({"text": "asset:templates/Soldier"})",
                      "text: 'asset:templates/Soldier': 'templates/Soldier' is a template, not a text asset",
                      [](const Sink& s) { return !s.text && s.text.Id().empty(); }},
        WrongKindCase{R"({"text": "asset:levels/Chunk_9"})", "text: 'asset:levels/Chunk_9': no such asset",
                      [](const Sink& s) { return !s.text; }},
        WrongKindCase{R"({"text": "levels/Chunk_1"})",
                      "text: expected an asset reference \"asset:ID\" or null, got string",
                      [](const Sink& s) { return !s.text; }}));

// Each member is given a value other than its default, so one that is lost on the way out or back
// cannot pass unnoticed.
TEST_F(JsonReaderTest, InspectorOutputReadsBackToTheSameValues) {
    const Sink original = Read(R"({
        "b": true, "i": 42, "u8": 9, "fraction": "Dark", "plain": 1, "f": 0.1, "d": 1e-3, "s": "text",
        "v2": [1, 2], "v3": [0.5, -0.25, 8], "vi": [3, -3], "q": [0, 90, 0], "c": "#33669980",
        "curve": {"keys": [[0, 0, 0, 1], [1, 1, "inf", 0]]},
        "gradient": {"colors": [[0, 1, 0, 0], [1, 0, 0, 1]], "alphas": [[0, 1], [1, 0]]},
        "inner": {"a": 2, "values": [0.3]}, "list": [5, 6], "inners": [{"a": 7}],
        "text": "asset:levels/Chunk_1"})");
    // The original is const, while ValueToJson is handed a pointer to a mutable object here.
    Sink copy = original;
    // The field type is passed separately from the pointer, so the two must describe the same
    // struct.
    const json dumped = Inspector::ValueToJson(&copy, FieldTypeOf<Sink>(), nullptr);
    EXPECT_EQ(dumped["fraction"], "Dark");
    // Widening the float 0.1f to double gives about 0.10000000149, which is not equal to 0.1. The
    // writer has to produce the short decimal for this to hold.
    EXPECT_EQ(dumped["f"], 0.1);
    EXPECT_EQ(dumped["text"], "asset:levels/Chunk_1");
    // Index 2 of a key is its in-tangent. JSON has no number for infinity, so it is written as the
    // string the reader accepts.
    EXPECT_EQ(dumped["curve"]["keys"][1][2], "inf");

    LogCapture log;
    Sink reread;
    JsonReader::Apply(dumped, reread, context, "");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Comparing the two dumps covers all members at once. The direct comparisons below catch a
    // loss that the writer itself would hide by dumping both sides alike.
    EXPECT_EQ(Inspector::ValueToJson(&reread, FieldTypeOf<Sink>(), nullptr), dumped);
    EXPECT_EQ(reread.q, original.q);
    EXPECT_EQ(reread.c, original.c);
    EXPECT_EQ(reread.curve, original.curve);
    // Both references must lead to the same loaded asset, not just to equal text.
    EXPECT_EQ(reread.text.Get(), original.text.Get());
}

}  // namespace
}  // namespace assets_test
