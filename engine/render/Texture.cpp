/*
 * Keeps a bitmap's bytes on the CPU, reads and writes single pixels, samples them at uv and builds
 * the named procedural textures. SetPixel and GetPixel share one row-by-row byte offset; Sample
 * wraps its indices first and then reads through GetPixel. Named passes a colour function to Make,
 * which evaluates it per pixel and stores the result with SetPixel. Whatever writes pixels after
 * construction also advances the version.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace eng {
namespace {

// Ids start at 1 and are not reused; the atomic counter keeps them distinct when textures are
// created on several threads.
uint64_t NextTextureId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

int WrapIndex(int i, int n, TextureWrap wrap) {
    if (wrap == TextureWrap::Clamp) return std::clamp(i, 0, n - 1);
    const int m = i % n;
    // The remainder of a negative index is negative in C++, so it is shifted up: -1 in a row of 4
    // becomes 3, the last texel.
    return m < 0 ? m + n : m;
}

template <class Fn>
std::shared_ptr<Texture> Make(int w, int h, TextureWrap wrap, Fn colorAt) {
    auto texture = std::make_shared<Texture>(w, h);
    texture->SetWrap(wrap);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Sampled at pixel centres in 0..1.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
            texture->SetPixel(x, y, colorAt(u, v));
        }
    }
    return texture;
}

}  // namespace

Texture::Texture(int width, int height, TextureFormat format)
    : _id(NextTextureId()), _width(std::max(width, 1)), _height(std::max(height, 1)), _format(format) {
    // Byte 255 everywhere means opaque white in RGBA8 and full alpha in A8. The size comes from
    // the clamped members, so there is at least one pixel.
    _pixels.assign(
        static_cast<size_t>(_width) * static_cast<size_t>(_height) * static_cast<size_t>(BytesPerPixel()),
        255);
}

// The byte count must match exactly, format included: a 2x2 texture takes 16 bytes as RGBA8 and 4
// as A8. A whole replacement is one version step, while SetPixel takes one per pixel.
bool Texture::SetPixels(std::vector<uint8_t> pixels) {
    if (pixels.size() != _pixels.size()) {
        Fail("Texture",
             std::to_string(pixels.size()) + " bytes given for a " + std::to_string(_width) + "x" +
                 std::to_string(_height) + " texture of " + std::to_string(_pixels.size()),
             "the pixels are unchanged");
        return false;
    }
    _pixels = std::move(pixels);
    ++_version;
    return true;
}

void Texture::SetPixel(int x, int y, const Color& color) {
    // Writes outside the bitmap are dropped without a version step, whereas GetPixel clamps to the
    // nearest edge pixel.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) *
                      static_cast<size_t>(BytesPerPixel());
    const uint32_t packed = color.ToPackedRGBA8();
    if (_format == TextureFormat::A8) {
        // Red sits in the lowest byte of the packed colour and alpha in the highest; A8 keeps just
        // the alpha.
        _pixels[at] = static_cast<uint8_t>(packed >> 24);
    } else {
        for (size_t i = 0; i < 4; ++i)
            _pixels[at + i] = static_cast<uint8_t>(packed >> (8 * i));
    }
    ++_version;
}

Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) *
                      static_cast<size_t>(BytesPerPixel());
    if (_format == TextureFormat::A8) return Color::FromRGBA8(255, 255, 255, _pixels[at]);
    return Color::FromRGBA8(_pixels[at], _pixels[at + 1], _pixels[at + 2], _pixels[at + 3]);
}

Color Texture::Sample(float u, float v) const {
    // Texel centres lie at half positions, so the shift makes whole numbers land on centres. With
    // width 4, u = 0.5 gives x = 1.5: an even blend of texels 1 and 2.
    const float x = u * static_cast<float>(_width) - 0.5f;
    const float y = v * static_cast<float>(_height) - 0.5f;
    // Floor, not a plain cast, which would round -0.5 to 0. At u = 0 the left neighbour is -1,
    // which Repeat takes from the far edge and Clamp from texel 0.
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    auto at = [&](int px, int py) {
        return GetPixel(WrapIndex(px, _width, _wrap), WrapIndex(py, _height, _wrap));
    };
    // Nearest starts again from the unshifted uv: with width 4, u = 0.3 lies in texel 1, though x0
    // is 0.
    if (_filter == TextureFilter::Nearest) {
        return at(static_cast<int>(std::floor(u * static_cast<float>(_width))),
                  static_cast<int>(std::floor(v * static_cast<float>(_height))));
    }
    const Color bottom = Color::LerpUnclamped(at(x0, y0), at(x0 + 1, y0), tx);
    const Color top = Color::LerpUnclamped(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(bottom, top, ty);
}

// Builds a new texture with its own id on each call, so a caller that wants to share one must keep
// the pointer.
std::shared_ptr<Texture> Texture::Named(const std::string& name) {
    if (name == "white") return Make(1, 1, TextureWrap::Repeat, [](float, float) { return Color::White(); });
    if (name == "dashes") {
        // One dash per texture repeat, soft at its ends and along its sides.
        return Make(64, 16, TextureWrap::Repeat, [](float u, float v) {
            // The ends fade over 1/40 of u, and the sides below over 1/8 of v.
            const float along = Mathf::Clamp01(std::min(u, 0.5f - u) * 40.f);
            const float across = Mathf::Clamp01((0.5f - std::fabs(v - 0.5f)) * 8.f);
            return Color(1, 1, 1, u < 0.5f ? along * across : 0.f);
        });
    }
    if (name == "softDisc") {
        return Make(64, 64, TextureWrap::Clamp, [](float u, float v) {
            const float r = 2.f * std::hypot(u - 0.5f, v - 0.5f);
            const float a = Mathf::Clamp01(1 - r);
            // Smoothstep, which flattens the fade at both ends: 0.25 becomes about 0.16, and 0.5
            // stays 0.5.
            return Color(1, 1, 1, a * a * (3 - 2 * a));
        });
    }
    if (name == "softSquare") {
        // Solid in the middle, soft over the outer fifth on each side.
        return Make(64, 64, TextureWrap::Clamp, [](float u, float v) {
            const float edge = std::max(std::fabs(u - 0.5f), std::fabs(v - 0.5f)) * 2;
            const float a = Mathf::Clamp01((1 - edge) * 5);
            return Color(1, 1, 1, a * a * (3 - 2 * a));
        });
    }
    if (name == "ring") {
        return Make(64, 64, TextureWrap::Clamp, [](float u, float v) {
            const float r = 2.f * std::hypot(u - 0.5f, v - 0.5f);
            // Opaque at radius 0.85 of the half width, falling to nothing 1/12 to either side,
            // about 0.77 and 0.93.
            return Color(1, 1, 1, Mathf::Clamp01(1 - std::fabs(r - 0.85f) * 12.f));
        });
    }
    if (name == "checker") {
        auto t = Make(8, 8, TextureWrap::Repeat, [](float u, float v) {
            // At pixel centres u * 8 is x + 0.5, so the cast gives back the pixel index and each
            // pixel is one square.
            const bool odd = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 == 1;
            return odd ? Color(0.8f, 0.8f, 0.8f, 1) : Color::White();
        });
        // Linear filtering would blur the one-pixel squares into each other.
        t->SetFilter(TextureFilter::Nearest);
        return t;
    }
    if (name == "gradient") {
        return Make(4, 64, TextureWrap::Clamp, [](float, float v) { return Color(1, 1, 1, 1 - v); });
    }
    return nullptr;
}

}  // namespace eng
