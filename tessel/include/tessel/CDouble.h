#pragma once

#include "tessel/CObject.h"
#include "tessel/IDouble.h"

namespace tessel {

class CDouble : public CObject, public virtual IDouble {
public:
    explicit CDouble(double value) : m_value(value) {}

    void setValue(double value) override { m_value = value; }
    double getValue() override { return m_value; }

private:
    double m_value;
};

} // namespace tessel
