#pragma once

#include "tessel/CObject.h"
#include "tessel/String.h"

#include <array>
#include <cstdint>

namespace tessel {

// A network adapter's hardware address. Of its eight bytes the first six are the
// address in transmission order; the other two are kept as given.
class CMacAddress : public CObject {
public:
    using Bytes = std::array<uint8_t, 8>;

    explicit CMacAddress(const Bytes& address);
    // Six pairs of hexadecimal digits, either all separated by "-" or by ":" or not at
    // all; anything else throws CException "Could not parse mac address '<text>'".
    explicit CMacAddress(const String& text);

    const Bytes& getAddress() const { return m_address; }
    // "00-1A-2B-3C-4D-5E"
    String toString() override;

private:
    Bytes m_address{};
};

} // namespace tessel
