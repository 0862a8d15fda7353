#include "playlist/CPlaylistBase.h"

#include "tessel/CException.h"
#include "tessel/IString.h"

namespace playlist {

using tessel::P;
using tessel::String;

namespace {

bool hasLocation(IPlaylistItem* item) {
    if (!item)
        return false;
    P<tessel::IURI> location = item->getLocation();
    return location && !location->isEmpty();
}

} // namespace

CPlaylistBase::CPlaylistBase(int32_t kind)
    : m_items(tessel::make<tessel::CArray>(10)), m_kind(kind), m_title(u""), m_performer(u"") {}

CPlaylistBase::~CPlaylistBase() {
    m_items->clear();
}

int32_t CPlaylistBase::getKind() {
    return m_kind;
}

String CPlaylistBase::getTitle() {
    return m_title;
}

void CPlaylistBase::setTitle(const String& title) {
    m_title = title;
}

String CPlaylistBase::getPerformer() {
    return m_performer;
}

void CPlaylistBase::setPerformer(const String& performer) {
    m_performer = performer;
}

void CPlaylistBase::load(const tessel::IURI&) {
    throw tessel::CMethodNotImplementedError(u"Playlist base does not support any file action.", this);
}

P<tessel::IArray> CPlaylistBase::getItems() {
    return m_items;
}

void CPlaylistBase::addItem(IPlaylistItem* item) {
    if (hasLocation(item))
        m_items->add(item);
}

void CPlaylistBase::insertItem(int32_t index, IPlaylistItem* item) {
    if (index < 0 || index >= m_items->getSize() || !hasLocation(item))
        return;
    m_items->insert(index, item);
}

void CPlaylistBase::appendItem(IPlaylistItem* item) {
    m_items->add(item);
}

} // namespace playlist
