#pragma once

#include "tessel/CObject.h"
#include "tessel/IInt.h"

namespace tessel {

class CInt : public CObject, public virtual IInt {
public:
    explicit CInt(int32_t value) : m_value(value) {}

    void setValue(int32_t value) override { m_value = value; }
    int32_t getValue() override { return m_value; }

private:
    int32_t m_value;
};

} // namespace tessel
