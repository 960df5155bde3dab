#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"

#ifndef DEJAVU_SANS_TTF
#error "DEJAVU_SANS_TTF must name the DejaVu Sans font file"
#endif

namespace eng {

namespace {

// Root index, then sibling indices: lexicographic order is hierarchy (drawing) order.
// Fills path (reusing its storage) with the object's sibling indexes from its scene root down.
void HierarchyPathInto(const GameObject& object, std::vector<int>& path) {
    path.clear();
    const Transform* t = &object.Transform();
    for (; t->Parent(); t = t->Parent())
        path.push_back(t->SiblingIndex());
    int rootIndex = 0;
    if (const Scene* scene = t->GameObject().GetScene()) {
        const auto& roots = scene->Roots();
        for (std::size_t i = 0; i < roots.size(); ++i) {
            if (roots[i].get() == &t->GameObject()) rootIndex = static_cast<int>(i);
        }
    }
    path.push_back(rootIndex);
    std::reverse(path.begin(), path.end());
}

}  // namespace

UiSystem::UiSystem() {
    if (Engine* engine = Engine::Current()) _input = &engine->GetSystem<InputSystem>();
}

UiAtlas& UiSystem::Atlas() {
    if (!_atlas) _atlas = std::make_unique<UiAtlas>();
    return *_atlas;
}

const UiFonts& UiSystem::Fonts() {
    if (_fontsLoaded) return _fonts;
    _fontsLoaded = true;
    _regular = Font::Load(DEJAVU_SANS_TTF);
    const std::filesystem::path boldPath =
        std::filesystem::path(DEJAVU_SANS_TTF).parent_path() / "DejaVuSans-Bold.ttf";
    if (std::filesystem::exists(boldPath)) _bold = Font::Load(boldPath.string());
    _fonts.regular = _regular.get();
    _fonts.bold = _bold ? _bold.get() : _regular.get();
    return _fonts;
}

UiSystem::~UiSystem() = default;

Vector2 UiSystem::ScreenSize() const {
    if (!_input) return {540.0f, 960.0f};
    const Vector2Int size = _input->ScreenSize();
    return {static_cast<float>(std::max(1, size.x)), static_cast<float>(std::max(1, size.y))};
}

void UiSystem::Register(Canvas& canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end())
        _canvases.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase(_canvases, &canvas);
}

const std::vector<Canvas*>& UiSystem::Canvases() const {
    // Every frame lays out through here, so the buffers keep their storage from frame to frame.
    std::size_t count = 0;
    for (Canvas* canvas : _canvases) {
        if (canvas->IsDestroyed() || !canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
        if (count == _keyedCanvases.size()) _keyedCanvases.emplace_back();
        _keyedCanvases[count].first = canvas;
        HierarchyPathInto(canvas->GameObject(), _keyedCanvases[count].second);
        ++count;
    }
    // Two canvases never share a hierarchy path, so this order is total and an unstable sort
    // (which needs no buffer) gives the stable one.
    const auto end = _keyedCanvases.begin() + static_cast<std::ptrdiff_t>(count);
    std::sort(_keyedCanvases.begin(), end, [](const auto& a, const auto& b) {
        if (a.first->SortOrder() != b.first->SortOrder()) return a.first->SortOrder() < b.first->SortOrder();
        return a.second < b.second;
    });
    _sortedCanvases.clear();
    for (auto it = _keyedCanvases.begin(); it != end; ++it)
        _sortedCanvases.push_back(it->first);
    return _sortedCanvases;
}

void UiSystem::LayoutAll() {
    const Vector2 screen = ScreenSize();
    for (Canvas* canvas : Canvases())
        canvas->Layout(screen);
}

Graphic* UiSystem::Raycast(Vector2 screenPoint) {
    const std::vector<Canvas*>& canvases = Canvases();  // a hit test changes no canvas
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (Graphic* hit = (*it)->Raycast(screenPoint)) return hit;
    }
    return nullptr;
}

const std::vector<const UiDrawList*>& UiSystem::BuildDrawLists() {
    _lists.clear();
    const std::vector<Canvas*>& canvases = Canvases();  // nothing below asks for it again
    const Vector2 screen = ScreenSize();
    for (int attempt = 0; attempt < 2; ++attempt) {
        _lists.clear();
        for (Canvas* canvas : canvases) {
            canvas->Layout(screen);
            _lists.push_back(&canvas->BuildDrawList(Atlas(), Fonts(), screen));
        }
        if (!Atlas().Overflowed()) break;
        // The glyph band filled up mid-frame: start it afresh and build every list again, so no
        // list refers to glyphs that were dropped. A frame that needs more glyphs than fit shows
        // the ones that did.
        if (attempt == 0) Atlas().ResetGlyphs();
    }
    return _lists;
}

void UiSystem::PlatformEvents() {
    LayoutAll();
}

}  // namespace eng
