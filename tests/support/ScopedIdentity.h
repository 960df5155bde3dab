// Hands the engine an application identity for one test, as an executable does at start-up, and
// restores the one before when the test ends.
#pragma once

#include <utility>

#include "engine/core/Application.h"

namespace eng::test {

class ScopedIdentity {
public:
    explicit ScopedIdentity(ApplicationIdentity identity) : _previous(Application::Identity()) {
        Application::SetIdentity(std::move(identity));
    }
    ~ScopedIdentity() { Application::SetIdentity(_previous); }
    ScopedIdentity(const ScopedIdentity&) = delete;
    ScopedIdentity& operator=(const ScopedIdentity&) = delete;

private:
    ApplicationIdentity _previous;
};

}  // namespace eng::test
