// Remote configuration: game-registered defaults, overrides from a file, and the warnings that
// keep a bad value from reaching the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/LocalPublisher.h"
#include "engine/services/RemoteConfig.h"
#include "engine/storage/Prefs.h"
#include "tests/engine/storage/ScratchDir.h"

namespace eng {
namespace {

// These cover two kinds of default, int and string. The kind registered here is what a value from
// a file is held against, and the last entry is a string that the tests read back as an int list.
void RegisterDefaults(RemoteConfig& config) {
    config.SetDefault("shop_enabled", 0);
    config.SetDefault("shop_unlock_prices", "500, 1000, 2000, 5000, 10000");
    config.SetDefault("game_soft_per_world", 500);
    config.SetDefault("ads_interstitials_stages_enable", "1,1,1,1");
}

// With no second argument the explicit path stays empty, and the publisher then looks for its file
// in dataDir.
LocalPublisher::Settings Folder(const std::filesystem::path& dataDir,
                                const std::filesystem::path& file = {}) {
    LocalPublisher::Settings settings;
    settings.dataDir = dataDir;
    settings.remoteConfigPath = file;
    return settings;
}

// The first two entries have the wrong kind: text where the default is an int, and a number where
// the default is text. The next two fit their defaults, and new_key has no default to disagree
// with.
const char* kMixedFile = R"({
    "shop_enabled": "yes",
    "shop_unlock_prices": 700,
    "game_soft_per_world": 900,
    "ads_interstitials_stages_enable": "0, 1",
    "new_key": 3
})";

TEST(RemoteConfigTest, WrongKindKeepsItsDefaultWithAWarningNamingFileAndKey) {
    // Defaults may be registered before or after the file is read.
    for (const bool defaultsFirst : {true, false}) {
        SCOPED_TRACE(defaultsFirst ? "defaults first" : "file first");
        test::ScratchDir dir;
        const auto file = dir / "remote_config.json";
        test::WriteBytes(file, kMixedFile);
        // The capture spans both the load and the registration, because in the file-first order a
        // mismatch cannot be known until the default arrives.
        LogCapture log;
        RemoteConfig config;
        if (defaultsFirst) RegisterDefaults(config);
        // Success speaks for the file as a whole: it parsed as an object, even though two of its
        // entries are unusable.
        ASSERT_TRUE(config.LoadOverrides(file));
        if (!defaultsFirst) RegisterDefaults(config);

        EXPECT_EQ(config.GetInt("shop_enabled"), 0);
        EXPECT_EQ(config.GetString("shop_unlock_prices"), "500, 1000, 2000, 5000, 10000");
        EXPECT_EQ(config.GetInt("game_soft_per_world"), 900);
        EXPECT_EQ(config.GetIntList("ads_interstitials_stages_enable"), (std::vector<int>{0, 1}));
        EXPECT_EQ(config.GetInt("new_key"), 3);

        // Counting after the reads shows that neither reading a rejected key nor reading new_key
        // adds a warning to the two mismatches.
        EXPECT_EQ(log.Count(LogLevel::Warning), 2);
        for (const char* key : {"\"shop_enabled\"", "\"shop_unlock_prices\""}) {
            bool named = false;
            for (const LogEntry& e : log.Entries()) {
                // File and key must stand in the same warning, so two entries that each name one
                // of them do not pass.
                named |= e.level == LogLevel::Warning && e.text.find(file.string()) != std::string::npos &&
                         e.text.find(key) != std::string::npos;
            }
            EXPECT_TRUE(named) << key;
        }
    }
}

