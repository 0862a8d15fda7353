#pragma once

#include "tessel/CException.h"
#include "tessel/IConstEnum.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/IValueStore.h"
#include "tessel/cast.h"

namespace fuzz {

// Reads every value of a store in every type, and its sub-stores, a few levels deep.
inline void readStore(tessel::IValueStore& store, int depth = 0) {
    using namespace tessel;
    P<IConstEnum> names = store.getValueNames();
    for (int i = 0; names && names->hasMoreElements() && i < 256; ++i) {
        const String name = queryCast<IString>(names->next());
        if (!name.get())
            continue;
        try {
            store.loadString(name, String(u""));
            store.loadInt(name, 0);
            store.loadInt64(name, 0);
            store.loadBool(name, false);
            store.loadDouble(name, 0);
            store.loadBinary(name, nullptr);
        } catch (const CException&) {
        }
    }
    if (depth >= 4)
        return;
    P<IConstEnum> subStores = store.getSubStoreNames();
    for (int i = 0; subStores && subStores->hasMoreElements() && i < 64; ++i) {
        const String name = queryCast<IString>(subStores->next());
        if (!name.get())
            continue;
        try {
            if (P<IValueStore> sub = store.getSubStore(name, eValueStoreRead))
                readStore(*sub, depth + 1);
        } catch (const CException&) {
        }
    }
}

} // namespace fuzz
