#pragma once

#include "tessel/CObject.h"
#include "tessel/IVariant.h"
#include "tessel/String.h"

#include <cstdint>

namespace tessel {

// A variant holding one value fixed at construction.
template <class T> class CVariant : public virtual IVariant, public CObject {
public:
    explicit CVariant(const T& value) : m_value(value) {}

    virtual T getValue() { return m_value; }

private:
    T m_value;
};

class CVariantNull : public virtual IVariant, public CObject {
public:
    // "null"
    String asString() override;
    P<IVariant> clone() override;
};

class CVariantBoolean : public CVariant<bool> {
public:
    explicit CVariantBoolean(bool value) : CVariant(value) {}
    // "true" or "false"
    String asString() override;
    P<IVariant> clone() override;
};

class CVariantInt32 : public CVariant<int> {
public:
    explicit CVariantInt32(int value) : CVariant(value) {}
    String asString() override;
    P<IVariant> clone() override;
};

class CVariantInt64 : public CVariant<long long> {
public:
    explicit CVariantInt64(long long value) : CVariant(value) {}
    String asString() override;
    P<IVariant> clone() override;
};

class CVariantDouble : public CVariant<double> {
public:
    explicit CVariantDouble(double value) : CVariant(value) {}
    // The "%g" form of doubleToString: 3.0 gives "3".
    String asString() override;
    P<IVariant> clone() override;
};

// Holds (and shares) a string object.
class CVariantString : public CVariant<String> {
public:
    explicit CVariantString(const String& value) : CVariant(value) {}
    // The string itself, neither quoted nor escaped.
    String asString() override;
    // A new variant sharing the same string object.
    P<IVariant> clone() override;
};

} // namespace tessel
