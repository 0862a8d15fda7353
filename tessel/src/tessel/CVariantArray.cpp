#include "tessel/CVariantArray.h"

#include "tessel/CArray.h"
#include "tessel/CVariant.h"
#include "tessel/TSimpleArray.h"
#include "tessel/cast.h"

namespace tessel {

namespace {

String textOf(IVariant* value) {
    return value ? value->asString() : String(u"null");
}

} // namespace

CVariantArray::CVariantArray() : m_items(newArray(10)) {}

String CVariantArray::asString() {
    String text(u"");
    const int count = getCount();
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text.append(String(u", "));
        text.append(textOf(queryCast<IVariant>(m_items->get(i))));
    }
    return text;
}

P<IVariant> CVariantArray::clone() {
    P<CVariantArray> copy = make<CVariantArray>();
    P<IConstEnum> items = m_items->getConstEnum();
    while (items->hasMoreElements()) {
        P<IBase> item = items->next();
        IVariant* value = queryCast<IVariant>(item.get());
        copy->add(value ? value->clone().get() : nullptr);
    }
    return copy;
}

void CVariantArray::add(IVariant* item) {
    m_items->add(item);
}

int CVariantArray::getCount() {
    return m_items->getSize();
}

// Indexes may come from outside (JSON from the network): check them here.
IVariant* CVariantArray::element(int index, const char16_t* method) {
    if (index < 0 || index >= getCount())
        throwArrayIndexError(method, index, this);
    return queryCast<IVariant>(m_items->get(index));
}

P<IVariant> CVariantArray::get(int index) {
    return P<IVariant>(element(index, u"CVariantArray::get"));
}

long long CVariantArray::getInt64(int index, long long defaultValue) {
    auto* value = queryCast<CVariantInt64>(element(index, u"CVariantArray::getInt64"));
    return value ? value->getValue() : defaultValue;
}

P<CVariantMap> CVariantArray::getMap(int index, const P<CVariantMap>& defaultValue) {
    auto* value = queryCast<CVariantMap>(element(index, u"CVariantArray::getMap"));
    return value ? P<CVariantMap>(value) : defaultValue;
}

String CVariantArray::getString(int index, const String& defaultValue) {
    auto* value = queryCast<CVariantString>(element(index, u"CVariantArray::getString"));
    return value ? value->getValue() : defaultValue;
}

} // namespace tessel
