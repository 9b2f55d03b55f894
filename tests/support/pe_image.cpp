// Reading the headers of a PE image (pe_image.h).

#include "pe_image.h"

uint32_t little_endian(const std::string &bytes, size_t at, size_t size)
{
    uint32_t value = 0;
    for (size_t i = 0; i < size && at + i < bytes.size(); ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

PeLayout pe_layout(const std::string &bytes)
{
    PeLayout layout;
    if (bytes.size() < 0x40 || bytes.compare(0, 2, "MZ") != 0)
        return layout;
    const size_t pe = little_endian(bytes, 0x3c, 4);
    const size_t optional = pe + 24;
    // The data directories follow 112 bytes of the optional header, 8 bytes each.
    const size_t directories = optional + 112;
    const size_t directory_size = 8;
    if (bytes.size() < directories + 6 * directory_size || bytes.compare(pe, 4, std::string("PE\0\0", 4)) != 0 ||
        little_endian(bytes, optional, 2) != 0x20b)
        return layout;
    layout.valid = true;
    layout.characteristics = static_cast<uint16_t>(little_endian(bytes, pe + 22, 2));
    layout.dll_characteristics = static_cast<uint16_t>(little_endian(bytes, optional + 70, 2));
    // Data directory 5 is the base relocation table.
    const size_t relocations = directories + 5 * directory_size;
    layout.relocations_rva = little_endian(bytes, relocations, 4);
    layout.relocations_size = little_endian(bytes, relocations + 4, 4);
    return layout;
}