TEST(RemoteConfigTest, FileThatIsNotAJsonObjectKeepsEveryDefault) {
    // A cut-off object, valid JSON of another type, and an empty file. The first one already
    // spells out shop_enabled as 1 before it breaks off, so the 0 expected below also shows that
    // nothing is applied from a partly read file.
    for (const char* text : {"{ \"shop_enabled\": 1", "[1, 2]", ""}) {
        SCOPED_TRACE(text);
        test::ScratchDir dir;
        const auto file = dir / "remote_config.json";
        test::WriteBytes(file, text);
        LogCapture log;
        RemoteConfig config;
        RegisterDefaults(config);
        EXPECT_FALSE(config.LoadOverrides(file));
        EXPECT_EQ(log.Count(LogLevel::Warning, file.string()), 1);
        EXPECT_EQ(config.GetInt("shop_enabled"), 0);
        EXPECT_EQ(config.GetInt("game_soft_per_world"), 500);
    }
}

TEST(RemoteConfigTest, PublisherTakesTheExplicitFileOverTheDataFolders) {
    test::ScratchDir dir;
    // This file sets both keys and chosen.json only one, which makes it visible whether the two
    // files are merged.
    test::WriteBytes(dir / LocalPublisher::kRemoteConfigFileName,
                     R"({"shop_enabled": 1, "game_soft_per_world": 7})");
    test::WriteBytes(dir / "chosen.json", R"({"shop_enabled": 2})");
    Prefs prefs;

    LocalPublisher fromFolder(Folder(dir.Path()), prefs);
    RegisterDefaults(fromFolder.RemoteConfig());
    // The override wins although the default is registered after the publisher was built.
    EXPECT_EQ(fromFolder.RemoteConfig().GetInt("shop_enabled"), 1);
    EXPECT_EQ(fromFolder.RemoteConfig().GetInt("game_soft_per_world"), 7);

    LocalPublisher explicitFile(Folder(dir.Path(), dir / "chosen.json"), prefs);
    RegisterDefaults(explicitFile.RemoteConfig());
    EXPECT_EQ(explicitFile.RemoteConfig().GetInt("shop_enabled"), 2);
    // Neither 7 nor a mix: the explicit file replaces the folder's file entirely, so a key it
    // lacks falls back to the registered 500.
    EXPECT_EQ(explicitFile.RemoteConfig().GetInt("game_soft_per_world"), 500);

    LogCapture log;
    LocalPublisher missing(Folder(dir.Path(), dir / "absent.json"), prefs);
    EXPECT_EQ(log.Count(LogLevel::Warning, "absent.json"), 1);
}

TEST(RemoteConfigTest, IntListsParseByPosition) {
    struct Case {
        const char* text;
        std::vector<int> expected;
        int warnings;
    };
    // An unreadable or empty piece becomes 0 instead of being dropped, so later numbers keep their
    // index: "1,x,3" gives {1, 0, 3}. A fraction is unreadable too, so 2.5 gives 0 and not 2.
    // Blank text is an empty list and no cause for a warning.
    const Case cases[] = {
        {"26, 51, 131", {26, 51, 131}, 0},
        {"1,1,1,1", {1, 1, 1, 1}, 0},
        {"  ", {}, 0},
        {"-3", {-3}, 0},
        {"1,x,3", {1, 0, 3}, 1},
        {"1,,3", {1, 0, 3}, 1},
        {"2.5, 4", {0, 4}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        EXPECT_EQ(RemoteConfig::ParseIntList(c.text, "prices"), c.expected);
        EXPECT_EQ(log.Count(LogLevel::Warning, "prices"), c.warnings);
    }
}

TEST(RemoteConfigTest, UnknownKeysReadEmptyAndWarnOnce) {
    RemoteConfig config;
    config.SetDefault("shop_enabled", 0);
    LogCapture log;
    EXPECT_EQ(config.GetInt("no_such_key"), 0);
    EXPECT_EQ(config.GetInt("no_such_key"), 0);
    // A known key read as another kind also gives the empty value and a warning of its own.
    EXPECT_EQ(config.GetString("shop_enabled"), "");
    // Two reads of the missing key, one warning: a key polled every frame does not flood the log.
    EXPECT_EQ(log.Count(LogLevel::Warning, "no_such_key"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "shop_enabled"), 1);
}

}  // namespace
}  // namespace eng
