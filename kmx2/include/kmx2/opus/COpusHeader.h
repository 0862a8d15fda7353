#pragma once

#include "tessel/CObject.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/String.h"

#include <map>
#include <string>

namespace kmx2::opus {

// The identification header of an Ogg Opus stream: 19 bytes, little-endian.
class COpusHeader : public tessel::CObject {
public:
    COpusHeader(int32_t channelCount, int32_t inputSampleRate, int32_t preSkip);
    // Writes the header into the block and sets its size.
    void write(tessel::IMemoryBlock* block) const;

private:
    int32_t m_channelCount;
    int32_t m_inputSampleRate;
    int32_t m_preSkip;
};

// The comment header: the vendor text and "key=value" comments in key order, padded so
// that the packet ends one byte short of a multiple of 255 with at least 512 zero bytes.
class COpusTags : public tessel::CObject {
public:
    // An empty vendor text takes libopus's version text.
    explicit COpusTags(const tessel::String& vendor);
    // An empty key is ignored; an existing key gets the new value.
    void add(const tessel::String& key, const tessel::String& value);
    void write(tessel::IMemoryBlock* block) const;

private:
    std::string m_vendor;
    // UTF-8 texts; byte order of the keys.
    std::map<std::string, std::string> m_comments;
};

} // namespace kmx2::opus
