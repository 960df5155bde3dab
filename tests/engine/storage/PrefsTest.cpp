/*
 * Checks the settings store against real database files in scratch folders. Most tests write
 * through one Prefs object, let it go out of scope to close the database, and read through a
 * second one, so that values must come from disk. Others put damaged, foreign or unusable files at
 * the path before opening and check what is kept and what is logged. LogCapture objects are
 * created at chosen points, so the position of each one decides which messages a test counts.
 */
#include "engine/storage/Prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "tests/engine/storage/StorageTestHelpers.h"

namespace eng {
namespace {

using test::RawQuery;
using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

TEST(Prefs, ValuesOfEveryKindSurviveReopening) {
    ScratchDir dir;
    const auto path = dir / "prefs.db";
    // The explicit length keeps the bytes after the NUL; built from the literal alone, the string
    // would end at "a".
    const std::string withNul("a\0b", 3);
    // Pasted into a statement, this text would close the literal and drop the table.
    const std::string hostile = "x'); DROP TABLE prefs; --";
    {
        // The scope closes the database, so the reads further down cannot be answered from this
        // object's memory.
        Prefs prefs(path);
        ASSERT_TRUE(prefs.Persistent());
        EXPECT_TRUE(prefs.SetInt("SoftCount", 1250));
        EXPECT_TRUE(prefs.SetInt("Min", INT_MIN));
        EXPECT_TRUE(prefs.SetInt("Max", INT_MAX));
        EXPECT_TRUE(prefs.SetFloat("Volume", 0.35f));
        // Infinity is a legal value here; only NaN is refused, as a later test shows.
        EXPECT_TRUE(prefs.SetFloat("Far", std::numeric_limits<float>::infinity()));
        EXPECT_TRUE(prefs.SetString("CurrentWeapon", "Rifle \xC3\xBC"));
        // A default string_view has a null data pointer, which SQLite would bind as NULL. It has
        // to be stored as empty text instead.
        EXPECT_TRUE(prefs.SetString("Empty", std::string_view{}));
        EXPECT_TRUE(prefs.SetString("Nul", withNul));
        EXPECT_TRUE(prefs.SetInt(hostile, 3));                 // keys are bound, never spliced
        EXPECT_TRUE(prefs.SetString("WeaponUnlocked_", "x"));  // replaced below by another kind
        EXPECT_TRUE(prefs.SetInt("WeaponUnlocked_", 1));
        EXPECT_TRUE(prefs.SetInt("", 9));
    }
    // Created after the writes, so it covers reopening and reading, both of which must be silent.
    LogCapture log;
    const Prefs prefs(path);
    EXPECT_EQ(prefs.GetInt("SoftCount"), 1250);
    EXPECT_EQ(prefs.GetInt("Min"), INT_MIN);
    EXPECT_EQ(prefs.GetInt("Max"), INT_MAX);
    EXPECT_EQ(prefs.GetFloat("Volume"), 0.35f);
    EXPECT_EQ(prefs.GetFloat("Far"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs.GetString("CurrentWeapon"), "Rifle \xC3\xBC");
    EXPECT_TRUE(prefs.HasKey("Empty"));
    // The non-empty fallback tells a stored empty string from a missing key.
    EXPECT_EQ(prefs.GetString("Empty", "default"), "");
    EXPECT_EQ(prefs.GetString("Nul"), withNul);
    EXPECT_EQ(prefs.GetInt(hostile), 3);
    EXPECT_EQ(prefs.GetInt("WeaponUnlocked_"), 1);
    EXPECT_EQ(prefs.GetInt(""), 9);
    EXPECT_TRUE(log.Entries().empty());
    // WAL mode is recorded in the database file, so this separate connection sees what Prefs
    // chose.
    EXPECT_EQ(RawQuery(path, "PRAGMA journal_mode"), "wal");
}

TEST(Prefs, MissingKeysGiveTheDefaultQuietly) {
    ScratchDir dir;
    LogCapture log;
    const Prefs prefs(dir / "prefs.db");
    EXPECT_FALSE(prefs.HasKey("GameCameraFov"));
    EXPECT_EQ(prefs.GetInt("GameCameraFov", 50), 50);
    EXPECT_EQ(prefs.GetFloat("Volume", 0.5f), 0.5f);
    EXPECT_EQ(prefs.GetString("CurrentVersion", "1.0.0"), "1.0.0");
    EXPECT_TRUE(log.Entries().empty());
}

TEST(Prefs, DeletesAreDurable) {
    ScratchDir dir;
    const auto path = dir / "prefs.db";
    {
        Prefs prefs(path);
        ASSERT_TRUE(prefs.SetInt("a", 1));
        ASSERT_TRUE(prefs.SetInt("b", 2));
        ASSERT_TRUE(prefs.SetInt("c", 3));
        EXPECT_TRUE(prefs.DeleteKey("a"));
        // Deleting a key that does not exist counts as success.
        EXPECT_TRUE(prefs.DeleteKey("never-set"));
    }
    {
        // Each of the two kinds of delete is checked by a later connection: DeleteKey here,
        // DeleteAll in the one after.
        Prefs prefs(path);
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(prefs.GetInt("b"), 2);
        EXPECT_TRUE(prefs.DeleteAll());
    }
    const Prefs prefs(path);
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_FALSE(prefs.HasKey("c"));
}

// Plain function pointers suffice because the lambdas in the table capture nothing. Each store
// function must write under "Key", the name the test looks for in the warning.
struct WrongKindCase {
    const char* name;
    void (*store)(Prefs&);
    void (*expectDefault)(const Prefs&);  ///< reads as another kind and checks the default came back
    const char* stored;                   ///< kind named in the warning
    const char* asked;
};

void PrintTo(const WrongKindCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsWrongKind : public ::testing::TestWithParam<WrongKindCase> {};

TEST_P(PrefsWrongKind, GivesTheDefaultAndWarnsNamingTheKey) {
    ScratchDir dir;
    Prefs prefs(dir / "prefs.db");
    GetParam().store(prefs);
    // Starts after the store, so the single entry expected below can only come from the read.
    LogCapture log;
    GetParam().expectDefault(prefs);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
    const std::string& text = log.Entries()[0].text;
    EXPECT_NE(text.find("'Key'"), std::string::npos) << text;
    EXPECT_NE(text.find(GetParam().stored), std::string::npos) << text;
    EXPECT_NE(text.find(GetParam().asked), std::string::npos) << text;
    EXPECT_TRUE(prefs.HasKey("Key"));  // the stored value is left alone
}

// Values are not converted between kinds, even where nothing would be lost. Each fallback differs
// from what a conversion would give: "12" read as an int must return 7, not 12, and the int 2 read
// as a float must return 0.25, not 2.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefsWrongKind,
    ::testing::Values(
        WrongKindCase{"StringAsInt", [](Prefs& p) { ASSERT_TRUE(p.SetString("Key", "12")); },
                      [](const Prefs& p) { EXPECT_EQ(p.GetInt("Key", 7), 7); }, "string", "int"},
        WrongKindCase{"IntAsString", [](Prefs& p) { ASSERT_TRUE(p.SetInt("Key", 12)); },
                      [](const Prefs& p) { EXPECT_EQ(p.GetString("Key", "d"), "d"); }, "int", "string"},
        WrongKindCase{"FloatAsInt", [](Prefs& p) { ASSERT_TRUE(p.SetFloat("Key", 2.5f)); },
                      [](const Prefs& p) { EXPECT_EQ(p.GetInt("Key", -1), -1); }, "float", "int"},
        WrongKindCase{"IntAsFloat", [](Prefs& p) { ASSERT_TRUE(p.SetInt("Key", 2)); },
                      [](const Prefs& p) { EXPECT_EQ(p.GetFloat("Key", 0.25f), 0.25f); }, "int", "float"}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows written by another tool (or an older build) that do not hold what their kind says.
TEST(Prefs, ValuesThatDoNotMatchTheirKindGiveTheDefault) {
    // Prefs is opened and closed once first, because the inserts below need the table it creates.
    ScratchDir dir;
    const auto path = dir / "prefs.db";
    { Prefs created(path); }
    // In turn: text under an int kind, a number too large for int, a kind Prefs does not know, and
    // a NULL. The large one is 2^40, whose low 32 bits are all zero, so silent truncation would
    // read 0 instead of the default 4.
    for (const char* sql : {"INSERT INTO prefs VALUES ('TextInt', 'int', 'twelve')",
                            "INSERT INTO prefs VALUES ('Huge', 'int', 1099511627776)",
                            "INSERT INTO prefs VALUES ('Odd', 'blob', 1)",
                            "INSERT INTO prefs VALUES ('NullText', 'string', NULL)"}) {
        ASSERT_EQ(RawQuery(path, sql), "") << sql;
    }
    const Prefs prefs(path);
    // Opening the file has already happened, so the four warnings come from the reads, one for
    // each bad row.
    LogCapture log;
    EXPECT_EQ(prefs.GetInt("TextInt", 4), 4);
    EXPECT_EQ(prefs.GetInt("Huge", 4), 4);
    EXPECT_EQ(prefs.GetInt("Odd", 4), 4);
    EXPECT_EQ(prefs.GetString("NullText", "d"), "d");
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    for (const char* key : {"'TextInt'", "'Huge'", "'Odd'", "'NullText'"})
        EXPECT_TRUE(log.Contains(key)) << key;
}

TEST(Prefs, NotANumberIsRefusedAndTheOldValueKept) {
    ScratchDir dir;
    Prefs prefs(dir / "prefs.db");
    ASSERT_TRUE(prefs.SetFloat("Volume", 0.5f));
    LogCapture log;
    // SQLite turns a bound NaN into NULL, which could not be read back as a float. Refusing it up
    // front leaves the earlier 0.5 in place.
    EXPECT_FALSE(prefs.SetFloat("Volume", std::nanf("")));
    EXPECT_EQ(log.Count(LogLevel::Error, "'Volume'"), 1);
    EXPECT_EQ(prefs.GetFloat("Volume"), 0.5f);
}

// Builds a real settings file large enough that damaging its middle pages hits table data.
void WriteDamagedDatabase(const std::filesystem::path& path) {
    {
        Prefs prefs(path);
        for (int i = 0; i < 2000; ++i)
            ASSERT_TRUE(prefs.SetString("key" + std::to_string(i), std::string(100, 'v')));
    }
    std::string bytes = ReadBytes(path);  // the last close folded the WAL into the file
    // Guards the loop below, which writes up to byte 24575.
    ASSERT_GT(bytes.size(), 6u * 4096);
    // Bytes 8192 to 24575 are overwritten and the first two 4096-byte blocks stay intact. The file
    // therefore still starts with a valid SQLite header, and the damage is not visible from that
    // alone.
    for (size_t i = 2 * 4096; i < 6 * 4096; ++i)
        bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
    WriteBytes(path, bytes);
}

struct BadFileCase {
    const char* name;
    void (*make)(const std::filesystem::path&);
};

void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsBadFile : public ::testing::TestWithParam<BadFileCase> {};

// Every kind of bad file must end the same way: one error, the old bytes kept under another name,
// and a working database at the original path.
TEST_P(PrefsBadFile, IsKeptAsCorruptAndAFreshDatabaseIsUsed) {
    ScratchDir dir;
    const auto path = dir / "prefs.db";
    GetParam().make(path);
    // Read before Prefs opens the path, since opening moves the file away.
    const std::string badBytes = ReadBytes(path);
    {
        LogCapture log;
        Prefs prefs(path);
        EXPECT_EQ(log.Count(LogLevel::Error, path.string()), 1)
            << (log.Entries().empty() ? "" : log.Entries()[0].text);
        EXPECT_TRUE(prefs.Persistent());
        // Only the DamagedPages file ever held this key. Its absence shows that the new database
        // starts empty and nothing is salvaged from the old one.
        EXPECT_FALSE(prefs.HasKey("key5"));
        EXPECT_TRUE(prefs.SetInt("SoftCount", 42));
    }
    const std::string kept = ReadBytes(dir / "prefs.db.corrupt");
    // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not thousands of
    // binary bytes.
    EXPECT_TRUE(kept == badBytes) << "the kept file differs: " << kept.size() << " bytes, was "
                                  << badBytes.size();
    EXPECT_EQ(RawQuery(path, "PRAGMA integrity_check"), "ok");
    // A second opening must be silent, or the replacement itself would be taken for a bad file.
    LogCapture log;
    const Prefs reopened(path);
    EXPECT_EQ(reopened.GetInt("SoftCount"), 42);
    EXPECT_TRUE(log.Entries().empty());
}

// The first two are not databases at all, and the third is one with broken pages. The last is a
// sound database whose prefs table has other columns, so an integrity check alone would not reject
// it.
INSTANTIATE_TEST_SUITE_P(
    Files, PrefsBadFile,
    ::testing::Values(
        BadFileCase{"Garbage",
                    [](const std::filesystem::path& p) {
                        std::string bytes;
                        // A fixed pattern keeps the test repeatable. It begins 0, 239, 222, so it
                        // cannot pass for a SQLite header.
                        for (int i = 0; i < 5000; ++i)
                            bytes += static_cast<char>((i * 7919) & 0xff);
                        WriteBytes(p, bytes);
                    }},
        BadFileCase{"Text", [](const std::filesystem::path& p) { WriteBytes(p, "SoftCount=12\n"); }},
        BadFileCase{"DamagedPages", WriteDamagedDatabase},
        BadFileCase{"ForeignTable",
                    [](const std::filesystem::path& p) {
                        ASSERT_EQ(RawQuery(p, "CREATE TABLE prefs (id INTEGER PRIMARY KEY, blob BLOB)"), "");
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// SQLite's own -wal beside a garbage file would otherwise be replayed into the fresh database.
TEST(Prefs, ABadFileTakesItsJournalAlongAndNeverOverwritesAnEarlierOne) {
    ScratchDir dir;
    const auto path = dir / "prefs.db";
    // The plain .corrupt name is already taken, so the next bad file has to go to .corrupt.1.
    WriteBytes(dir / "prefs.db.corrupt", "first bad file");
    WriteBytes(path, "second bad file, not a database at all");
    WriteBytes(dir / "prefs.db-wal", "its journal");
    {
        LogCapture log;
        Prefs prefs(path);
        EXPECT_TRUE(log.Contains("prefs.db.corrupt.1"));
        EXPECT_TRUE(prefs.SetInt("a", 1));
    }
    EXPECT_EQ(ReadBytes(dir / "prefs.db.corrupt"), "first bad file");
    EXPECT_EQ(ReadBytes(dir / "prefs.db.corrupt.1"), "second bad file, not a database at all");
    // The journal's new name is the moved file's name plus -wal, the pairing SQLite expects, so
    // the two still belong together.
    EXPECT_EQ(ReadBytes(dir / "prefs.db.corrupt.1-wal"), "its journal");
    EXPECT_EQ(Prefs(path).GetInt("a"), 1);
}

TEST(Prefs, AnEmptyFileIsANewDatabaseNotACorruptOne) {
    ScratchDir dir;
    const auto path = dir / "prefs.db";
    // SQLite treats a file of zero bytes as a new, empty database, so there is nothing worth
    // keeping aside.
    WriteBytes(path, "");
    LogCapture log;
    Prefs prefs(path);
    EXPECT_TRUE(prefs.SetInt("a", 1));
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db.corrupt"));
}

// A file that cannot be opened is not proof that it is bad: it stays where it is.
TEST(Prefs, AnUnusablePathFallsBackToMemoryAndMovesNothing) {
    ScratchDir dir;
    const auto path = dir / "prefs.db";
    // A folder at the path makes opening fail whatever the user's permissions are, so this also
    // works as root.
    std::filesystem::create_directory(path);
    LogCapture log;
    Prefs prefs(path);
    EXPECT_EQ(log.Count(LogLevel::Error, path.string()), 1);
    EXPECT_FALSE(prefs.Persistent());
    // Writes still succeed and can be read back, but they last only as long as this object.
    EXPECT_TRUE(prefs.SetInt("a", 5));
    EXPECT_EQ(prefs.GetInt("a"), 5);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db.corrupt"));
}

TEST(Prefs, CurrentIsTheOpenedFileElseMemory) {
    ScratchDir dir;
    const auto path = dir / "sub" / "prefs.db";  // missing folders are created
    Prefs& opened = Prefs::Open(path);
    EXPECT_EQ(&Prefs::Current(), &opened);
    EXPECT_EQ(Prefs::Current().Path(), path);
    ASSERT_TRUE(Prefs::Current().SetInt("a", 1));
    Prefs::Close();
    {
        LogCapture log;
        // After Close, Current still returns a usable object, but it is backed by memory and does
        // not see the key stored in the file.
        EXPECT_FALSE(Prefs::Current().Persistent());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_FALSE(Prefs::Current().HasKey("a"));
    }
    // The value is found again, so closing kept it and the time spent in memory did not touch the
    // file.
    EXPECT_EQ(Prefs::Open(path).GetInt("a"), 1);
    // Current is shared by the whole process, so the file is closed here before the scratch folder
    // goes away and other tests run.
    Prefs::Close();
}

}  // namespace
}  // namespace eng
