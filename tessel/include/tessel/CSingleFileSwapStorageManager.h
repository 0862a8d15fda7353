#pragma once

#include "tessel/CObject.h"
#include "tessel/ISwapStorageManager.h"

#include <string>

namespace tessel {

// Swap storage with one private file per block: made on the block's first `store` and
// removed when the block goes.
class CSingleFileSwapStorageManager : public CObject, public virtual ISwapStorageManager {
public:
    class CSwapStorageBlock : public CObject, public virtual ISwapStorageBlock {
    public:
        explicit CSwapStorageBlock(int64_t size);
        ~CSwapStorageBlock() override;
        CSwapStorageBlock(const CSwapStorageBlock&) = delete;
        CSwapStorageBlock& operator=(const CSwapStorageBlock&) = delete;

        int64_t getSize() override;
        void load(void* buffer) override;
        void store(const void* buffer) override;

        // The block's file, empty before the first `store`.
        std::string getFilePath() const { return m_path; }

    private:
        int64_t m_size;
        std::string m_path;
    };

    // A negative size raises CInvalidArgError.
    P<ISwapStorageBlock> createBlock(int32_t size) override;
};

} // namespace tessel
