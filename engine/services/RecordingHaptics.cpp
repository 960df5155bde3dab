/*
 * Answers questions about the recorded requests by scanning the list anew on each call, so the
 * counts follow Clear at once.
 */
#include "engine/services/RecordingHaptics.h"

#include <algorithm>

namespace eng {

int RecordingHaptics::Count(HapticPattern pattern) const {
    return static_cast<int>(std::count_if(_requests.begin(), _requests.end(),
                                          [&](const Request& r) { return r.pattern == pattern; }));
}

// A pattern request is not counted here.
int RecordingHaptics::VibrationCount() const {
    return static_cast<int>(
        std::count_if(_requests.begin(), _requests.end(), [](const Request& r) { return !r.pattern; }));
}

}  // namespace eng
