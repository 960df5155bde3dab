/*
 * Loads fixture assets through an AssetDatabase and checks both what comes back and what is
 * logged. A lookup by ID yields a typed pointer or null, and problems surface as error lines that
 * name the file and member. The tests therefore open a LogCapture before the loads whose messages
 * they count. One broken member does not stop its asset from loading, while a file that cannot be
 * parsed yields no asset.
 */
#include <gtest/gtest.h>

#include "TestTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Log.h"

namespace assets_test {
namespace {

class AssetDatabaseTest : public ::testing::Test {
protected:
    // Types and the layer resolver are set up before the first lookup, because assets are read on
    // demand inside the tests.
    void SetUp() override {
        RegisterTestTypes();
        db.SetLayerResolver(FixtureLayer);
    }

    // GoogleTest builds a new fixture object per test, so no asset loaded by one test is already
    // present in the next.
    AssetDatabase db{FixturesDir()};
};

TEST_F(AssetDatabaseTest, ConfigurationAssetsResolveTheirAssetReferencesByType) {
    LogCapture log;
    TestConfig* game = db.Get<TestConfig>("configs/Game");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Pointer equality shows that a second lookup returns the object already loaded, not a fresh
    // copy.
    EXPECT_EQ(db.Get<TestConfig>("configs/Game"), game);

    GameObject* enemy = db.GetTemplate("templates/Enemy");
    EXPECT_EQ(game->_enemy.Get(), enemy);
    EXPECT_EQ(game->_enemy.Id(), "templates/Enemy");
    // A template referenced as a component type is that component of its root.
    EXPECT_EQ(game->_enemyShooter.Get(), enemy->GetComponent<Shooter>());
    ASSERT_EQ(game->_chunks.size(), 1u);
    EXPECT_EQ(game->_chunks[0]->Name(), "Chunk_1");
    EXPECT_NE(game->_chunks[0]->Text().find("\"levelObjects\""), std::string::npos);
    EXPECT_EQ(game->_chunks[0].Get(), db.GetText("levels/Chunk_1"));
    EXPECT_EQ(game->_fraction, Fraction::Dark);
}

TEST_F(AssetDatabaseTest, AssetReferencesOfTheWrongTypeAreErrorsAndStayEmpty) {
    LogCapture log;
    TestConfig* bad = db.Get<TestConfig>("configs/BadRefs");
    ASSERT_NE(bad, nullptr);
    const std::string file = "configs/BadRefs.json: ";
    // One entry per broken member, in the form file, member path, reason. List elements carry
    // their index, as in _chunks[1].
    const std::vector<std::string> expected = {
        file +
            "_enemy: 'asset:configs/Game': 'configs/Game' is a configuration asset of type TestConfig, not a "
            "template",
        file +
            "_enemyShooter: 'asset:templates/ui/HealthAnchor': the template 'templates/ui/HealthAnchor' has "
            "no "
            "Shooter on its root",
        file + "_chunks[0]: 'asset:templates/Enemy': 'templates/Enemy' is a template, not a text asset",
        file + "_chunks[1]: 'asset:levels/Missing': no such asset",
        file + "_chunks[2]: expected an asset reference \"asset:ID\" or null, got string",
        file + "_fraction: unknown Fraction 'Purple' (expected one of Neutral, Light, Dark, or an integer)",
    };
    for (const std::string& text : expected)
        EXPECT_EQ(log.Count(LogLevel::Error, text), 1) << text;
    // The loop finds each expected line once; comparing the total as well rules out further errors
    // that the list does not mention.
    EXPECT_EQ(log.Count(LogLevel::Error), static_cast<int>(expected.size()));
    EXPECT_FALSE(bad->_enemy);
    EXPECT_FALSE(bad->_enemyShooter);
    // A reference that fails keeps its slot as an empty one, so three authored elements still give
    // size 3 and the indices match the messages.
    ASSERT_EQ(bad->_chunks.size(), 3u);
    for (const auto& chunk : bad->_chunks)
        EXPECT_FALSE(chunk);
    EXPECT_EQ(bad->_fraction, Fraction::Neutral);

    // Typed lookups check the type too.
    log.Clear();
    // The asset is already loaded as a TestConfig here, so this checks that the type is compared
    // on each lookup and not just on the first load.
    EXPECT_EQ(db.Get<TextAsset>("configs/Game"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "configs/Game.json: 'configs/Game' is a configuration asset of type "
                        "TestConfig, not a text asset"),
              1);
}

TEST_F(AssetDatabaseTest, LoadAllLoadsEverythingAndCountsWhatFailed) {
    LogCapture log;
    // The two files that are not JSON; every other broken member is reported but still loads.
    EXPECT_EQ(db.LoadAll(), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "templates/broken/NotJson.json: not valid JSON"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "scenes/NotJson.json: not valid JSON"), 1);
    EXPECT_NE(db.GetTemplate("templates/broken/WrongKind"), nullptr);
}

struct SoundDef {
    // The default differs from the 0.5 expected below, so the test can tell a value that was read
    // from one left alone.
    float volume = 1;
    void Reflect(Fields& f) { f("volume", volume); }
};

TEST_F(AssetDatabaseTest, RegisteredKindsLoadThroughTheirLoader) {
    int loads = 0;
    // json::parse throws on a file that is not JSON; the database reports that as a broken file.
    const auto loader = [&loads](AssetDatabase& assets, const AssetSource& source) {
        // Counted before parsing, so an attempt that throws is counted too. That is why the count
        // of 1 is checked before the broken mesh is requested.
        ++loads;
        auto sound = std::make_shared<SoundDef>();
        ReadContext context{source.file, &assets};
        JsonReader::Apply(nlohmann::json::parse(source.text), *sound, context, "");
        return LoadedAsset::Of(std::move(sound));
    };
    db.RegisterKind("sounds", loader);
    db.RegisterKind("meshes", loader);
    SoundDef* shot = db.Get<SoundDef>("sounds/Shot");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->volume, 0.5f);
    EXPECT_EQ(db.Get<SoundDef>("sounds/Shot"), shot);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(db.Ids("sounds"), std::vector<std::string>{"sounds/Shot"});

    LogCapture log;
    EXPECT_EQ(db.Get<SoundDef>("meshes/Broken"), nullptr);
    // Only the start of the message is given, since the rest depends on the exception text.
    EXPECT_EQ(log.Count(LogLevel::Error, "meshes/Broken.txt: cannot be loaded: "), 1);
}

}  // namespace
}  // namespace assets_test
