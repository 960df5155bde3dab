// A point the camera rig may frame, known to the camera controller by an id
// while the component is enabled.
#pragma once

#include "engine/core/Component.h"

namespace game {

class CameraGroupTarget : public eng::Component {
public:
    int Id() const { return _id; }
    void SetId(int id) { _id = id; }

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(eng::Fields& f) override;

private:
    int _id = 0;
};

}  // namespace game
