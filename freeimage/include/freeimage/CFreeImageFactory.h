#pragma once

#include "freeimage/IFreeImageFactory.h"

#include "tessel/CObject.h"
#include "tessel/IMutex.h"

namespace freeimage {

// Owns the FreeImage lock and FreeImage's message handler while it lives.
class CFreeImageFactory : public tessel::CObject, public virtual IFreeImageFactory {
public:
    CFreeImageFactory();
    ~CFreeImageFactory() override;

    void setLog(tessel::ILog* log) override;
    tessel::P<IFreeImageReader> createReader(const void* data, int64_t size) override;
    tessel::P<IFreeImageReader> createReader(const tessel::String& path, tessel::IMemoryManager* memory) override;
    tessel::P<IFreeImageReader> createReader(const char16_t* path, tessel::IMemoryManager* memory) override;
    tessel::P<IFreeImageWriter> createWriter() override;
    tessel::P<tessel::CArray> getSupportedExtensions(bool writable) override;

private:
    tessel::P<tessel::IMutex> m_lock;
    tessel::P<tessel::ILog> m_log;
};

} // namespace freeimage
