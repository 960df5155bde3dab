// Base of the game's managers: one live instance per type, found in the scene
// on first use and cached. Once an instance has been destroyed the type is
// shutting down and Instance() answers nullptr with a warning, so code that
// runs during teardown must test for it, until a new instance is created (the
// next scene's). The state belongs to one engine (a new engine — a test, a
// relaunch — starts fresh).
#pragma once

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

template <class T>
class Singleton : public eng::Component {
public:
    static T* Instance() {
        State& state = GetState();
        if (state.shuttingDown) {
            eng::Log::Warning("[Singleton] Instance '" + TypeLabel() +
                              "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard<std::mutex> lock(state.lock);
        if (!state.instance) {
            if (eng::Engine* engine = eng::Engine::Current()) {
                state.instance.Reset(engine->ActiveScene().template FindObjectOfType<T>());
            }
        }
        return state.instance.Get();
    }

protected:
    /// A new instance ends a shutdown: the next scene brings its own managers, and they must be
    /// found, not the answer left over from the scene that went away.
    Singleton() { GetState().shuttingDown = false; }
    void OnDestroy() override { GetState().shuttingDown = true; }

private:
    struct State {
        uint64_t engineId = 0;
        bool shuttingDown = false;
        std::mutex lock;
        eng::Ref<T> instance;
    };

    static State& GetState() {
        static State state;
        const uint64_t engineId = eng::Engine::Current() ? eng::Engine::Current()->Id() : 0;
        if (state.engineId != engineId) {
            state.engineId = engineId;
            state.shuttingDown = false;
            state.instance.Reset();
        }
        return state;
    }

    static std::string TypeLabel() {
        if (const eng::TypeInfo* info = eng::TypeRegistry::Find(std::type_index(typeid(T))))
            return info->name;
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        return status == 0 && name ? name.get() : typeid(T).name();
    }
};

}  // namespace game
