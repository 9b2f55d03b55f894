// Reading the version resource of a Windows program, as Explorer's Details tab does.
#ifndef AUSWEG_TESTS_VERSION_RESOURCE_H
#define AUSWEG_TESTS_VERSION_RESOURCE_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// One node of a version resource (VS_VERSIONINFO, StringFileInfo, a string table, a
// string, VarFileInfo, a Var): its key, its value's bytes, and the nodes it holds.
struct VersionNode {
    std::string key;
    std::string value;
    bool text = false; // the value is UTF-16 text
    std::vector<VersionNode> children;

    // The child keyed `name`, or null.
    const VersionNode *child(const std::string &name) const
    {
        for (const VersionNode &node : children)
            if (node.key == name)
                return &node;
        return nullptr;
    }
};

// Reads the node at `at` of `bytes`, whose fields are aligned to 32 bits from `base`
// and which must end by `end`; nothing when it does not fit there.
std::optional<VersionNode> version_node(const std::string &bytes, size_t base, size_t at, size_t end);

// The text of a node whose value is UTF-16, up to its terminating zero, as UTF-8.
std::string text_of(const VersionNode &node);

#endif
