// PNG pictures through libpng's simplified API: decoded to RGB, alpha dropped
// but for the window icon, whose soft edge needs it.
#include <png.h>

#include <cstring>

#include "platform/platform.hpp"

namespace zp {

// Turns PNG bytes into packed pixels and back, with Picture as the form in between. Decoding sets
// the size only after libpng has delivered all the pixels, so every failure returns a picture
// whose empty() is true. The alpha flag set here tells icon_argb whether the top byte can be used.
Picture decode_png(std::span<const uint8_t> bytes, bool keep_alpha) {
    Picture pic;
    if (bytes.empty()) return pic;
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return pic;
    // Read with alpha and ignore it: compositing would darken edges that
    // the artwork already keeps off pure black.
    img.format = PNG_FORMAT_RGBA;
    // The format must be set first, since PNG_IMAGE_SIZE works out the bytes per pixel from it.
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(img));
    if (img.width == 0 || img.height == 0 ||
        !png_image_finish_read(&img, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&img);
        return pic;
    }
    pic.w = static_cast<int>(img.width);
    pic.h = static_cast<int>(img.height);
    pic.px.resize(static_cast<size_t>(pic.w) * pic.h);
    for (size_t i = 0; i < pic.px.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        // Bytes 12 34 56 (hex) pack to 0x123456; the top byte stays 0 unless alpha is kept.
        pic.px[i] = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
        if (keep_alpha) pic.px[i] |= uint32_t{p[3]} << 24;
    }
    pic.alpha = keep_alpha;
    return pic;
}

// Without alpha the test is for exactly 0: 0x000001 becomes 0xFF000001, while 0 stays 0 and so
// clear.
std::vector<uint32_t> icon_argb(const Picture& pic) {
    std::vector<uint32_t> argb(pic.px.size());
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = pic.alpha ? pic.px[i] : pic.px[i] ? (0xFF000000u | pic.px[i]) : 0u;
    return argb;
}

bool write_png(const std::string& path, const Picture& pic) {
    // A pixel vector shorter than w * h would be read past its end below; a longer one is accepted
    // and its surplus ignored.
    if (pic.empty() || pic.px.size() < static_cast<size_t>(pic.w) * pic.h) return false;
    std::vector<uint8_t> rgb(static_cast<size_t>(pic.w) * pic.h * 3);
    for (size_t i = 0; i < static_cast<size_t>(pic.w) * pic.h; ++i) {
        rgb[i * 3] = static_cast<uint8_t>(pic.px[i] >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(pic.px[i] >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(pic.px[i]);
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(pic.w);
    img.height = static_cast<png_uint_32>(pic.h);
    img.format = PNG_FORMAT_RGB;
    // The row stride of 0 tells libpng that the rows are tightly packed, as rgb is filled.
    const bool ok = png_image_write_to_file(&img, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&img);
    return ok;
}

}  // namespace zp
