// A PNG read back for checking pixels of a screenshot, counted from the
// bottom-left as game and UI code count screen points.
#pragma once

#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace eng::test {

class PngImage {
public:
    explicit PngImage(const std::filesystem::path& path) {
        _pixels.reset(stbi_load(path.c_str(), &_width, &_height, &_channels, 4));
    }
    bool Loaded() const { return _pixels != nullptr; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// The pixel at a screen point, clamped to the image.
    Color At(float x, float y) const {
        const int px = std::clamp(static_cast<int>(x), 0, _width - 1);
        const int py = std::clamp(static_cast<int>(y), 0, _height - 1);
        const unsigned char* p = _pixels.get() + (static_cast<size_t>(_height - 1 - py) * _width + px) * 4;
        return Color::FromRGBA8(p[0], p[1], p[2], p[3]);
    }
    Color At(const Vector3& screen) const { return At(screen.x, screen.y); }

private:
    struct Free {
        void operator()(unsigned char* p) const { stbi_image_free(p); }
    };
    std::unique_ptr<unsigned char, Free> _pixels;
    int _width = 0, _height = 0, _channels = 0;
};

}  // namespace eng::test
