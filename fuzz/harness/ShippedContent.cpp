#include "fuzz/harness/ShippedContent.h"

#include <cstdlib>

#include "engine/anim/AnimTypes.h"
#include "engine/audio/SoundSynth.h"
#include "game/EngineTypes.h"
#include "game/GameTypes.h"
#include "game/core/GameLayers.h"

namespace fuzz {

ShippedContent& ShippedContent::Get() {
    static ShippedContent content;
    return content;
}

ShippedContent::ShippedContent() {
    _engine = std::make_unique<eng::Engine>(eng::Engine::Options{/*headless=*/true, /*seed=*/7});
    game::RegisterEngineTypes();
    game::RegisterGameTypes();
    _assets = &_engine->GetSystem<eng::AssetDatabase>();
    const char* folder = std::getenv("PATHSTRIKE_ASSETS");
    _assets->SetRoot(folder && *folder ? folder : PATHSTRIKE_ASSETS_DIR);
    eng::RegisterAnimationKinds(*_assets);
    eng::RegisterSoundKind(*_assets);
    game::GameLayers::Install(*_assets);
    // Everything shipped is loaded now, so an input that names many templates does not pay for
    // their first load (on a busy machine that took 14 s and read as a hang).
    _assets->LoadAll();
    _catalogue = _assets->Get<game::LevelObjectsConfig>("configs/LevelObjectsConfig");
    _environment = _assets->GetTemplate("templates/world/White_0");
}

}  // namespace fuzz
