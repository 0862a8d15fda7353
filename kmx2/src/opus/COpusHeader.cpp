#include "kmx2/opus/COpusHeader.h"

#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <opus/opus.h>

#include <cstring>

namespace kmx2::opus {

namespace {

std::string utf8(const tessel::String& text) {
    if (!text.get() || text->isNull())
        return {};
    tessel::String bytes = tessel::toUTF8(text);
    return std::string(reinterpret_cast<const char*>(bytes->getData()), size_t(bytes->getByteLength()));
}

void put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(char(uint8_t(value >> (8 * i))));
}

void store(tessel::IMemoryBlock* block, const std::string& bytes) {
    block->setSize(0);
    block->append(bytes.data(), int32_t(bytes.size()));
}

} // namespace

COpusHeader::COpusHeader(int32_t channelCount, int32_t inputSampleRate, int32_t preSkip)
    : m_channelCount(channelCount), m_inputSampleRate(inputSampleRate), m_preSkip(preSkip) {}

void COpusHeader::write(tessel::IMemoryBlock* block) const {
    std::string out = "OpusHead";
    put(out, 1, 1);
    put(out, uint32_t(m_channelCount), 1);
    put(out, uint32_t(m_preSkip), 2);
    put(out, uint32_t(m_inputSampleRate), 4);
    put(out, 0, 2);
    put(out, 0, 1);
    store(block, out);
}

COpusTags::COpusTags(const tessel::String& vendor) : m_vendor(utf8(vendor)) {
    if (m_vendor.empty())
        m_vendor = opus_get_version_string();
}

void COpusTags::add(const tessel::String& key, const tessel::String& value) {
    const std::string name = utf8(key);
    if (!name.empty())
        m_comments[name] = utf8(value);
}

void COpusTags::write(tessel::IMemoryBlock* block) const {
    std::string out = "OpusTags";
    put(out, uint32_t(m_vendor.size()), 4);
    out += m_vendor;
    put(out, uint32_t(m_comments.size()), 4);
    for (const auto& [key, value] : m_comments) {
        put(out, uint32_t(key.size() + value.size() + 1), 4);
        out += key;
        out += '=';
        out += value;
    }
    const size_t length = (out.size() + 767) / 255 * 255 - 1;
    out.resize(length, '\0');
    store(block, out);
}

} // namespace kmx2::opus
