#pragma once

#include "tessel/CObject.h"
#include "tessel/String.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace tessel {

// A MIME type as written: the text before "/" and everything after it, parameters
// included. No case folding and no check of the characters.
class CMimeType : public CObject {
public:
    // Type and subtype empty.
    CMimeType();
    // "type/subtype", or a file extension with its dot (".jpg") looked up in the built-in
    // table. Anything but exactly one "/" raises CException "Incomplete Mimetype: " followed
    // by the text split (for an extension, its type: nothing when it is unknown).
    explicit CMimeType(const String& text);
    CMimeType(const String& type, const String& subtype);
    CMimeType(const CMimeType& other);

    bool isEmpty();
    // type "/" subtype
    String toString() override;

    String type;
    String subtype;
};

// The built-in table from file extensions (lower case, with the dot) to MIME types.
class CStringMap {
public:
    CStringMap();

    // The MIME type of an extension, ASCII letters compared without case; "" when unknown.
    const char* lookup(const char* extension) const;
    // Rows read from the built-in list; a later row for an extension replaces the earlier one.
    int32_t getRowCount() const { return m_rowCount; }
    int32_t getCount() const { return int32_t(m_map.size()); }

private:
    std::unordered_map<std::string, const char*> m_map;
    int32_t m_rowCount = 0;
};

} // namespace tessel
