#pragma once

#include "tessel/CObject.h"
#include "tessel/IInt64.h"

namespace tessel {

class CInt64 : public CObject, public virtual IInt64 {
public:
    explicit CInt64(int64_t value) : m_value(value) {}

    void setValue(int64_t value) override { m_value = value; }
    int64_t getValue() override { return m_value; }

private:
    int64_t m_value;
};

} // namespace tessel
