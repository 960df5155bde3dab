// How a force passed to Rigidbody::AddForce and its relatives is applied.
#pragma once

namespace eng {

enum class ForceMode {
    Force = 0,           ///< Continuous force (N), spread over the next step: dv = F * dt / m.
    Acceleration = 5,    ///< Continuous acceleration (m/s²), mass ignored: dv = a * dt.
    Impulse = 1,         ///< Instant impulse (N·s): dv = J / m.
    VelocityChange = 2,  ///< Instant velocity change (m/s), mass ignored: dv = v.
};

}  // namespace eng
