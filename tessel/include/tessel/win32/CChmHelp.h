#pragma once

#include "tessel/CObject.h"
#include "tessel/IHelp.h"
#include "tessel/P.h"

namespace tessel {
class IURI;
}

namespace tessel::win32 {

// Compiled help. Linux cannot open .chm files, so the pages are read from the HTML help
// shipped beside the file: for "/x/manual.chm" the folder "/x/manual/", opened in the
// user's browser.
class CChmHelp : public CObject, public virtual IHelp {
public:
    explicit CChmHelp(const IURI& uri);

    // Opens the topic's page; the browser's own failures are not reported. Without the
    // HTML folder: CMethodNotImplementedError.
    void showTopic(const String& topic) override;

    // The "file" URI that shows the topic: its page in the HTML folder, or for an empty
    // topic the folder's "index.htm" (else "index.html", else the folder). Without the
    // HTML folder: CMethodNotImplementedError.
    P<IURI> getTopicURI(const String& topic) const;

    // A topic's page: every "." and "/" becomes "_", and ".htm" goes before the first "#"
    // or at the end ("a.b/c#x.y" gives "a_b_c.htm#x_y"); empty for an empty topic.
    static String topicToPage(const String& topic);

private:
    P<IURI> m_uri;
};

} // namespace tessel::win32
