#pragma once

#include "tessel/CURI.h"
#include "tessel/win32/iconHandles.h"

namespace tessel::win32 {

// "winHandle:/<handle in decimal>": a URI that holds an icon of the icon table. It owns
// the icon until loading the URI takes it over; an icon still held at destruction is
// destroyed.
class CWin32IconHandleURI : public CURI {
public:
    explicit CWin32IconHandleURI(HICON icon);
    // One owner per icon: copies would destroy it twice. clone() gives a plain CURI.
    CWin32IconHandleURI(const CWin32IconHandleURI&) = delete;
    CWin32IconHandleURI& operator=(const CWin32IconHandleURI&) = delete;
    ~CWin32IconHandleURI() override;

    // Gives up the ownership; the icon stays in the table.
    void releaseOwnership();
    bool isOwned() const { return m_owned; }
    HICON getHandle() const { return m_icon; }

private:
    HICON m_icon;
    bool m_owned = true;
};

// A new URI that owns the icon.
P<IURI> makeIconHandleURI(HICON icon);

} // namespace tessel::win32
