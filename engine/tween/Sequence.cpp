/*
 * Places tweens and callbacks on the timeline held by a sequence core. Each call locks the weak
 * handle first, so an inactive handle makes it do nothing. Two marks in the core steer placement:
 * cursor, where the next append lands, and lastStart, which a join reuses.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/tween/TweenSystem.h"

namespace eng {

Sequence Sequence::Create() {
    TweenSystem* system = TweenSystem::Current();
    if (!system) return Sequence();
    auto core = std::make_shared<detail::SequenceCore>();
    core->ease = Ease::Linear;
    Sequence handle(core);
    system->Add(std::move(core));
    return handle;
}

std::shared_ptr<detail::SequenceCore> Sequence::SequenceCore() const {
    return std::static_pointer_cast<detail::SequenceCore>(Core());
}

void Sequence::Add(double start, const Tween& tween, bool append) {
    auto sequence = SequenceCore();
    if (!sequence) return;
    auto child = tween.Core();
    if (!sequence->AddTween(start, child)) return;
    // A refused tween has returned above, so it moves neither mark and leaves no gap on the
    // timeline.
    sequence->lastStart = start;
    // The full duration counts delay and loops: appended at 1 s with a delay of 0.5 s and two
    // loops of 1 s, the tween moves the cursor to 3.5.
    if (append) sequence->cursor = start + child->FullDuration();
}

Sequence& Sequence::Append(const Tween& tween) {
    if (auto sequence = SequenceCore()) Add(sequence->cursor, tween, true);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (auto sequence = SequenceCore()) Add(sequence->lastStart, tween, false);
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    Add(std::max(time, 0.0f), tween, false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto sequence = SequenceCore()) {
        if (sequence->Running()) return *this;
        sequence->cursor += std::max(seconds, 0.0f);
        // An interval with nothing after it still lengthens the loop.
        sequence->duration = std::max(sequence->duration, sequence->cursor);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto sequence = SequenceCore()) sequence->AddCallback(sequence->cursor, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (auto sequence = SequenceCore()) sequence->AddCallback(std::max(time, 0.0f), std::move(callback));
    return *this;
}

}  // namespace eng
