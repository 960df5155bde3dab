/*
 * Loads object templates from JSON fixtures through an AssetDatabase, clones them into the scene
 * of a running Engine, and checks references, overrides, activation and logged errors. GetTemplate
 * hands back a detached prototype that the database caches, and Instantiate copies that prototype,
 * so most checks compare the prototype with its copies. The hook log is shared by the whole
 * process and is emptied before each test, which lets tests compare its exact contents. The error
 * texts are compared too, so rewording a message or renaming a fixture member means changing both
 * sides.
 */
#include <gtest/gtest.h>

#include "TestTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Inspector.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace assets_test {
namespace {

// GoogleTest builds a new fixture object for each test, so the template cache starts empty every
// time and a test may alter a prototype without affecting the next one.
class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        // The log is a function-level static that outlives the fixture; without this, hooks
        // recorded by an earlier test in the same process would break the checks for an empty log.
        HookLog().clear();
        // Must be set before the first GetTemplate: the layer 9 expected of the Soldier is the
        // number FixtureLayer gives for a layer name.
        db.SetLayerResolver(FixtureLayer);
    }

    AssetDatabase db{FixturesDir()};
};

/// Every reference of a Soldier tree must point inside that same tree.
void ExpectSoldierRefsInside(GameObject& soldier) {
    auto* shooter = soldier.GetComponent<Shooter>();
    GameObject* gun = soldier.Find("Gun");
    GameObject* muzzle = soldier.Find("Gun/Muzzle");
    // A failed ASSERT leaves only this helper, not the calling test, but it keeps the lines below
    // from dereferencing null.
    ASSERT_TRUE(shooter && gun && muzzle);
    Health* health = soldier.GetComponent<Health>();
    // Addresses are compared, not values, so a reference into another clone fails even though that
    // clone holds equal data.
    EXPECT_EQ(shooter->_muzzle.Get(), &muzzle->Transform());
    EXPECT_EQ(shooter->_health.Get(), health);
    EXPECT_EQ(shooter->_gun.Get(), gun);
    ASSERT_EQ(shooter->_targets.size(), 2u);
    EXPECT_EQ(shooter->_targets[0].Get(), health);
    // The muzzle carries a Health of its own, so a lookup that always settled for the root's
    // Health would be caught here.
    EXPECT_EQ(shooter->_targets[1].Get(), muzzle->GetComponent<Health>());
    EXPECT_EQ(shooter->_onFire.target.Get(), health);
}

TEST_F(TemplateTest, CloningTwiceGivesIndependentTreesWhoseReferencesPointInsideEachClone) {
    LogCapture log;
    GameObject* prototype = db.GetTemplate("templates/Soldier");
    ASSERT_NE(prototype, nullptr);
    // Members the type does not reflect ("_comment") are ignored without a word.
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
    // The same pointer the second time shows that the prototype is cached rather than built again.
    EXPECT_EQ(db.GetTemplate("templates/Soldier"), prototype);

    // The prototype is outside any scene, inactive, and can be inspected.
    EXPECT_EQ(prototype->GetScene(), nullptr);
    EXPECT_FALSE(prototype->ActiveInHierarchy());
    EXPECT_EQ(prototype->Layer(), 9);
    EXPECT_EQ(prototype->GetComponent<Health>()->_max, 120);
    // An asset reference leads to the other template's own prototype, not to an object inside this
    // tree.
    EXPECT_EQ(prototype->GetComponent<Shooter>()->_hitFx.Get(), db.GetTemplate("templates/ui/HealthAnchor"));
    ExpectSoldierRefsInside(*prototype);

    // Created only now, which shows that loading and inspecting a prototype needs no Engine; the
    // clones below do, as they land in its active scene.
    Engine engine;
    GameObject* a = Instantiate(*prototype);
    GameObject* b = Instantiate(*prototype);
    ASSERT_TRUE(a && b);
    ExpectSoldierRefsInside(*a);
    ExpectSoldierRefsInside(*b);
    EXPECT_EQ(a->GetScene(), &engine.ActiveScene());
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(a->Layer(), 9);
    const Transform& gun = a->Find("Gun")->Transform();
    EXPECT_EQ(gun.LocalPosition(), Vector3(0.25f, 1.4f, 0.5f));
    EXPECT_EQ(gun.LocalRotation(), Quaternion::Euler(0, 90, 0));
    // Cloning redirects references within the tree but leaves asset references alone, so both
    // still name the same template.
    EXPECT_EQ(a->GetComponent<Shooter>()->_hitFx, prototype->GetComponent<Shooter>()->_hitFx);

    a->GetComponent<Health>()->_max = 1;
    EXPECT_EQ(b->GetComponent<Health>()->_max, 120);
    EXPECT_EQ(prototype->GetComponent<Health>()->_max, 120);

    // A copied event binding calls its own copy.
    a->GetComponent<Shooter>()->_onFire.Invoke();
    // The binding carries the integer argument 7 and its target is the clone's own Health, so the
    // count goes from 0 to 7 there and stays 0 in the other two trees.
    EXPECT_EQ(a->GetComponent<Health>()->_damageTaken, 7);
    EXPECT_EQ(b->GetComponent<Health>()->_damageTaken, 0);
    EXPECT_EQ(prototype->GetComponent<Health>()->_damageTaken, 0);

    Destroy(a);
    ExpectSoldierRefsInside(*b);
}

