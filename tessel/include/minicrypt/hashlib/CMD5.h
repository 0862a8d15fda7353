#pragma once

#include "minicrypt/hashlib/CAbstractHash.h"

#include <cstdint>

struct evp_md_ctx_st;

namespace minicrypt::hashlib {

// MD5 (RFC 1321) through OpenSSL's digest interface.
class CMD5 : public CAbstractHash {
public:
    CMD5();
    ~CMD5() override;
    CMD5(const CMD5&) = delete;
    CMD5& operator=(const CMD5&) = delete;

    // Reads the stream in blocks of 1 MiB.
    void update(tessel::IInStream* stream) override;
    // 16 bytes. The first request finishes the digest and keeps it; updates after it
    // change nothing.
    tessel::P<tessel::CMemoryBlock> getDigest() override;

protected:
    void updateBytes(const void* data, size_t length) override;

private:
    evp_md_ctx_st* m_context;
    bool m_finished = false;
    uint8_t m_digest[16] = {};
};

} // namespace minicrypt::hashlib
