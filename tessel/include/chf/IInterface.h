#pragma once

namespace chf {

// Root of the chunk-file interfaces; objects are deleted through it.
class IInterface {
public:
    virtual ~IInterface() = default;
};

} // namespace chf