TEST_F(TemplateTest, NestedTemplateTakesItsOverridesAndItsCopiesStayIndependent) {
    GameObject* enemy = db.GetTemplate("templates/Enemy");
    GameObject* anchorTemplate = db.GetTemplate("templates/ui/HealthAnchor");
    ASSERT_TRUE(enemy && anchorTemplate);

    // Run on the prototype and later on its copy, so both are held to the same expectations. It
    // uses local positions, which stay the same when the copy is placed under a moved parent.
    auto check = [](GameObject& root) {
        GameObject* anchor = root.Find("Anchor");
        ASSERT_NE(anchor, nullptr);
        GameObject* bar = anchor->Find("Bar");
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(anchor->Transform().LocalPosition(), Vector3(0, 2.2f, 0));
        EXPECT_EQ(anchor->GetComponent<Marker>()->_barType, 1);  // "Marker" override
        EXPECT_EQ(bar->GetComponent<Marker>()->_barType, 3);     // not overridden
        EXPECT_EQ(bar->GetComponent<Marker>()->_tint, *Color::FromHex("#FF000080"));
        EXPECT_EQ(bar->Transform().LocalScale(), Vector3(2, 0.25f, 1));
        // The nested template's own reference points into the nested copy...
        EXPECT_EQ(anchor->GetComponent<Marker>()->_self.Get(), bar);
        // ...and the outer template's reference into it as well.
        EXPECT_EQ(root.GetComponent<Shooter>()->_marker.Get(), bar->GetComponent<Marker>());
        EXPECT_EQ(root.GetComponent<Shooter>()->_health.Get(), root.GetComponent<Health>());
    };
    check(*enemy);
    // The overrides belong to the copy nested in Enemy: its anchor has bar type 1 while the anchor
    // template keeps 0, and the tint of the template's bar stays white.
    EXPECT_EQ(anchorTemplate->GetComponent<Marker>()->_barType, 0);
    EXPECT_EQ(anchorTemplate->Find("Bar")->GetComponent<Marker>()->_tint, Color::White());
    EXPECT_EQ(anchorTemplate->GetComponent<Marker>()->_self.Get(), anchorTemplate->Find("Bar"));

    Engine engine;
    GameObject* parent = GameObject::Create("Spawner");
    parent->Transform().SetLocalPosition({10, 0, 0});
    GameObject* copy = Instantiate(*enemy, &parent->Transform());
    ASSERT_NE(copy, nullptr);
    check(*copy);
    EXPECT_EQ(copy->Transform().Parent(), &parent->Transform());
    // The parent's offset (10, 0, 0) plus the anchor's local (0, 2.2, 0) gives (10, 2.2, 0), so
    // the copy is placed relative to its parent.
    EXPECT_EQ(copy->Find("Anchor")->Transform().Position(), Vector3(10, 2.2f, 0));
}

