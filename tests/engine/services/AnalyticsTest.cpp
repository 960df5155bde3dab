// Local analytics lines, the crash report, deployment keys, haptics recording and the registry.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/CrashHandler.h"
#include "engine/services/DeploySettings.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/services/Services.h"
#include "tests/engine/services/JsonLinesFile.h"
#include "tests/engine/storage/ScratchDir.h"
#include "tests/support/ScopedIdentity.h"

namespace eng {
namespace {

// ordered_json keeps keys in the order they were read, where plain json would sort them. That lets
// the tests check the order in the file itself.
std::vector<std::string> KeysOf(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

TEST(AnalyticsTest, LinesKeepParameterOrder) {
    test::ScratchDir dir;
    Engine engine;
    // The engine is stepped before anything is logged and not again, so the time written in the
    // lines can be compared with the clock at the end of the test.
    engine.StepFrame(0.25f);
    {
        LocalAnalytics analytics(dir.Path());
        analytics.Start("", false, false);
        analytics.SetUserId("3f0c2a9e-0000-4000-8000-000000000001");
        analytics.LogEvent("LevelCompleted", {{"level", "1"},
                                              {"score", "0"},
                                              {"chunkname", "Chunk_A"},
                                              {"version", "0.1.0"},
                                              {"segment", "0"}});
        analytics.LogEvent("Click", {{"screenName", "Menu"}, {"elementName", "SettingsButton"}});
        // The byte 0xff is not valid UTF-8, yet the line must still come out as JSON that parses.
        // "zeta" before "alpha" would show up any sorting, and the empty value keeps its key.
        analytics.LogEvent("Odd", {{"zeta", "bad \xff byte"}, {"alpha", ""}});
    }
    // The analytics object is destroyed by now, so whatever it wrote is complete.
    const auto lines = test::ReadJsonLines(dir / LocalAnalytics::kFileName);
    // One line for SetUserId and one for each of the three events; Start adds none.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "SetUserId");
    EXPECT_EQ(lines[1]["event"], "LevelCompleted");
    EXPECT_EQ(KeysOf(lines[1]), (std::vector<std::string>{"time", "event", "params"}));
    EXPECT_EQ(KeysOf(lines[1]["params"]),
              (std::vector<std::string>{"level", "score", "chunkname", "version", "segment"}));
    EXPECT_EQ(lines[1]["params"]["chunkname"], "Chunk_A");
    EXPECT_DOUBLE_EQ(lines[1]["time"].get<double>(), engine.Clock().realTime);
    EXPECT_EQ(KeysOf(lines[2]["params"]), (std::vector<std::string>{"screenName", "elementName"}));
    EXPECT_EQ(KeysOf(lines[3]["params"]), (std::vector<std::string>{"zeta", "alpha"}));
}

TEST(AnalyticsTest, StartLogsOnlyWhetherTheKeyIsSet) {
    LogCapture log;
    LocalAnalytics analytics({});
    analytics.Start("SECRETKEY1234567890A", false, true);
    // A second Start is answered with one warning and leaves the service started.
    analytics.Start("again", false, true);
    analytics.LogEvent("Screen", {{"name", "Menu"}});
    EXPECT_TRUE(analytics.IsStarted());
    EXPECT_TRUE(log.Contains("analytics api key: set"));
    // Looks for just the beginning of the key, so a shortened key in the log would fail too.
    EXPECT_FALSE(log.Contains("SECRETKEY"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Start called again"), 1);
    EXPECT_TRUE(log.Contains(R"(analytics: Screen {"name":"Menu"})"));
}

TEST(CrashReportTest, FatalSignalWritesTheReportAndStillKillsTheProcess) {
    test::ScratchDir dir;
    const auto report = dir / CrashHandler::kFileName;
    // A signal that was sent: raised again after the report.
    EXPECT_EXIT(
        {
            LocalAnalytics analytics(dir.Path());
            analytics.Start("", true, false);
            raise(SIGABRT);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    // The child process writes the report into the directory made by the parent, which reads it
    // after the child has died. The signal appears as its number, for example 6 for SIGABRT on
    // Linux.
    EXPECT_EQ(test::ReadBytes(report), "crash report\nfatal signal: " + std::to_string(SIGABRT) + "\n");

    // A real fault: the faulting write strikes again and reaches the previous handler.
    std::filesystem::remove(report);
    // The old report was removed first, so the check below cannot pass on it. A PROT_NONE page
    // allows no access, so the write raises SIGSEGV, and volatile keeps the compiler from dropping
    // it.
    EXPECT_DEATH(
        {
            LocalAnalytics analytics(dir.Path());
            analytics.Start("", true, false);
            void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            *static_cast<volatile int*>(page) = 1;
        },
        "");
    EXPECT_EQ(test::ReadBytes(report), "crash report\nfatal signal: " + std::to_string(SIGSEGV) + "\n");
    // The handler was installed only in the child processes, so the test process itself must be
    // unaffected.
    EXPECT_FALSE(CrashHandler::Installed());
}

class DeploySettingsTest : public ::testing::Test {
protected:
    // The names of the environment variables begin with this identity's prefix, so it has to be in
    // place before a test loads the settings.
    const test::ScopedIdentity identity{{"Some Tool", "sometool", "SOMETOOL_"}};
    // The environment belongs to the whole process, so a variable left behind would change later
    // tests. Unsetting one that was not set does no harm.
    ~DeploySettingsTest() override {
        for (const char* name :
             {"SOMETOOL_PUBLISHER_APP_KEY", "SOMETOOL_ANALYTICS_API_KEY", "SOMETOOL_ATTRIBUTION_KEY"}) {
            unsetenv(name);
        }
    }
    test::ScratchDir dir;
};

TEST_F(DeploySettingsTest, FileThenEnvironmentAndNoValueIsLogged) {
    // Three cases in one file: a good string, a number where a string is needed, which reads as
    // empty with one warning, and a string that the environment overrides.
    test::WriteBytes(
        dir / DeploySettings::kFileName,
        R"({"publisher_app_key": "abcdefg", "analytics_api_key": 12, "attribution_key": "FROMFILE"})");
    setenv("SOMETOOL_ATTRIBUTION_KEY", "FROMENVIRONMENT0123456789ABCDEF", 1);
    setenv("SOMETOOL_PUBLISHER_APP_KEY", "", 1);  // empty does not override
    LogCapture log;
    const DeploySettings keys = DeploySettings::Load(dir.Path());
    EXPECT_EQ(keys.publisherAppKey, "abcdefg");
    EXPECT_EQ(keys.analyticsApiKey, "");
    EXPECT_EQ(keys.attributionKey, "FROMENVIRONMENT0123456789ABCDEF");
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"analytics_api_key\""), 1);
    EXPECT_TRUE(log.Contains((dir / DeploySettings::kFileName).string()));

    // Drops the messages from loading, so that the checks below see only what LogPresence writes.
    log.Clear();
    keys.LogPresence();
    EXPECT_TRUE(log.Contains("publisher app key: set"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "analytics api key: missing"), 1);
    EXPECT_TRUE(log.Contains("attribution key: set"));
    // The loop searches each entry for a key from the file and for the start of one from the
    // environment, since only their presence may be logged.
    for (const LogEntry& e : log.Entries()) {
        EXPECT_EQ(e.text.find("abcdefg"), std::string::npos);
        EXPECT_EQ(e.text.find("FROMENVIRONMENT"), std::string::npos);
    }
}

TEST_F(DeploySettingsTest, BrokenFileFallsBackToTheEnvironment) {
    // This is not JSON, so the whole file is given up with one warning that names it, and the key
    // comes from the environment alone.
    test::WriteBytes(dir / DeploySettings::kFileName, "publisher_app_key=abcdefg");
    setenv("SOMETOOL_PUBLISHER_APP_KEY", "envkeyx", 1);
    LogCapture log;
    const DeploySettings keys = DeploySettings::Load(dir.Path());
    EXPECT_EQ(keys.publisherAppKey, "envkeyx");
    EXPECT_EQ(log.Count(LogLevel::Warning, (dir / DeploySettings::kFileName).string()), 1);
}

TEST(HapticsTest, RecordingKeepsEveryRequestInOrder) {
    RecordingHaptics haptics;
    haptics.Play(HapticPattern::Selection);
    haptics.Vibrate();
    haptics.Play(HapticPattern::HeavyImpact);
    haptics.Play(HapticPattern::Selection);
    using R = RecordingHaptics::Request;
    // A request without a pattern stands for Vibrate. Both kinds share one list, so their order
    // relative to each other is kept.
    EXPECT_EQ(haptics.Requests(), (std::vector<R>{{HapticPattern::Selection},
                                                  {std::nullopt},
                                                  {HapticPattern::HeavyImpact},
                                                  {HapticPattern::Selection}}));
    EXPECT_EQ(haptics.Count(HapticPattern::Selection), 2);
    EXPECT_EQ(haptics.VibrationCount(), 1);
    EXPECT_EQ(haptics.Count(HapticPattern::Failure), 0);
}

TEST(HapticsTest, EveryPatternHasPlayablePulses) {
    // The patterns are visited by number, so one with a value above 6 is checked only once this
    // bound is raised.
    for (int kind = 0; kind <= 6; ++kind) {
        const auto pattern = static_cast<HapticPattern>(kind);
        SCOPED_TRACE(std::string(HapticPatternName(pattern)));
        EXPECT_NE(HapticPatternName(pattern), "Unknown");
        const auto pulses = HapticPulses(pattern);
        // Fatal on purpose: front() on an empty sequence is undefined.
        ASSERT_FALSE(pulses.empty());
        EXPECT_EQ(pulses.front().delayMs, 0);
        // Starting at -1 lets the first pulse, at 0 ms, pass the strict comparison; after that
        // each pulse must start later than the one before.
        int previous = -1;
        for (const HapticPulse& p : pulses) {
            EXPECT_GT(p.delayMs, previous);
            previous = p.delayMs;
            EXPECT_GT(p.durationMs, 0);
            EXPECT_GE(p.low, 0.0f);
            // Checking the larger of the two bounds both, and the next check asks that at least
            // one of them is above zero, so no pulse is silent.
            EXPECT_LE(std::max(p.low, p.high), 1.0f);
            EXPECT_GT(std::max(p.low, p.high), 0.0f);
        }
    }
}

TEST(ServicesTest, StartLocalWiresTheLocalServices) {
    const test::ScopedIdentity identity({"Some Tool", "sometool", "SOMETOOL_"});
    test::ScratchDir dir;
    test::WriteBytes(dir / "override.json", R"({"shop_enabled": 1})");
    setenv("SOMETOOL_PUBLISHER_APP_KEY", "abcdefg", 1);
    Engine engine;
    Services::StartLocal(dir.Path(), dir / "override.json");
    // The key was read during StartLocal and is kept, so the variable can go before Keys is asked.
    unsetenv("SOMETOOL_PUBLISHER_APP_KEY");
    EXPECT_EQ(Services::Keys().publisherAppKey, "abcdefg");

    PublisherSdk& publisher = Services::Publisher();
    // The default is 0 and the override file says 1, so the 1 read back must come from the file,
    // even though the default was set later.
    publisher.RemoteConfig().SetDefault("shop_enabled", 0);
    EXPECT_EQ(publisher.RemoteConfig().GetInt("shop_enabled"), 1);
    EXPECT_FALSE(publisher.IsInitialized());
    // Six frames of 0.1 s give the publisher 0.6 s to finish its delayed start.
    for (int i = 0; i < 6; ++i)
        engine.StepFrame(0.1f);
    EXPECT_TRUE(publisher.IsInitialized()) << "StartLocal initialises the publisher";

    Services::Analytics().LogEvent("Screen", {{"name", "Menu"}});
    EXPECT_EQ(test::ReadJsonLines(dir / LocalAnalytics::kFileName).size(), 1u);
    EXPECT_FALSE(Services::Haptics().HasDevice()) << "headless runs open no device";

    auto recording = std::make_unique<RecordingHaptics>();
    // Taken before the move, because Services owns the object afterwards. The pointer is good only
    // until Shutdown or another SetHaptics.
    RecordingHaptics* haptics = recording.get();
    Services::SetHaptics(std::move(recording));
    Services::Haptics().Play(HapticPattern::Success);
    EXPECT_EQ(haptics->Count(HapticPattern::Success), 1);
    // Services is reached through static calls, so what this test started is shut down before
    // another test runs.
    Services::Shutdown();
}

}  // namespace
}  // namespace eng
