#pragma once

#include "tessel/CObject.h"
#include "tessel/P.h"

#include <cstdint>

namespace tessel::win32 {

// An owned shell item id list: items of a 16-bit little-endian byte count (which counts
// its own two bytes) followed by the data, ended by a zero count. The empty list (the
// terminator alone) names the desktop; a null list is no list at all. Lists live in
// malloc'd memory, so that an adopted list is freed with free().
class CItemIDList : public CObject {
public:
    CItemIDList() = default;
    CItemIDList(const CItemIDList& other);
    // Copies the list, or takes over the caller's malloc'd allocation.
    CItemIDList(const uint8_t* list, bool adopt);
    ~CItemIDList() override;
    CItemIDList& operator=(const CItemIDList& other);

    P<CItemIDList> clone() const;
    void assign(const CItemIDList& other);
    // Appends one item, its count bytes included.
    void appendItem(const uint8_t* item);
    // Appends one item holding the data bytes.
    void appendItem(const uint8_t* data, int32_t length);
    void append(const CItemIDList& list);
    // Null when the list is null or empty.
    const uint8_t* getFirstItem() const;
    // Null when the next count is 0.
    const uint8_t* getNextItem(const uint8_t* item) const;
    bool isEmpty() const;
    bool isNull() const { return m_list == nullptr; }
    // False, changing nothing, for a null or empty list.
    bool removeLastItem();
    // A null or empty list: no parent and a copy of the list as last. Otherwise the list
    // without its last item, and a list of the last item alone.
    void split(P<CItemIDList>& parent, P<CItemIDList>& last) const;

    const uint8_t* get() const { return m_list; }
    // Bytes of the list with its terminator; 0 for a null list.
    int32_t getLength() const;

    // The count of an item (data bytes + 2).
    static int32_t itemSize(const uint8_t* item);
    static int32_t listLength(const uint8_t* list);

private:
    void replace(uint8_t* list);

    uint8_t* m_list = nullptr;
};

} // namespace tessel::win32
