#include "tessel/CArray.h"

#include "tessel/IComparable.h"
#include "tessel/cast.h"

#include <utility>

namespace tessel {

namespace {

int sign(int value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

void heapSortItems(CObjectArrayStorage& storage, ItemCompare compare, void* context) {
    // Heap positions count from 1: the children of c are 2c and 2c + 1.
    auto item = [&storage](int64_t position) { return storage[int32_t(position - 1)].get(); };
    auto siftDown = [&](int64_t position, int64_t heapSize) {
        for (;;) {
            int64_t child = 2 * position;
            if (child > heapSize)
                return;
            if (child + 1 <= heapSize && compare(item(child + 1), item(child), context) > 0)
                ++child;
            if (compare(item(position), item(child), context) >= 0)
                return;
            std::swap(storage[int32_t(position - 1)], storage[int32_t(child - 1)]);
            position = child;
        }
    };
    int64_t count = storage.getCount();
    for (int64_t position = count / 2; position >= 1; --position)
        siftDown(position, count);
    for (int64_t heapSize = count; heapSize > 1;) {
        std::swap(storage[0], storage[int32_t(heapSize - 1)]);
        --heapSize;
        siftDown(1, heapSize);
    }
}

int compareComparableItems(IBase* a, IBase* b, void* ascending) {
    int result;
    if (!a)
        result = b ? -1 : 0;
    else if (!b)
        result = 1;
    else
        result = sign(checkedCast<IComparable>(a)->compareTo(checkedCast<IComparable>(b)));
    return *static_cast<bool*>(ascending) ? result : -result;
}

void heapSortItemsWith(CObjectArrayStorage& storage, int (*compare)(IBase* const*, IBase* const*, void*),
                       void* userData) {
    struct Call {
        int (*compare)(IBase* const*, IBase* const*, void*);
        void* userData;
    } call{compare, userData};
    heapSortItems(
        storage,
        [](IBase* a, IBase* b, void* context) {
            Call* c = static_cast<Call*>(context);
            return c->compare(&a, &b, c->userData);
        },
        &call);
}

} // namespace tessel
