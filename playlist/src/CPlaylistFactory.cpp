#include "playlist/CPlaylistFactory.h"

#include "playlist/CCueFileType.h"
#include "playlist/CITunesFileType.h"
#include "playlist/CM3uFileType.h"
#include "playlist/CPlaylistBase.h"
#include "playlist/CPlsFileType.h"
#include "playlist/CWplFileType.h"
#include "playlist/CXspfFileType.h"

#include "tessel/CGlobalObjFactory.h"
#include "tessel/cast.h"

namespace playlist {

using tessel::P;

CPlaylistFactory::CPlaylistFactory() : m_types(tessel::make<tessel::CArray>(10)) {
    m_types->add(tessel::make<CM3uFileType>().get());
    m_types->add(tessel::make<CWplFileType>().get());
    m_types->add(tessel::make<CITunesFileType>().get());
    m_types->add(tessel::make<CXspfFileType>().get());
    m_types->add(tessel::make<CPlsFileType>().get());
    m_types->add(tessel::make<CCueFileType>().get());
}

P<IPlaylist> CPlaylistFactory::createPlaylist() {
    return tessel::make<CPlaylistBase>(3);
}

P<IPlaylistFileType> CPlaylistFactory::findType(const tessel::IURI& uri) {
    const tessel::String extension = uri.getExtension();
    const int32_t count = m_types->getSize();
    for (int32_t i = 0; i < count; ++i) {
        auto* type = tessel::checkedCast<IPlaylistFileType>(m_types->get(i));
        if (type->supportsExtension(extension))
            return type;
    }
    return nullptr;
}

bool CPlaylistFactory::isSupported(const tessel::IURI& uri) {
    return findType(uri) != nullptr;
}

P<IPlaylist> CPlaylistFactory::load(const tessel::IURI& uri) {
    P<IPlaylistFileType> type = findType(uri);
    return type ? type->createPlaylist(uri) : nullptr;
}

void CPlaylistFactory::save(IPlaylist* playlist, const tessel::IURI& uri) {
    if (P<IPlaylistFileType> type = findType(uri))
        type->save(playlist, uri);
}

P<CPlaylistFactory>& getPlaylistFactory() {
    static char key;
    return tessel::CGlobalObjFactory::access<CPlaylistFactory>(&key, &tessel::createDefault<CPlaylistFactory>);
}

} // namespace playlist
