// Calls back with the session's current chunk now and on every change (nullptr
// between chunks); nothing when no session runs. The subscription joins group.
#pragma once

#include <functional>

#include "engine/rx/SubscriptionGroup.h"

namespace game {

class Chunk;

void FollowSessionChunk(eng::SubscriptionGroup& group, std::function<void(const Chunk*)> onChunk);

}  // namespace game
