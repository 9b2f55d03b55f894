// Reading the version resource of a Windows program (version_resource.h).

#include "version_resource.h"

#include "pe_image.h"
#include "utf16.h"

// Parses a node's header, key and value, then calls itself for the children, each bounded by its
// parent's end. One child that does not fit fails the whole tree. Values stay raw bytes until
// text_of decodes them.
std::optional<VersionNode> version_node(const std::string &bytes, size_t base, size_t at, size_t end)
{
    // Rounds up to a multiple of four counted from base, not from the start of bytes: with base 2,
    // offset 7 becomes 10.
    const auto aligned = [base](size_t offset) { return base + ((offset - base + 3) & ~size_t{3}); };
    const size_t length = little_endian(bytes, at, 2);
    if (length < 6 || at + length > end || end > bytes.size())
        return std::nullopt;
    const size_t node_end = at + length;
    VersionNode node;
    node.text = little_endian(bytes, at + 4, 2) == 1;
    // The value's length counts UTF-16 units in a text, bytes otherwise.
    const size_t value_size = static_cast<size_t>(little_endian(bytes, at + 2, 2)) * (node.text ? 2U : 1U);
    std::u16string key;
    size_t offset = at + 6;
    for (; offset + 2 <= node_end && little_endian(bytes, offset, 2) != 0; offset += 2)
        key += static_cast<char16_t>(little_endian(bytes, offset, 2));
    node.key = utf8_of(key);
    offset = aligned(offset + 2);
    if (offset + value_size > node_end)
        return std::nullopt;
    node.value = bytes.substr(offset, value_size);
    // The recursive call refuses a length under 6, so each step moves forward. Padding after the
    // last child may carry offset past node_end, which also ends the loop.
    for (offset = aligned(offset + value_size); offset < node_end;
         offset = aligned(offset + little_endian(bytes, offset, 2))) {
        std::optional<VersionNode> child = version_node(bytes, base, offset, node_end);
        if (!child)
            return std::nullopt;
        node.children.push_back(std::move(*child));
    }
    return node;
}

std::string text_of(const VersionNode &node)
{
    std::u16string units;
    for (size_t at = 0; at + 2 <= node.value.size() && little_endian(node.value, at, 2) != 0; at += 2)
        units += static_cast<char16_t>(little_endian(node.value, at, 2));
    return utf8_of(units);
}
