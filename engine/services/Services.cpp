/*
 * Holds the process's services in one registry and hands out references to them. StartLocal clears
 * the registry and fills it in order: deployment keys, publisher, analytics, haptics. A getter
 * that finds its slot empty creates a local fallback and stores it, so later calls return the same
 * object. References from the service getters end when that slot is replaced or Shutdown runs, so
 * callers should ask again rather than keep them.
 */
#include "engine/services/Services.h"

#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalPublisher.h"
#include "engine/services/SdlHaptics.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/Prefs.h"

namespace eng {
namespace {

struct Registry {
    std::unique_ptr<PublisherSdk> publisher;
    std::unique_ptr<AnalyticsSdk> analytics;
    std::unique_ptr<eng::Haptics> haptics;
    DeploySettings keys;
};

// The registry is built on first use, so it does not depend on the initialisation order of other
// statics.
Registry& Current() {
    static Registry registry;
    return registry;
}

void WarnFallback(const char* service) {
    Warn("services", std::string(service) + " asked for before start-up",
         "using a local one that writes no files");
}

}  // namespace

void Services::StartLocal(const std::filesystem::path& dataDir, const std::filesystem::path& remoteConfigPath,
                          const std::filesystem::path& shippedConfigPath) {
    Registry& registry = Current();
    // Earlier services are destroyed before new ones are made, so an old rumble device is closed
    // before the new search opens one. It must also come before the keys are loaded, since
    // Shutdown empties them.
    Shutdown();
    const std::filesystem::path dir = dataDir.empty() ? DataDirectory::Get() : dataDir;
    registry.keys = DeploySettings::Load(dir);
    registry.keys.LogPresence();

    LocalPublisher::Settings settings;
    settings.dataDir = dir;
    settings.remoteConfigPath = remoteConfigPath;
    settings.shippedConfigPath = shippedConfigPath;
    auto publisher = std::make_unique<LocalPublisher>(settings, Prefs::Current());
    // The publisher is initialised before it enters the registry, using the key just loaded.
    publisher->Initialize(registry.keys.publisherAppKey);
    registry.publisher = std::move(publisher);
    registry.analytics = std::make_unique<LocalAnalytics>(dir);
    const Engine* engine = Engine::Current();
    // With no current engine this passes false, just as for a headless one.
    registry.haptics = std::make_unique<SdlHaptics>(engine && !engine->Headless());
}

PublisherSdk& Services::Publisher() {
    Registry& registry = Current();
    // The warning comes once per empty slot, as the fallback fills it. This publisher has default
    // settings, and Initialize is not called on it here.
    if (!registry.publisher) {
        WarnFallback("the publisher SDK");
        registry.publisher = std::make_unique<LocalPublisher>(LocalPublisher::Settings{}, Prefs::Current());
    }
    return *registry.publisher;
}

AnalyticsSdk& Services::Analytics() {
    Registry& registry = Current();
    if (!registry.analytics) {
        WarnFallback("the analytics SDK");
        registry.analytics = std::make_unique<LocalAnalytics>(std::filesystem::path());
    }
    return *registry.analytics;
}

eng::Haptics& Services::Haptics() {
    Registry& registry = Current();
    // With false, SdlHaptics opens no device and drops its requests. No warning is logged for this
    // fallback.
    if (!registry.haptics) registry.haptics = std::make_unique<SdlHaptics>(false);
    return *registry.haptics;
}

const DeploySettings& Services::Keys() {
    // Refers to the registry's own copy, which StartLocal and Shutdown overwrite in place, so a
    // held reference sees the new contents.
    return Current().keys;
}

void Services::SetPublisher(std::unique_ptr<PublisherSdk> publisher) {
    // The previous publisher is destroyed here. Passing null empties the slot, and the next
    // Publisher call creates the fallback.
    Current().publisher = std::move(publisher);
}

void Services::SetAnalytics(std::unique_ptr<AnalyticsSdk> analytics) {
    Current().analytics = std::move(analytics);
}

// The eng:: prefix is needed in the parameter list, where plain Haptics would name the member
// function of Services.
void Services::SetHaptics(std::unique_ptr<eng::Haptics> haptics) {
    Current().haptics = std::move(haptics);
}

// Calling this twice is harmless, but a getter called afterwards creates a new fallback that stays
// until the next Shutdown or the end of the process.
void Services::Shutdown() {
    Registry& registry = Current();
    registry.publisher.reset();
    registry.analytics.reset();
    registry.haptics.reset();
    registry.keys = {};
}

}  // namespace eng
