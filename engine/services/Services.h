// Where game code finds the outside services: the publisher SDK, the analytics SDK and haptics.
// The app sets them up once at start-up (StartLocal for the implementations kept on this machine,
// or Set... for others) and shuts them down before the engine goes; they live for the process.
// Asked for before any set-up, each service falls back to a local one that writes no files
// (with a warning), so game code never meets a missing service.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/services/AnalyticsSdk.h"
#include "engine/services/DeploySettings.h"
#include "engine/services/Haptics.h"
#include "engine/services/PublisherSdk.h"

namespace eng {

class Services {
public:
    /// Local services writing into dataDir (empty: the process's data folder), with the remote
    /// configuration overrides of remoteConfigPath (empty: remote_config.json in dataDir). Reads
    /// the deployment keys, logs which are set, and initialises the publisher with its key; the
    /// analytics SDK is started by the game. Haptics open a rumble device unless the current
    /// engine is headless (or there is none). Replaces services set up earlier.
    /// shippedConfigPath: the remote values the game ships with, under the overrides (may be empty).
    static void StartLocal(const std::filesystem::path& dataDir,
                           const std::filesystem::path& remoteConfigPath,
                           const std::filesystem::path& shippedConfigPath = {});

    static PublisherSdk& Publisher();
    static AnalyticsSdk& Analytics();
    static eng::Haptics& Haptics();
    /// The deployment keys read by StartLocal (empty before).
    static const DeploySettings& Keys();

    static void SetPublisher(std::unique_ptr<PublisherSdk> publisher);
    static void SetAnalytics(std::unique_ptr<AnalyticsSdk> analytics);
    static void SetHaptics(std::unique_ptr<eng::Haptics> haptics);

    /// Drops every service (their overlays go with them). Call before the engine is destroyed.
    static void Shutdown();
};

}  // namespace eng
