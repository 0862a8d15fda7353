#pragma once

#include "tessel/CObject.h"
#include "tessel/IFloat.h"

namespace tessel {

class CFloat : public CObject, public virtual IFloat {
public:
    explicit CFloat(float value) : m_value(value) {}

    void setValue(float value) override { m_value = value; }
    float getValue() override { return m_value; }

private:
    float m_value;
};

} // namespace tessel
