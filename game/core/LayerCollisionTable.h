// Applies the authored layer collision table to the physics world when the
// scene starts. A pair naming an unknown layer is reported and skipped.
#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "game/core/LayerCollisionConfig.h"

namespace game {

class LayerCollisionTable : public eng::Component {
public:
    /// Before the objects of the scene collide for the first time.
    int ExecutionOrder() const override { return -800; }
    /// Returns how many pairs were applied.
    int Apply(const LayerCollisionConfig& config);

    void OnCreate() override;
    void Reflect(eng::Fields& f) override;

private:
    eng::AssetRef<LayerCollisionConfig> _config;
};

}  // namespace game
