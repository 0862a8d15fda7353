#include "tessel/CVariant.h"

#include "tessel/numberText.h"
#include "tessel/stringConv.h"

namespace tessel {

String CVariantNull::asString() {
    return String(u"null");
}

P<IVariant> CVariantNull::clone() {
    return make<CVariantNull>();
}

String CVariantBoolean::asString() {
    return getValue() ? String(u"true") : String(u"false");
}

P<IVariant> CVariantBoolean::clone() {
    return make<CVariantBoolean>(getValue());
}

String CVariantInt32::asString() {
    return intToString(getValue());
}

P<IVariant> CVariantInt32::clone() {
    return make<CVariantInt32>(getValue());
}

String CVariantInt64::asString() {
    return int64ToString(getValue());
}

P<IVariant> CVariantInt64::clone() {
    return make<CVariantInt64>(getValue());
}

String CVariantDouble::asString() {
    return doubleToString(getValue());
}

P<IVariant> CVariantDouble::clone() {
    return make<CVariantDouble>(getValue());
}

String CVariantString::asString() {
    return getValue();
}

P<IVariant> CVariantString::clone() {
    return make<CVariantString>(getValue());
}

} // namespace tessel
