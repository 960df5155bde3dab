// A headless engine with a virtual screen and helpers to build small canvases, shared by the UI
// tests. Pointer input goes through the real InputSystem's scripted source.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng::test {

/// Logs every pointer event it receives as "name:event".
class PointerRecorder final : public Component,
                              public IPointerDownHandler,
                              public IPointerUpHandler,
                              public IPointerClickHandler,
                              public IInitializePotentialDragHandler,
                              public IBeginDragHandler,
                              public IDragHandler,
                              public IEndDragHandler {
public:
    std::vector<std::string>* log = nullptr;
    PointerEventData last;

    void OnPointerDown(PointerEventData& d) override { Record("down", d); }
    void OnPointerUp(PointerEventData& d) override { Record("up", d); }
    void OnPointerClick(PointerEventData& d) override { Record("click", d); }
    void OnInitializePotentialDrag(PointerEventData& d) override { Record("potential", d); }
    void OnBeginDrag(PointerEventData& d) override { Record("begin", d); }
    void OnDrag(PointerEventData& d) override { Record("drag", d); }
    void OnEndDrag(PointerEventData& d) override { Record("end", d); }

private:
    void Record(const char* what, const PointerEventData& d) {
        last = d;
        if (log) log->push_back(GameObject().Name() + ":" + what);
    }
};

class UiFixture : public ::testing::Test {
protected:
    UiFixture() { SetScreen(1080, 1920); }

    void SetScreen(int width, int height) { Input::System()->SetVirtualScreen({width, height}); }
    ScriptedInput& Script() { return Input::System()->Scripted(); }
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i)
            engine.StepFrame(1.0f / 60.0f);
    }
    /// A frame in which finger 0 does one thing.
    void Down(Vector2 p, int finger = 0) {
        Script().PointerDown(finger, p);
        Frame();
    }
    void MoveTo(Vector2 p, int finger = 0) {
        Script().PointerMove(finger, p);
        Frame();
    }
    void Up(Vector2 p, int finger = 0) {
        Script().PointerUp(finger, p);
        Frame();
    }
    void Tap(Vector2 p) {
        Down(p);
        Up(p);
    }

    /// A root canvas scaled from the 1080 x 1920 reference, matching the width.
    GameObject* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0, float match = 0.0f) {
        GameObject* go = GameObject::Create(name);
        auto* canvas = go->AddComponent<Canvas>();
        canvas->SetSortOrder(sortOrder);
        go->AddComponent<CanvasScaler>()->SetMatchWidthOrHeight(match);
        return go;
    }
    /// A child with a RectTransform; position and size in parent units.
    static RectTransform& AddRect(GameObject* parent, const std::string& name, Vector2 anchorMin,
                                  Vector2 anchorMax, Vector2 position, Vector2 size,
                                  Vector2 pivot = {0.5f, 0.5f}) {
        GameObject* go = GameObject::Create(name, &parent->Transform());
        RectTransform& rect = RectTransform::Of(*go);
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetPivot(pivot);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }
    /// A centre-anchored image; position is the centre's offset from the parent's centre.
    static Image& AddImage(GameObject* parent, const std::string& name, Vector2 position, Vector2 size) {
        RectTransform& rect = AddRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        return *rect.GameObject().AddComponent<Image>();
    }
    UiSystem& Ui() { return engine.GetSystem<UiSystem>(); }
    EventSystem& Events() { return engine.GetSystem<EventSystem>(); }

    Engine engine{Engine::Options{}};
};

}  // namespace eng::test
