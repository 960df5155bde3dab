/*
 * Photographs the levels one after another with a small state machine that BeforeFrame advances
 * once per frame. It waits for the main menu and lists the level names, then for each level starts
 * play, waits for the Draw state, lets the view settle, requests a screenshot and checks on the
 * next frame that the file exists. _progress is both the index into the names and the progress
 * stored in the game model, so their order must agree. A level that stalls is reported and
 * skipped, and ExitCode then tells of the miss.
 */
#include "apps/pathstrike/LevelSheet.h"

#include <cstdio>
#include <system_error>

#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "game/core/GameManager.h"
#include "game/core/GameManagerConfig.h"
#include "game/core/GameModel.h"
#include "game/core/GameParams.h"
#include "game/core/GameStates.h"
#include "game/core/LevelProgression.h"

namespace app {
namespace {

constexpr const char* kOwner = "Level sheet";

}  // namespace

LevelSheet::LevelSheet(eng::Engine& engine, std::filesystem::path folder)
    : _engine(engine), _folder(std::move(folder)) {
    // Only the pictured frame of each level is read; the frames leading to it need not be drawn.
    _engine.GetSystem<eng::RenderSystem>().SetDrawOnDemand(true);
    // With an error_code the call reports failure instead of throwing, and a folder that already
    // exists is no error.
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    if (error) {
        eng::Fail(kOwner, "the folder " + _folder.string() + " cannot be made (" + error.message() + ")",
                  "no pictures are written");
        _failed = true;
        _phase = Phase::Done;
    }
}

// Searches the active scene on each call until a manager is found, then keeps it. Callers must
// expect null, since the first frames may have none.
game::GameManager* LevelSheet::Manager() {
    if (!_manager) {
        if (auto* found = _engine.ActiveScene().FindObjectOfType<game::GameManager>()) _manager.Reset(found);
    }
    return _manager.Get();
}

std::string LevelSheet::FileFor(int progress) const {
    char number[16];
    // Pads to two digits, so progress 3 gives "03_" and files sort in play order up to 99. Sixteen
    // bytes hold any int with the underscore.
    std::snprintf(number, sizeof number, "%02d_", progress);
    return (_folder / (number + _names[static_cast<size_t>(progress)] + ".png")).string();
}

void LevelSheet::StartLevel() {
    game::GameManager* manager = Manager();
    game::GameModel* model = game::GameModel::Instance();
    // Leaving here keeps the phase at Start, so the next frame tries again.
    if (!manager || !model) return;
    // The menu's chunk is the one of the stored progress; the fade of StartPlay rebuilds it for
    // the level to picture, as continuing after a level does.
    model->SetIntParam(game::GameParams::GameProgress, _progress);
    manager->StartPlay([manager] { manager->CleanupGame(); });
    _phase = Phase::WaitDraw;
    // Restarting the count gives the wait for Draw its own full timeout, apart from the time spent
    // waiting for the menu.
    _frames = 0;
}

// Called after a picture and after a timeout alike; a skipped level simply leaves _written shorter
// than _names.
void LevelSheet::NextLevel() {
    ++_progress;
    _frames = 0;
    if (_progress >= static_cast<int>(_names.size())) {
        _phase = Phase::Done;
        eng::Log::Info("Level sheet: " + std::to_string(_written.size()) + " of " +
                       std::to_string(_names.size()) + " levels written to " + _folder.string());
        // The frame in progress is still stepped; RunFrames sees the request before the next one.
        _engine.Quit();
        return;
    }
    // Back to the menu first: a level starts only from there (or from its result).
    if (game::GameManager* manager = Manager()) manager->GoToMainMenu();
    _phase = Phase::Start;
}

void LevelSheet::BeforeFrame() {
    // Counted before the switch, so a phase that was entered with 0 sees 1 on its first call.
    // Cases that return skip the timeout below; only Start and WaitDraw can break out to it.
    ++_frames;
    switch (_phase) {
        case Phase::FindSession: {
            game::GameManager* manager = Manager();
            if (!manager || manager->GameState().Value() != game::GameStates::MainMenu) return;
            const game::LevelSet* set = manager->Config().GetCurrentLevelSet();
            if (set) {
                // Tutorials come first so that an index equals the progress: with one tutorial,
                // index 0 is the tutorial and 1 the first regular level. An entry whose level is
                // not available still adds its id, as dropping it would shift all later indices.
                for (const auto* list : {&set->TutorialLevels, &set->Levels}) {
                    for (const auto& level : *list)
                        _names.push_back(level.Get() ? level.Get()->Name() : level.Id());
                }
            }
            // A missing level set ends here too, as it added no names.
            if (_names.empty()) {
                eng::Fail(kOwner, "the current level set lists no levels", "no pictures are written");
                _failed = true;
                _phase = Phase::Done;
                _engine.Quit();
                return;
            }
            _progress = 0;
            _phase = Phase::Start;
            _frames = 0;
            return;
        }
        case Phase::Start: {
            game::GameManager* manager = Manager();
            // NextLevel enters this phase right after asking for the menu, so the change may still
            // be under way.
            if (!manager || manager->TransitionPending() ||
                manager->GameState().Value() != game::GameStates::MainMenu)
                break;
            StartLevel();
            return;
        }
        case Phase::WaitDraw: {
            game::GameManager* manager = Manager();
            if (manager && manager->GameState().Value() == game::GameStates::Draw) {
                _phase = Phase::Settle;
                _frames = 0;
                return;
            }
            break;
        }
        case Phase::Settle:
            if (_frames < kSettleFrames) return;
            {
                // Shoot takes the file's existence as proof of success, so an old one has to go
                // first.
                std::error_code ignored;  // a picture of an earlier run must not pass for this one
                std::filesystem::remove(FileFor(_progress), ignored);
            }
            // Requested before this frame is stepped, so its render can serve it and the next call
            // can look for the file.
            _engine.GetSystem<eng::RenderSystem>().RequestScreenshot(FileFor(_progress));
            _phase = Phase::Shoot;
            return;
        case Phase::Shoot:
            // The request was served by the last frame's render.
            if (std::filesystem::exists(FileFor(_progress))) {
                _written.push_back(FileFor(_progress));
                // What the overview costs to draw, for comparing levels and worlds.
                const eng::RenderStats& stats = _engine.GetSystem<eng::RenderSystem>().LastFrameStats();
                eng::Log::Info("Level sheet: " + FileFor(_progress) + " (" + std::to_string(stats.drawCalls) +
                               " draw calls, " + std::to_string(stats.triangles) + " triangles)");
            } else {
                _failed = true;  // the renderer has logged why
            }
            NextLevel();
            return;
        case Phase::Done:
            return;
    }
    // Names are filled by the time either waiting phase gets here, so the index below is valid.
    if (_frames > kLevelTimeoutFrames) {
        eng::Fail(kOwner,
                  "level " + std::to_string(_progress) + " '" + _names[static_cast<size_t>(_progress)] +
                      "' did not reach the drawing overview in " + std::to_string(kLevelTimeoutFrames) +
                      " frames",
                  "no picture of it");
        _failed = true;
        NextLevel();
    }
}

int LevelSheet::ExitCode() const {
    // The empty check matters when the run is stopped before the session is found: 0 written of 0
    // names would otherwise count as success. The size comparison catches a run stopped partway.
    return !_failed && !_names.empty() && _written.size() == _names.size() ? 0 : 1;
}

}  // namespace app
