// One end of a transporter: an actor that walks into its trigger is carried
// to the other end, unless it is already being carried (so arriving inside
// the far end's trigger does not send it straight back).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Transporter;

class TransporterPoint : public eng::Component {
public:
    /// Makes transporter the owner that this point hands actors to.
    void Init(Transporter* transporter) { _transporterOwner.Reset(transporter); }
    Transporter* Owner() const { return _transporterOwner.Get(); }

    void OnCreate() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void Reflect(eng::Fields& f) override;

private:
    eng::Ref<Transporter> _transporterOwner;
};

}  // namespace game
