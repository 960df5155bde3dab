// What each vibration trigger asks of the haptics service, and that none asks anything while the
// player has vibration switched off (and all do again once it is back on).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/services/Services.h"
#include "game/services/VibrationsManager.h"
#include "tests/game/core/SessionFixture.h"

namespace game {
namespace {

using eng::HapticPattern;
using Request = eng::RecordingHaptics::Request;

// One row of the trigger table. The trigger is a plain function pointer, which the captureless
// lambdas below convert to, and the name labels a failing row in the trace.
struct TriggerCase {
    const char* name;
    void (*trigger)(VibrationsManager&);
    std::optional<HapticPattern> expected;  // empty: a plain vibration
};

// An empty expectation still means one request: TriggerDefault must produce a Request without a
// pattern, which differs from producing no request at all, the result wanted while vibration is
// off.
const TriggerCase kTriggers[] = {
    {"TriggerDefault", [](VibrationsManager& v) { v.TriggerDefault(); }, std::nullopt},
    {"TriggerMediumVibration", [](VibrationsManager& v) { v.TriggerMediumVibration(); }, std::nullopt},
    {"TriggerLightVibration", [](VibrationsManager& v) { v.TriggerLightVibration(); },
     HapticPattern::Selection},
    {"TriggerLightAndHeavyVibration", [](VibrationsManager& v) { v.TriggerLightAndHeavyVibration(); },
     HapticPattern::Success},
    {"TriggerHeavyAndMediumVibration", [](VibrationsManager& v) { v.TriggerHeavyAndMediumVibration(); },
     HapticPattern::Warning},
    {"TriggerMediumHeavyHeavyLightVibration",
     [](VibrationsManager& v) { v.TriggerMediumHeavyHeavyLightVibration(); }, HapticPattern::Failure},
    {"TriggerLightImpact", [](VibrationsManager& v) { v.TriggerLightImpact(); }, HapticPattern::LightImpact},
    {"TriggerMediumImpact", [](VibrationsManager& v) { v.TriggerMediumImpact(); },
     HapticPattern::MediumImpact},
    {"TriggerHeavyImpact", [](VibrationsManager& v) { v.TriggerHeavyImpact(); }, HapticPattern::HeavyImpact},
};

class VibrationsManagerTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        BuildScene();  // starts the local services, so the recording goes in after it
        auto recording = std::make_unique<eng::RecordingHaptics>();
        // The raw pointer has to be taken before the move hands ownership to Services, and it is
        // good only until Shutdown in TearDown.
        haptics = recording.get();
        eng::Services::SetHaptics(std::move(recording));
        vibrations = eng::GameObject::Create("Vibrations")->AddComponent<VibrationsManager>();
    }
    // The session is torn down while the services are still registered; after Shutdown the haptics
    // pointer must not be used.
    void TearDown() override {
        SessionTest::TearDown();
        eng::Services::Shutdown();
    }
    // Writes the setting in the model without touching the manager. No frame is stepped
    // afterwards, so the checks need the manager to follow the new value at once.
    void SetVibrationDisabled(bool disabled) {
        model_->SetBoolParam(GameParams::VibrationDisabled, disabled);
    }

    eng::RecordingHaptics* haptics = nullptr;
    VibrationsManager* vibrations = nullptr;
};

TEST_F(VibrationsManagerTest, EachTriggerAsksForItsPatternOnlyWhileVibrationIsOn) {
    for (const bool disabled : {false, true, false}) {
        SetVibrationDisabled(disabled);
        for (const TriggerCase& c : kTriggers) {
            SCOPED_TRACE(std::string(c.name) + (disabled ? " while off" : " while on"));
            // Emptied before each trigger, so comparing with a one-element list checks the pattern
            // and also that exactly one request was made.
            haptics->Clear();
            c.trigger(*vibrations);
            if (disabled)
                EXPECT_TRUE(haptics->Requests().empty());
            else
                EXPECT_EQ(haptics->Requests(), std::vector<Request>{Request{c.expected}});
        }
    }
}

TEST_F(VibrationsManagerTest, AuthoredKindsMapByNumberAndOthersAreRefused) {
    // The authored number is the enumerator's value: kind 3 must ask for the pattern whose value
    // is 3, so renumbering HapticPattern changes what authored kinds mean.
    for (int kind = 0; kind <= 6; ++kind) {
        haptics->Clear();
        VibrationsManager::TriggerOnScene(kind);
        EXPECT_EQ(haptics->Requests(), std::vector<Request>{Request{static_cast<HapticPattern>(kind)}})
            << kind;
    }
    // Drops the request left by kind 6, so the emptiness check further down covers kNone, 7 and -2
    // together.
    haptics->Clear();
    eng::LogCapture log;
    VibrationsManager::TriggerOnScene(VibrationsManager::kNone);
    EXPECT_EQ(log.Entries().size(), 0u) << "asking for nothing is not a fault";
    // 7 lies just past the accepted range of 0 to 6. Each of the two refused numbers logs its own
    // warning, hence the count of 2.
    vibrations->TriggerHapticType(7);
    vibrations->TriggerHapticType(-2);
    EXPECT_TRUE(haptics->Requests().empty());
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "unknown haptic type"), 2);

    SetVibrationDisabled(true);
    VibrationsManager::TriggerOnScene(static_cast<int>(HapticPattern::HeavyImpact));
    EXPECT_TRUE(haptics->Requests().empty());
}

// The stored setting holds from the manager's creation, before any frame runs.
TEST_F(VibrationsManagerTest, TheStoredSwitchIsFollowedFromCreation) {
    SetVibrationDisabled(true);
    // The switch is already off when this manager is added and no frame runs before the check, so
    // it has to read the stored value during creation instead of waiting for a change.
    auto* second = eng::GameObject::Create("Later")->AddComponent<VibrationsManager>();
    EXPECT_TRUE(second->IsVibrationDisabled());
    second->TriggerHeavyImpact();
    EXPECT_TRUE(haptics->Requests().empty());
}

}  // namespace
}  // namespace game
