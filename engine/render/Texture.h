// A bitmap on the CPU (RGBA8 or alpha-only A8) that materials and overlays
// sample. The renderer uploads it by Id() and again whenever Version() changes.
// The procedural textures the game's looks are built from come from Named().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace eng {

enum class TextureFormat : uint8_t {
    RGBA8,  ///< 4 bytes per pixel: r, g, b, a.
    A8,     ///< 1 byte per pixel, sampled as (1, 1, 1, a).
};

enum class TextureWrap : uint8_t { Repeat, Clamp };
enum class TextureFilter : uint8_t { Linear, Nearest };

class Texture {
public:
    /// A width x height texture of one colour. [Limit: width, height >= 1; smaller becomes 1]
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8);

    uint64_t Id() const { return _id; }
    uint64_t Version() const { return _version; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    TextureFormat Format() const { return _format; }
    int BytesPerPixel() const { return _format == TextureFormat::RGBA8 ? 4 : 1; }
    /// Rows bottom to top (row 0 is v = 0), no padding.
    const std::vector<uint8_t>& Pixels() const { return _pixels; }

    TextureWrap Wrap() const { return _wrap; }
    void SetWrap(TextureWrap wrap) {
        _wrap = wrap;
        ++_version;
    }
    TextureFilter Filter() const { return _filter; }
    void SetFilter(TextureFilter filter) {
        _filter = filter;
        ++_version;
    }

    /// Replaces all pixels; false (and a log line) when the size does not match.
    bool SetPixels(std::vector<uint8_t> pixels);
    void SetPixel(int x, int y, const Color& color);
    Color GetPixel(int x, int y) const;
    /// Colour at uv with wrap and bilinear filtering as the GPU would sample it.
    Color Sample(float u, float v) const;

    /// Procedural textures: "white"; "dashes" (a soft-edged dash over the first half of u,
    /// transparent after it: the dashed path line); "softDisc" (white disc fading to transparent:
    /// blob shadows and particles); "softSquare" (the same, square: shadows of boxes); "ring";
    /// "checker" (8 x 8 grey and white); "gradient" (alpha from 1 at v = 0 to 0 at v = 1).
    /// nullptr for any other name.
    static std::shared_ptr<Texture> Named(const std::string& name);

private:
    uint64_t _id;
    uint64_t _version = 1;
    int _width;
    int _height;
    TextureFormat _format;
    TextureWrap _wrap = TextureWrap::Repeat;
    TextureFilter _filter = TextureFilter::Linear;
    std::vector<uint8_t> _pixels;
};

}  // namespace eng
