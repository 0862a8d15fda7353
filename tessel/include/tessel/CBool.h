#pragma once

#include "tessel/CObject.h"
#include "tessel/IBool.h"

namespace tessel {

class CBool : public CObject, public virtual IBool {
public:
    explicit CBool(bool value) : m_value(value) {}

    void setValue(bool value) override { m_value = value; }
    bool getValue() override { return m_value; }

private:
    bool m_value;
};

} // namespace tessel
