#include "minicrypt/hashlib/CMD5.h"

#include "minicrypt/hashlib/hashlib.h"
#include "tessel/CException.h"

#include <memory>
#include <openssl/evp.h>

namespace minicrypt::hashlib {

using namespace tessel;

namespace {

constexpr int32_t BLOCK_SIZE = 1048576;

} // namespace

CMD5::CMD5() : m_context(EVP_MD_CTX_new()) {
    if (!m_context || EVP_DigestInit_ex(m_context, EVP_md5(), nullptr) != 1) {
        EVP_MD_CTX_free(m_context);
        throw CError(u"MD5 is not available");
    }
}

CMD5::~CMD5() {
    EVP_MD_CTX_free(m_context);
}

void CMD5::updateBytes(const void* data, size_t length) {
    if (m_finished || length == 0)
        return;
    EVP_DigestUpdate(m_context, data, length);
}

void CMD5::update(IInStream* stream) {
    std::unique_ptr<uint8_t[]> block(new uint8_t[BLOCK_SIZE]);
    for (;;) {
        const int32_t count = stream->read(block.get(), BLOCK_SIZE);
        if (count <= 0)
            break;
        updateBytes(block.get(), size_t(count));
    }
}

P<CMemoryBlock> CMD5::getDigest() {
    if (!m_finished) {
        unsigned int length = 0;
        EVP_DigestFinal_ex(m_context, m_digest, &length);
        m_finished = true;
    }
    return make<CMemoryBlock>(int32_t(sizeof m_digest), m_digest);
}

P<IHash> createMD5() {
    return make<CMD5>();
}

String getMediaTempFileExtension() {
    return String(u".vlmmediafiletmp");
}

} // namespace minicrypt::hashlib
