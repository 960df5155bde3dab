#pragma once
// Owns what all canvases share: the window size they lay out for, the atlas texture, the fonts,
// and the list of enabled root canvases in draw order. Lays every canvas out at the start of the
// frame (before pointer dispatch) and builds their draw lists for the renderer.

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiMeshWriter.h"

namespace eng {

class Canvas;
class InputSystem;
class Font;
class Graphic;

class UiSystem final : public EngineSystem {
public:
    /// Creates the InputSystem first when there is none, so the screen size is current when the
    /// canvases lay out in the platform-events phase.
    UiSystem();
    ~UiSystem() override;

    /// The window size canvases lay out for, pixels: the InputSystem's screen (the window's
    /// drawable size, or the virtual screen of a headless run, 540 x 960 by default).
    Vector2 ScreenSize() const;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    /// Enabled root canvases, lowest sort order first (ties: hierarchy order). The list is
    /// rebuilt by the next call, so copy it to keep it across one.
    const std::vector<Canvas*>& Canvases() const;

    /// Lays out every canvas for the current screen size.
    void LayoutAll();
    /// The topmost raycast target under a window point over all canvases, or nullptr.
    Graphic* Raycast(Vector2 screenPoint);
    /// Builds every canvas's draw list, in draw order. Works headless too (tests).
    const std::vector<const UiDrawList*>& BuildDrawLists();

    /// Created on first use: headless runs that never draw never pay for it.
    UiAtlas& Atlas();
    /// Regular (DejaVu Sans) and bold fonts, read on first use; members are nullptr when a file
    /// could not be read.
    const UiFonts& Fonts();

    void PlatformEvents() override;

private:
    InputSystem* _input = nullptr;
    std::vector<Canvas*> _canvases;
    std::unique_ptr<UiAtlas> _atlas;
    std::unique_ptr<Font> _regular;
    std::unique_ptr<Font> _bold;
    UiFonts _fonts;
    bool _fontsLoaded = false;
    std::vector<const UiDrawList*> _lists;
    // Canvases()'s working storage, kept so a frame's layout allocates nothing.
    mutable std::vector<std::pair<Canvas*, std::vector<int>>> _keyedCanvases;
    mutable std::vector<Canvas*> _sortedCanvases;
};

}  // namespace eng
