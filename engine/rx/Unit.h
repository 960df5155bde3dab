#pragma once
// The payload of a stream that carries no value: EventStream<> is EventStream<Unit>.

namespace eng {

struct Unit {
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

}  // namespace eng
