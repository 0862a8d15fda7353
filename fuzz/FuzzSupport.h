#pragma once

#include "tessel/CMemoryBlock.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/CURI.h"
#include "tessel/String.h"
#include "tessel/stringConv.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The input as a readable stream; the URI, when given, names it (loaders pick formats
// by extension).
inline tessel::P<tessel::CMemoryIOStream> streamOf(const uint8_t* data, size_t size, const char* uri = nullptr) {
    tessel::P<tessel::CMemoryBlock> block = tessel::make<tessel::CMemoryBlock>(int32_t(size), data);
    tessel::P<tessel::IURI> name = uri ? tessel::make<tessel::CURI>(tessel::String(uri)) : nullptr;
    return tessel::make<tessel::CMemoryIOStream>(block.get(), name.get());
}

inline tessel::String textOf(const uint8_t* data, size_t size) {
    return tessel::fromUTF8(reinterpret_cast<const char*>(data), int32_t(size));
}

// A private folder of the process, made once, for harnesses that parse files by name.
const std::string& scratchFolder();

// Writes the input to a file of that name in the scratch folder and gives its path.
std::string writeScratchFile(const char* name, const uint8_t* data, size_t size);

inline tessel::P<tessel::IURI> fileURI(const std::string& path) {
    return tessel::make<tessel::CURI>(tessel::fromUTF8(("file://" + path).c_str()));
}

// Inputs longer than this are cut: the parsers' own bounds are tested with small inputs.
constexpr size_t kMaxInput = 1 << 20;

} // namespace fuzz
