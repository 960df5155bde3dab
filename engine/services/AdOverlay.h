// The full-screen stand-in for an advertisement: a dark card titled "Advertisement" with a
// countdown and a close button, over a backdrop that takes every touch. The countdown runs on the
// real clock (also headless, where the card exists as UI objects without being drawn). It ends by
// itself when the countdown runs out (watched), by its close button or Close() (not watched), or
// when its objects are destroyed, for example by a scene load (not watched). The finish callback
// runs exactly once, at that moment.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class Button;
class Text;

class AdOverlay final : public Component {
public:
    enum class Kind { Interstitial, Rewarded };
    using Finished = std::function<void(bool watched)>;

    /// Builds the overlay in the current scene; seconds of countdown on the real clock.
    static AdOverlay* Create(Kind kind, const std::string& placement, double seconds, Finished onFinished);

    Kind GetKind() const { return _kind; }
    const std::string& Placement() const { return _placement; }
    /// Real seconds left on the countdown.
    double Remaining() const;
    Button* CloseButton() const { return _closeButton.Get(); }
    Text* CountdownText() const { return _countdown.Get(); }

    /// Closes before the end, as the close button does.
    void Close() { Finish(false); }
    /// Forgets the finish callback (its receiver is going away) and removes the overlay.
    void Abandon();

    void Update() override;
    void OnDestroy() override;

private:
    void Finish(bool watched);
    void RefreshCountdown();

    Kind _kind = Kind::Interstitial;
    std::string _placement;
    double _endTime = 0;  ///< Real clock.
    Finished _onFinished;
    bool _finished = false;
    int _shownSeconds = -1;
    Ref<Button> _closeButton;
    Ref<Text> _countdown;
};

}  // namespace eng
