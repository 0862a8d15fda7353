#pragma once

#include "tessel/CArray.h"
#include "tessel/CURIError.h"
#include "tessel/IConstEnum.h"
#include "tessel/cast.h"
#include "tessel/IString.h"
#include "tessel/String.h"

#include <map>

namespace tessel::gui {

// Loaders by case-folded extension (".gif"). Entries hold no reference: the loader list does.
template <class Loader> class TExtensionIndex {
public:
    // Enters every extension of the enumeration; an extension already present is taken over.
    void add(IConstEnum* extensions, Loader* loader) {
        if (!extensions)
            return;
        while (extensions->hasMoreElements()) {
            P<IBase> item = extensions->next();
            if (auto* text = dynamic_cast<IString*>(item.get()))
                m_entries[String(text).foldCase()] = loader;
        }
    }
    void clear() { m_entries.clear(); }
    Loader* find(const String& extension) const {
        auto it = m_entries.find(extension.foldCase());
        return it == m_entries.end() ? nullptr : it->second;
    }

private:
    struct Less {
        bool operator()(const String& a, const String& b) const { return a->compare(b) < 0; }
    };
    std::map<String, Loader*, Less> m_entries;
};

// Every extension of every loader of the list that is a Loader, in list order.
template <class Loader> P<IConstEnum> collectLoaderExtensions(IArray* loaders) {
    P<IArray> all = make<CArray>(10);
    for (int32_t i = 0; i < loaders->getSize(); ++i) {
        if (auto* loader = queryCast<Loader>(loaders->get(i)))
            all->addAll(loader->getExtensions().get());
    }
    return all->getConstEnum();
}

// What a manager's tryLoad found, or the not-supported error for the URI it was asked.
template <class T> P<T> loadedOrNotSupported(P<T> loaded, const IURI* uri) {
    if (!loaded)
        throw CFileFormatNotSupportedError(uri);
    return loaded;
}

} // namespace tessel::gui