TEST_F(TemplateTest, WrongKindsAreReportedWithFileAndMemberAndKeepTheirDefaults) {
    LogCapture log;
    GameObject* broken = db.GetTemplate("templates/broken/WrongKind");
    ASSERT_NE(broken, nullptr);
    const std::string file = "templates/broken/WrongKind.json: ";
    // Each message starts with the file and then the path to the member, with indices that count
    // the entries as authored, including those that are skipped.
    const std::vector<std::string> expected = {
        file + "components[0] (Marker)._barType: expected integer, got string",
        file + "components[1] (NoSuchComponent): unknown component type 'NoSuchComponent'",
        file + "components[2] (Health)._regen: expected number, got string",
        file + "children[0].position: expected vector3 [x, y, z], got string",
        file +
            "children[0].components[0] (Marker)._self: 'ref:Nowhere': no object 'Nowhere' under 'WrongKind'",
    };
    for (const std::string& text : expected)
        EXPECT_EQ(log.Count(LogLevel::Error, text), 1) << text;
    // Together with the loop this allows no surplus: each of the five texts appears once and the
    // total is five, so one mistake must not set off follow-up errors.
    EXPECT_EQ(log.Count(LogLevel::Error), static_cast<int>(expected.size()));

    EXPECT_EQ(broken->Name(), "WrongKind");  // the file stem when "name" is absent
    // Three components are authored; the unknown type is dropped and the other two are kept.
    ASSERT_EQ(broken->Components().size(), 2u);
    const Marker* marker = broken->GetComponent<Marker>();
    EXPECT_EQ(marker->_barType, 0);
    // Green is not the default of Marker, so a valid member is still applied beside one of the
    // wrong kind. The same goes for _max at 40, next to _regen, which keeps its default 0.5.
    EXPECT_EQ(marker->_tint, Color(0, 1, 0, 1));
    const Health* health = broken->GetComponent<Health>();
    EXPECT_EQ(health->_max, 40);
    EXPECT_EQ(health->_regen, 0.5f);
    GameObject* child = broken->Find("Child");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Transform().LocalPosition(), Vector3::Zero());
    // A reference whose path finds nothing stays empty.
    EXPECT_FALSE(child->GetComponent<Marker>()->_self);
}

TEST_F(TemplateTest, TheInspectorDumpsATemplateInTheFormItIsAuthoredIn) {
    for (const char* id : {"templates/Soldier", "templates/Enemy"}) {
        GameObject* prototype = db.GetTemplate(id);
        ASSERT_NE(prototype, nullptr);
        const nlohmann::json dumped = Inspector::ObjectToJson(*prototype);
        // Objects are created first and their fields applied afterwards, so that a path such as
        // "ref:Gun/Muzzle" has an object to lead to.
        ObjectBuilder builder(db, "dump.json", dumped, "");
        const std::unique_ptr<GameObject> rebuilt = builder.CreateDetached();
        ASSERT_NE(rebuilt, nullptr);
        builder.ApplyFields();
        EXPECT_EQ(builder.Errors(), 0);
        // Compares two dumps, which proves that writing and reading agree. The literal checks
        // below pin the notation itself, which a round trip alone cannot do.
        EXPECT_EQ(Inspector::ObjectToJson(*rebuilt), dumped) << id;
    }
    const nlohmann::json shooter =
        Inspector::ComponentToJson(*db.GetTemplate("templates/Soldier")->GetComponent<Shooter>());
    EXPECT_EQ(shooter["_muzzle"], "ref:Gun/Muzzle");
    // The part before '#' is the path from the root and the part after it the component type. An
    // empty path means the root, so "ref:#Health" is the Soldier's own Health.
    EXPECT_EQ(shooter["_targets"], nlohmann::json::array({"ref:#Health", "ref:Gun/Muzzle#Health"}));
    EXPECT_EQ(shooter["_hitFx"], "asset:templates/ui/HealthAnchor");
    EXPECT_EQ(shooter["_onFire"]["intArg"], 7);
}

