// A tween made of other tweens and callbacks on one timeline:
//     auto seq = Sequence::Create();
//     seq.Append(Tween::LocalMove(icon, burst, 0.3f)).AppendInterval(delay)
//        .Append(Tween::Move(icon, counter, 0.6f).SetEase(Ease::InQuad)).AppendCallback([=] { Land(); });
// Tweens added are controlled by the sequence (their own Kill, Pause... are ignored) and read their
// start values when the timeline reaches them. Items are added before the sequence first runs;
// additions to a running sequence are ignored with a warning. The sequence eases its timeline
// (Linear by default); loops, delay, callbacks and control work as for any Tween.
#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace eng {

class Sequence : public Tween {
public:
    /// An inactive handle.
    Sequence() = default;
    /// A new, empty sequence in the current engine.
    static Sequence Create();

    /// Adds tween after everything appended so far.
    Sequence& Append(const Tween& tween);
    /// Adds tween at the start time of the tween appended, inserted or joined last.
    Sequence& Join(const Tween& tween);
    /// Adds tween starting at time seconds, leaving the append position where it is.
    Sequence& Insert(float time, const Tween& tween);
    /// Moves the append position on by seconds.
    Sequence& AppendInterval(float seconds);
    /// Runs callback when the timeline reaches the append position.
    Sequence& AppendCallback(std::function<void()> callback);
    /// Runs callback when the timeline reaches time seconds.
    Sequence& InsertCallback(float time, std::function<void()> callback);

private:
    explicit Sequence(std::weak_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
    std::shared_ptr<detail::SequenceCore> SequenceCore() const;
    void Add(double start, const Tween& tween, bool append);
};

}  // namespace eng
