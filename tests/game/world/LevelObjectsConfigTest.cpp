// The catalogue's look-ups: first item wins for a repeated id or name (one
// error each), unusable items are left out, reverse look-up by template.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "WorldFixture.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Log.h"
#include "game/world/SimpleLevelObject.h"

namespace game::test {
namespace {

// Tests how LevelObjectsConfig builds its look-ups from a list of items and what it logs about
// items it cannot use. Items arrive either through AddLevelObject, with prototypes made here, or
// from JSON read through JsonReader. Duplicates and unusable items are reported at look-up, not
// while the list is filled, so a LogCapture has to be in place before the first look-up. The
// fixture owns the prototypes for as long as a test runs.
class LevelObjectsConfigTest : public WorldTest {
protected:
    // Each object is held by pointer, so a reference returned earlier stays valid when the vector
    // grows.
    SimpleLevelObject& Prototype(const std::string& name) {
        _templates.push_back(eng::GameObject::CreateDetached(name));
        return *_templates.back()->AddComponent<SimpleLevelObject>();
    }
    std::vector<std::unique_ptr<eng::GameObject>> _templates;
};

TEST_F(LevelObjectsConfigTest, ARepeatedIdKeepsTheFirstItemAndBothNamesStillFindTheirOwn) {
    LevelObjectsConfig config;
    SimpleLevelObject& crate = Prototype("Crate");
    SimpleLevelObject& barrel = Prototype("Barrel");
    config.AddLevelObject("prop", crate);
    config.AddLevelObject("prop", barrel);
    eng::LogCapture log;
    EXPECT_EQ(config.GetLevelObject("prop"), &crate);
    EXPECT_EQ(config.GetLevelObjectByName("Crate"), &crate);
    EXPECT_EQ(config.GetLevelObjectByName("Barrel"), &barrel);
    EXPECT_EQ(config.GetLevelObjectByName("Crate"), &crate);  // the maps are built once
    // One error in total and one with this text: the later look-ups do not log the duplicate
    // again.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "LevelObjects config contains duplicate guid!"), 1);
    EXPECT_EQ(config.GetLevelObjectId(&crate), "prop");
    EXPECT_EQ(config.GetLevelObjectId(&barrel), std::nullopt);  // its id is the crate's
}

TEST_F(LevelObjectsConfigTest, ARepeatedNameKeepsTheFirstItemAndTheIdsStillFindTheirOwn) {
    LevelObjectsConfig config;
    SimpleLevelObject& first = Prototype("Wall");
    SimpleLevelObject& second = Prototype("Wall");
    config.AddLevelObject("wall-a", first);
    config.AddLevelObject("wall-b", second);
    eng::LogCapture log;
    EXPECT_EQ(config.GetLevelObjectByName("Wall"), &first);
    // The second wall can be reached by its id alone, since the shared name leads to the first.
    EXPECT_EQ(config.GetLevelObject("wall-b"), &second);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "LevelObjects config contains duplicate name!"), 1);
}

TEST_F(LevelObjectsConfigTest, ItemsWithoutIdNameOrLevelObjectAreLeftOutWithAnError) {
    // Items 0 to 2 each lack one thing: an id, a name, a level object on the template's root. Item
    // 3 is complete and must survive them.
    const auto json = nlohmann::json::parse(R"({"_levelObjects": [
        {"Id": "", "Name": "NoId", "Template": "asset:templates/world/Wall1"},
        {"Id": "noname", "Name": "", "Template": "asset:templates/world/Wall2"},
        {"Id": "navmesh", "Name": "NavMesh", "Template": "asset:templates/world/NavMesh"},
        {"Id": "wall4", "Name": "Wall4", "Template": "asset:templates/world/Wall4"}]})");
    LevelObjectsConfig config;
    eng::ReadContext context{"configs/Test.json", assets};
    eng::JsonReader::Apply(json, config, context, "");
    // The reader accepts the empty strings; it is the look-up that rejects such items.
    ASSERT_EQ(context.errors, 0);
    eng::LogCapture log;
    EXPECT_NE(config.GetLevelObject("wall4"), nullptr);
    EXPECT_EQ(config.GetLevelObjectByName("NoId"), nullptr);
    EXPECT_EQ(config.GetLevelObject("noname"), nullptr);
    EXPECT_EQ(config.GetLevelObject("navmesh"), nullptr);
    // The empty id of item 0 must not become a key.
    EXPECT_EQ(config.GetLevelObject(""), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "LevelObjects config: item 0 has no Id; skipped"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "LevelObjects config: item 1 has no Name; skipped"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "'templates/world/NavMesh' has no level object on its root"),
              1);
}

TEST_F(LevelObjectsConfigTest, AnItemWhoseTemplateIsMissingIsNamedByFileAndMemberAndTheRestStay) {
    const auto json = nlohmann::json::parse(R"({"_levelObjects": [
        {"Id": "pillar", "Name": "Pillar", "Template": "asset:templates/world/NoSuchPillar"},
        {"Id": "wall4", "Name": "Wall4", "Template": "asset:templates/world/Wall4"}]})");
    LevelObjectsConfig config;
    // Set up before reading, unlike in the test above, because the missing asset is logged during
    // the read. The look-up then logs a second error for the same item.
    eng::LogCapture log;
    eng::ReadContext context{"configs/Test.json", assets};
    eng::JsonReader::Apply(json, config, context, "");
    EXPECT_EQ(log.Count(eng::LogLevel::Error,
                        "configs/Test.json: _levelObjects[0].Template: 'asset:templates/world/NoSuchPillar': "
                        "no such asset"),
              1);
    EXPECT_NE(config.GetLevelObject("wall4"), nullptr);
    EXPECT_EQ(config.GetLevelObject("pillar"), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "item 0 'pillar': its template did not load; skipped"), 1);
}

TEST_F(LevelObjectsConfigTest, TheShippedCatalogueNamesEveryItemWithItsLowerCaseId) {
    LevelObjectsConfig* catalogue = Catalogue();
    ASSERT_NE(catalogue, nullptr);
    const char* names[] = {"FinishPoint", "CheckPoint", "CameraPoint", "Wall1", "Wall2",
                           "Wall4",       "Wall8",      "Pillar",      "Fan",   "TurretSeat"};
    eng::LogCapture log;
    for (const char* name : names) {
        std::string id = name;
        // The cast to unsigned char is needed: std::tolower is undefined for negative values other
        // than EOF, and char may be signed.
        for (char& c : id)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        LevelObjectBase* byName = catalogue->GetLevelObjectByName(name);
        // Without this check, a name and an id that were both unknown would compare equal as null
        // on the next line.
        EXPECT_NE(byName, nullptr) << name;
        EXPECT_EQ(catalogue->GetLevelObject(id), byName) << name;
    }
    EXPECT_TRUE(log.Entries().empty());
    // A level object that was never added to the catalogue gives an empty result, not an error.
    LevelObjectBase& stranger = Prototype("Stranger");
    EXPECT_EQ(catalogue->GetLevelObjectId(&stranger), std::nullopt);
}

}  // namespace
}  // namespace game::test
