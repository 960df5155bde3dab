#pragma once
// The shapes an Image can draw without any art: plain and rounded rectangles, circles and a small
// set of procedural icons, all white masks tinted by the image colour.

#include <cstdint>

namespace eng {

enum class ImageShape : std::uint8_t {
    Rectangle = 0,
    RoundedRectangle = 1,  ///< Corner radius from Image::CornerRadius.
    Circle = 2,            ///< An ellipse filling the rect (a circle with preserveAspect).
    // Icons, drawn in a square cell; use preserveAspect to keep them square in any rect.
    Play = 3,   ///< Triangle pointing right.
    Pause = 4,  ///< Two bars.
    Gear = 5,   ///< Cog with eight teeth and a hole.
    Cross = 6,  ///< Diagonal cross (close).
    Check = 7,  ///< Tick mark.
    Coin = 8,   ///< Disc with an engraved ring.
    Arrow = 9,  ///< Arrow pointing right (+x); rotate the Transform for other directions.
    Star = 10,  ///< Five-pointed star.
    Heart = 11,
    Lock = 12,  ///< Padlock.
    Key = 13,
    Speaker = 14,  ///< Loudspeaker with two sound waves.
};

/// Number of icon shapes (Play .. Speaker).
inline constexpr int kImageIconCount = 12;

inline constexpr bool IsIcon(ImageShape shape) {
    return static_cast<int>(shape) >= static_cast<int>(ImageShape::Play) &&
           static_cast<int>(shape) <= static_cast<int>(ImageShape::Speaker);
}

}  // namespace eng
