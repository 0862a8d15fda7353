#pragma once

#include "tessel/IBase.h"

#include <type_traits>
#include <typeinfo>

namespace tessel {

// Raises CCastError for an object that cannot be seen as the given type.
[[noreturn]] void throwCastError(IBase* object, const std::type_info& target);

// Finds the interface T behind an object, asking the object's cast hook first.
// Adds no reference: the caller keeps the object alive.
template <class T> T* queryCast(IBase* object, bool followDelegate = true) {
    if (!object)
        return nullptr;
    IBase* delegate = nullptr;
    SDelegateChain* delegates = nullptr;
    if (!object->queryDelegate(typeid(T), delegate, delegates))
        return nullptr;
    if (delegate && followDelegate)
        return queryCast<T>(delegate, true);
    if constexpr (std::is_same_v<std::remove_cv_t<T>, IBase>) {
        return object;
    } else {
        if (T* result = dynamic_cast<T*>(object))
            return result;
    }
    for (SDelegateChain* link = delegates; link; link = link->next) {
        if (T* result = queryCast<T>(link->object, false))
            return result;
    }
    return nullptr;
}

template <class T, class U, class = std::enable_if_t<!std::is_same_v<std::remove_cv_t<U>, IBase>>>
T* queryCast(U* object, bool followDelegate = true) {
    return queryCast<T>(static_cast<IBase*>(object), followDelegate);
}

// As queryCast, but an object that cannot be converted raises CCastError; none stays none.
template <class T> T* checkedCast(IBase* object) {
    T* result = queryCast<T>(object, true);
    if (!result && object)
        throwCastError(object, typeid(T));
    return result;
}

template <class T, class U, class = std::enable_if_t<!std::is_same_v<std::remove_cv_t<U>, IBase>>>
T* checkedCast(U* object) {
    return checkedCast<T>(static_cast<IBase*>(object));
}

} // namespace tessel
