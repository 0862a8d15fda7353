#pragma once

#include "freeimage/IFreeImageReader.h"
#include "freeimage/IFreeImageWriter.h"

#include "tessel/CArray.h"
#include "tessel/IBase.h"
#include "tessel/ILog.h"
#include "tessel/IMemoryManager.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace freeimage {

// Makes the picture readers and writers; all of them share one FreeImage lock.
class IFreeImageFactory : public virtual tessel::IBase {
public:
    // The log of readers and writers made afterwards; null for the process-wide one.
    virtual void setLog(tessel::ILog* log) = 0;
    // Over the caller's bytes, which must outlive the reader.
    virtual tessel::P<IFreeImageReader> createReader(const void* data, int64_t size) = 0;
    virtual tessel::P<IFreeImageReader> createReader(const tessel::String& path, tessel::IMemoryManager* memory) = 0;
    virtual tessel::P<IFreeImageReader> createReader(const char16_t* path, tessel::IMemoryManager* memory) = 0;
    virtual tessel::P<IFreeImageWriter> createWriter() = 0;
    // Extensions without their dot, in FreeImage's order; with `writable` only those of
    // formats FreeImage can save.
    virtual tessel::P<tessel::CArray> getSupportedExtensions(bool writable) = 0;
};

// The process-wide factory, made on first use.
tessel::P<IFreeImageFactory>& getFreeImageFactory();

} // namespace freeimage
