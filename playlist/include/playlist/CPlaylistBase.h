#pragma once

#include "playlist/IPlaylist.h"

#include "tessel/CArray.h"
#include "tessel/CObject.h"

namespace playlist {

// The in-memory playlist; the formats derive from it and implement load.
class CPlaylistBase : public tessel::CObject, public virtual IPlaylist {
public:
    explicit CPlaylistBase(int32_t kind);
    ~CPlaylistBase() override;

    int32_t getKind() override;
    tessel::String getTitle() override;
    void setTitle(const tessel::String& title) override;
    tessel::String getPerformer() override;
    void setPerformer(const tessel::String& performer) override;
    // Raises tessel::CMethodNotImplementedError.
    void load(const tessel::IURI& uri) override;
    tessel::P<tessel::IArray> getItems() override;
    void addItem(IPlaylistItem* item) override;
    void insertItem(int32_t index, IPlaylistItem* item) override;

protected:
    // For the readers, which append without the checks of addItem.
    void appendItem(IPlaylistItem* item);

    tessel::P<tessel::CArray> m_items;

private:
    int32_t m_kind;
    tessel::String m_title;
    tessel::String m_performer;
};

} // namespace playlist
