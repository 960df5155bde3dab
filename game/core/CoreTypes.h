#pragma once

namespace game {

/// Session, persistent model, progression configuration, pools and helpers.
void RegisterCoreTypes();

}  // namespace game