struct BrokenTemplateCase {
    const char* id;
    const char* error;  ///< Must be logged exactly once.
    bool builds;        ///< A prototype is still made.
    // GoogleTest finds this by its name and signature and prints the id for a case instead of the
    // raw bytes of the struct.
    friend void PrintTo(const BrokenTemplateCase& c, std::ostream* os) { *os << c.id; }
};

class BrokenTemplateTest : public TemplateTest, public ::testing::WithParamInterface<BrokenTemplateCase> {};

TEST_P(BrokenTemplateTest, IsReportedOnceNamingTheFileAndNothingElseBreaks) {
    const BrokenTemplateCase& c = GetParam();
    LogCapture log;
    GameObject* prototype = db.GetTemplate(c.id);
    EXPECT_EQ(prototype != nullptr, c.builds);
    EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1) << c.error;
    // Asking again gives the same answer without loading the file again (at most a one-line reminder).
    log.Clear();
    // Holds for failures as well: where no prototype was built, both calls must give null.
    EXPECT_EQ(db.GetTemplate(c.id), prototype);
    EXPECT_LE(log.Count(LogLevel::Error), 1);
    // The same database must still load a good template after a bad one.
    EXPECT_NE(db.GetTemplate("templates/Soldier"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTemplateTest,
    ::testing::Values(BrokenTemplateCase{"templates/broken/NotJson",
                                         "templates/broken/NotJson.json: not valid JSON", false},
                      BrokenTemplateCase{"templates/Missing", "templates/Missing.json: no such asset", false},
                      BrokenTemplateCase{
                          "templates/broken/Loop",
                          "templates/broken/Loop.json: children[0].template: 'asset:templates/broken/Loop': "
                          "the template includes itself",
                          true}));

TEST_F(TemplateTest, InactiveTemplatesGiveInactiveCopiesThatCreateOnActivation) {
    GameObject* dormant = db.GetTemplate("templates/Dormant");
    ASSERT_NE(dormant, nullptr);
    Engine engine;
    GameObject* copy = Instantiate(*dormant);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->ActiveSelf());
    // Creation hooks wait for the first activation, so cloning an inactive template logs nothing.
    EXPECT_TRUE(HookLog().empty());
    copy->SetActive(true);
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"dormant.OnCreate", "dormant.OnEnable"}));

    // InstantiateInactive holds back the hooks of an active template until the caller activates it.
    HookLog().clear();
    GameObject* soldier = db.GetTemplate("templates/Soldier");
    // Adds to the cached prototype itself, so the copy made next has a Recorder. The prototype is
    // inactive, so adding it must not run any hooks either.
    soldier->AddComponent<Recorder>()->_label = "added";
    GameObject* held = InstantiateInactive(*soldier);
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->ActiveSelf());
    EXPECT_TRUE(HookLog().empty());
    held->SetActive(true);
    // The "added" prefix shows that the fields were copied before the hooks ran. The exact
    // comparison also shows that activation alone does not call OnStart, which Recorder would have
    // logged.
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"added.OnCreate", "added.OnEnable"}));
}

TEST_F(TemplateTest, ComponentsOfUnregisteredTypesAreReportedAndSkipped) {
    Engine engine;
    auto prototype = GameObject::CreateDetached("Crate");
    prototype->AddComponent<Unregistered>();
    prototype->AddComponent<Health>()->_max = 9;
    LogCapture log;
    GameObject* copy = Instantiate(*prototype);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->Components().size(), 1u);
    EXPECT_EQ(copy->GetComponent<Health>()->_max, 9);
    // The message gives the C++ type name, as there is no registered name to use, and the object's
    // name.
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "the component type 'assets_test::Unregistered' on 'Crate' is not registered"),
              1);
}

}  // namespace
}  // namespace assets_test
