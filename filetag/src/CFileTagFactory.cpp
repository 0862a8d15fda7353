#include "filetag/CFileTagFactory.h"

#include "filetag/CEmptyFileTag.h"
#include "filetag/apetag/CAPETag.h"
#include "filetag/flactag/CFLACTag.h"
#include "filetag/id3tag/CID3Tag.h"
#include "filetag/mp4tag/CMP4Tag.h"
#include "filetag/oggtag/COGGTag.h"
#include "filetag/opustag/COPUSTag.h"
#include "filetag/rifftag/CRIFFTag.h"
#include "filetag/wmatag/CWMATag.h"

#include "tessel/CGlobalObjFactory.h"
#include "tessel/IString.h"

using namespace tessel;

namespace filetag {

P<IFileTag> CFileTagFactory::create(const IURI& uri) {
    String extension = uri.getExtension();
    if (!m_ignoredSuffix->isEmpty() && extension->endsWithNoCase(m_ignoredSuffix))
        extension = String(extension->slice(0, extension->getLength() - m_ignoredSuffix->getLength()));
    auto is = [&](const char* text) { return extension->equalsNoCase(text); };
    P<IFileTag> tag;
    if (is(".mp3"))
        tag = make<id3tag::CID3Tag>(uri);
    else if (is(".wav"))
        tag = make<rifftag::CRIFFTag>(uri);
    else if (is(".flac"))
        tag = make<flactag::CFLACTag>(uri);
    else if (is(".ogg"))
        tag = make<oggtag::COGGTag>(uri);
    else if (is(".opus"))
        tag = make<opustag::COPUSTag>(uri);
    else if (is(".wma") || is(".asf"))
        tag = make<wmatag::CWMATag>(uri);
    else if (is(".mp4") || is(".m4a") || is(".aac"))
        tag = make<mp4tag::CMP4Tag>(uri);
    else if (is(".ape"))
        tag = make<apetag::CAPETag>(uri);
    else if (m_createEmptyTags)
        tag = make<CEmptyFileTag>();
    else
        return nullptr;
    if (!tag->isOpen())
        tag->open();
    return tag;
}

bool CFileTagFactory::isSupported(const IURI& uri) {
    static const char* const kExtensions[] = {".mp3", ".wav", ".flac", ".ogg", ".opus",
                                              ".wma", ".asf", ".mp4", ".aac",  ".m4a"};
    String extension = uri.getExtension();
    for (const char* candidate : kExtensions) {
        if (extension->equalsNoCase(candidate))
            return true;
    }
    return false;
}

P<CFileTagFactory>& getFileTagFactory() {
    static char key;
    return CGlobalObjFactory::access<CFileTagFactory>(&key, &createDefault<CFileTagFactory>);
}

} // namespace filetag
