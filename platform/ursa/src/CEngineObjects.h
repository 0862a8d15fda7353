#pragma once

// Objects the engine hands out everywhere: strings, enumerators, URIs.

#include "ursa/CInterface_Impl.h"
#include "ursa/INode.h"
#include "ursa/IString.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ursa::engine {

// The engine's string: UTF-8 narrow text with its UTF-16 form.
class CEngineString final : public CThreadSafeInterface_Impl<IString, 10> {
public:
    static IString* fromUtf8(const char* text, int32_t length);
    static IString* fromUtf8(const std::string& text);
    static IString* fromWide(const char16_t* text, int32_t length);

    uint32_t GetLength() override { return static_cast<uint32_t>(m_wide.size()); }
    const char* GetText() override { return m_narrow.c_str(); }
    const char16_t* GetWideText() override { return m_wide.c_str(); }

private:
    CEngineString(std::string narrow, std::u16string wide) : m_narrow(std::move(narrow)), m_wide(std::move(wide)) {}

    std::string m_narrow;
    std::u16string m_wide;
};

// The UTF-8 text of an engine string (any implementation), empty for null.
std::string textOf(IString* text);

// An enumerator over a fixed list of objects, offering them as `elementId`.
class CVectorEnum final : public CInterface_Impl<IEnum, 40> {
public:
    // Takes a reference to every element.
    CVectorEnum(std::vector<IInterface*> elements, int32_t elementId);
    ~CVectorEnum() override;

    uint32_t GetCount() override { return static_cast<uint32_t>(m_elements.size()); }
    bool HasMore() override;
    void Reset() override { m_position = 0; }
    IInterface* Next(int32_t id) override;
    IEnum* Clone() override;

private:
    std::vector<IInterface*> m_elements;
    int32_t m_elementId;
    size_t m_position = 0;
};

// A URI piece escaped: letters, digits and "-./:_" stay, every other byte becomes "%xx".
std::string escapeUriText(const std::string& text);
// The local path of a "file:" URI (no host, or "localhost"); none for other URIs.
std::optional<std::string> localPathOfFileUri(const std::string& uri);

// An engine "embobj:" URI taken apart: the source URI, the byte offset, the tree
// ("joliet" or "iso9660") and the path inside it ("" for the root, no leading "/").
struct SEmbeddedUri {
    std::string sourceUri;
    uint64_t offset = 0;
    bool joliet = false;
    std::string path;
};
std::optional<SEmbeddedUri> parseEmbeddedUri(const std::string& uri);
std::string composeEmbeddedUri(const SEmbeddedUri& parts);

} // namespace ursa::engine
