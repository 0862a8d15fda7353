#pragma once

#include "tessel/win32/CFileVersion.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace tessel::win32 {

// The version resource of a PE file (.exe, .dll), read by our own bounded reader: every
// offset and size is checked against the file and the resource, and the version tree is
// read to a limited depth. A file that is no PE file, has no version resource or a broken
// one gives an empty resource; nothing is raised.
class CVersionResource {
public:
    // Blocks deeper than this are not read; a real resource is four deep.
    static constexpr int kMaxDepth = 8;

    explicit CVersionResource(const std::string& path);

    // The root block was found and is well formed.
    bool isLoaded() const { return !m_nodes.empty(); }
    // The fixed part, when it is there and carries its signature.
    bool getFixedFileVersion(SFixedFileVersion& version) const;
    // The first entry of "\VarFileInfo\Translation".
    bool getFirstTranslation(uint16_t& language, uint16_t& codePage) const;
    // "\StringFileInfo\<table>\<name>"; keys compare without regard to ASCII case.
    bool getString(const std::u16string& table, const std::u16string& name, std::u16string& value) const;

private:
    struct SNode {
        std::u16string key;
        uint16_t type = 0;
        size_t valueOffset = 0;
        size_t valueLength = 0;
        std::vector<size_t> children;
    };

    bool loadBlock(const std::string& path);
    // The block at `offset`, ending at most at `limit`; its index or -1 when it is broken.
    int64_t parseNode(size_t offset, size_t limit, int depth);
    // The node under the root along the keys, or -1.
    int64_t find(std::initializer_list<std::u16string> keys) const;

    std::vector<uint8_t> m_block;
    std::vector<SNode> m_nodes;
};

} // namespace tessel::win32
