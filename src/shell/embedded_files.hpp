// The files the build packs into the program from assets/, by key.
#pragma once

#include <cstddef>
#include <span>

namespace zp {

struct EmbeddedFile {
    const char* key;
    const unsigned char* data;
    size_t size;
};

std::span<const EmbeddedFile> embedded_files();

}  // namespace zp
