#pragma once

#include "playlist/cuesheet/ICueSheetFile.h"

#include "tessel/CArray.h"
#include "tessel/CObject.h"
#include "tessel/ITextFileWriter.h"

namespace playlist::cuesheet {

class CCueSheet;

class CCueSheetFile : public tessel::CObject, public virtual ICueSheetFile {
public:
    explicit CCueSheetFile(const tessel::IURI* uri);

    void addTrack(ICueSheetTrack* track) override;
    tessel::P<ICueSheetTrack> addNewTrack() override;
    void insertTrack(int32_t position, ICueSheetTrack* track) override;
    int32_t getTrackCount() override;
    tessel::P<ICueSheetTrack> getTrack(int32_t position) override;
    tessel::P<tessel::IURI> getUri() override;
    void setUri(const tessel::IURI* uri) override;
    tessel::String getDiscId() override;
    void setDiscId(const tessel::String& discId) override;
    tessel::String getCatalog() override;
    void setCatalog(const tessel::String& catalog) override;
    tessel::String getCdTextFile() override;
    void setCdTextFile(const tessel::String& name) override;

    // The FILE line and the tracks, numbered on from `trackCounter`, which is left at the
    // number of the next section's first track. With `relativePaths` the file is named
    // relative to `baseFolder`. False without tracks or at the first track that cannot be
    // written.
    virtual bool write(tessel::ITextFileWriter& writer, int32_t& trackCounter, const tessel::IURI* baseFolder,
                       bool relativePaths);
    // The sheet's header lines, falling back to what all tracks of this section share;
    // false without tracks.
    virtual bool writeHeader(tessel::ITextFileWriter& writer, CCueSheet* sheet);

private:
    tessel::P<tessel::IURI> m_uri;
    tessel::P<tessel::CArray> m_tracks;
    tessel::String m_discId;
    tessel::String m_catalog;
    tessel::String m_cdTextFile;
};

tessel::P<ICueSheetFile> createCueSheetFile(const tessel::IURI* uri);
// The URI that the path service makes of the path text.
tessel::P<ICueSheetFile> createCueSheetFileFromPath(const tessel::String& path);

} // namespace playlist::cuesheet
