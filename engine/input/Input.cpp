/*
 * Forwards each query from game code to the InputSystem of the current engine, looked up again on
 * every call, so no pointer to it is kept here. Without an engine the calls fall back to neutral
 * values: no touches, keys up, zero vectors and a 540 by 960 screen.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace eng {

InputSystem* Input::System() {
    Engine* engine = Engine::Current();
    return engine ? &engine->GetSystem<InputSystem>() : nullptr;
}

int Input::TouchCount() {
    const InputSystem* input = System();
    return input ? static_cast<int>(input->Touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    const InputSystem* input = System();
    // The sign is tested before the cast to size_t, since -1 would turn into a huge index. With
    // two touches, 0 and 1 pass and 2 gets the canceled touch.
    if (!input || index < 0 || index >= static_cast<int>(input->Touches().size())) {
        Touch none;
        none.phase = TouchPhase::Canceled;
        return none;
    }
    return input->Touches()[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::Touches() {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<Touch> kNone;
    const InputSystem* input = System();
    return input ? input->Touches() : kNone;
}

bool Input::GetKey(Key key) {
    const InputSystem* input = System();
    return input && input->GetKey(key);
}

bool Input::GetKeyDown(Key key) {
    const InputSystem* input = System();
    return input && input->GetKeyDown(key);
}

bool Input::GetKeyUp(Key key) {
    const InputSystem* input = System();
    return input && input->GetKeyUp(key);
}

Vector2 Input::MousePosition() {
    const InputSystem* input = System();
    return input ? input->MousePosition() : Vector2::Zero();
}

Vector2 Input::MouseScrollDelta() {
    const InputSystem* input = System();
    return input ? input->MouseScrollDelta() : Vector2::Zero();
}

int Input::ScreenWidth() {
    return ScreenSize().x;
}

int Input::ScreenHeight() {
    return ScreenSize().y;
}

Vector2Int Input::ScreenSize() {
    const InputSystem* input = System();
    return input ? input->ScreenSize() : Vector2Int{540, 960};
}

}  // namespace eng
