#include "tessel/CFileCorruptedError.h"

#include "tessel/IStringLocalizer.h"
#include "tessel/ISystem.h"

namespace tessel {

namespace {

// The system's text for the URI, or the URI's own text when the system service cannot
// be had: making an error must not fail.
String displayText(const IURI& uri) {
    try {
        P<ISystem> system = getSystem();
        if (system)
            return system->toNativePath(uri, true);
    } catch (const CException&) {
    }
    return const_cast<IURI&>(uri).toString();
}

} // namespace

CFileCorruptedError::CFileCorruptedError(const IURI* uri) : CFileError(String(), uri) {
    if (uri) {
        const String text = localize(u"tessel.CFileCorruptedError.Desc", u"The file '%FILE%' is corrupted.");
        setMessage(text->replace(String(u"%FILE%"), displayText(*uri)));
    } else {
        setMessage(localize(u"tessel.CFileCorruptedError.GeneralDesc", u"The file is corrupted."));
    }
    setName(u"FileCorruptedError");
}

} // namespace tessel
