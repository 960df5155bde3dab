// Haptics that only remember what was asked, in order, for tests and bots to read back.
#pragma once

#include <optional>
#include <vector>

#include "engine/services/Haptics.h"

namespace eng {

class RecordingHaptics final : public Haptics {
public:
    struct Request {
        std::optional<HapticPattern> pattern;  ///< Empty for a plain vibration.
        bool operator==(const Request&) const = default;
    };

    void Play(HapticPattern pattern) override { _requests.push_back({pattern}); }
    void Vibrate() override { _requests.push_back({std::nullopt}); }
    bool HasDevice() const override { return false; }

    const std::vector<Request>& Requests() const { return _requests; }
    /// How many times the pattern was played.
    int Count(HapticPattern pattern) const;
    /// How many plain vibrations were asked for.
    int VibrationCount() const;
    void Clear() { _requests.clear(); }

private:
    std::vector<Request> _requests;
};

}  // namespace eng
