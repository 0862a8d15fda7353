#pragma once

#include "tessel/IConstEnum.h"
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

} // namespace tessel::gui
