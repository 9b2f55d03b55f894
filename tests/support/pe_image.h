// Reading the headers of a PE image, the format of a Windows .exe.
#ifndef AUSWEG_TESTS_PE_IMAGE_H
#define AUSWEG_TESTS_PE_IMAGE_H

#include <cstddef>
#include <cstdint>
#include <string>

// The fields of the PE headers that decide where Windows may load the image.
struct PeLayout {
    bool valid = false;
    uint16_t characteristics = 0;
    uint16_t dll_characteristics = 0;
    uint32_t relocations_rva = 0;
    uint32_t relocations_size = 0;
};

// The unsigned little-endian number of `size` bytes (at most 4) at `at` of `bytes`; the
// bytes beyond the end count as zero.
uint32_t little_endian(const std::string &bytes, size_t at, size_t size);

// Reads the COFF header and the PE32+ optional header of an image; not valid when the
// bytes are no PE32+ image.
PeLayout pe_layout(const std::string &bytes);

#endif
