#pragma once

#include "tessel/CXmlNode.h"
#include "tessel/IInStream.h"
#include "tessel/IOutStream.h"
#include "tessel/IURI.h"

namespace tessel {

// An XML file as a tree of CXmlNode objects under one root element. Loading reads UTF-8
// or, after a byte-order mark, UTF-16 and keeps white space as it is; saving writes the
// declaration and the root tree, indented with tabs, in the document's encoding.
class CXmlDocument : public CXmlNode {
public:
    // Prints like TinyXML's printer, except the single text of an element, which keeps
    // tabs, line breaks and complete "&#x..;" references as they are.
    class CXmlPrinter;

    CXmlDocument(const String& encoding, const String& version);

    // A parse error raises CParseError and leaves the document as it was.
    virtual void load(IInStream& input);
    virtual void load(const IURI& uri);
    // "UTF-16" (any case) writes UTF-16 little-endian after FF FE, "UTF-8" UTF-8 after
    // EF BB BF, any other encoding UTF-8 without a mark. A document, unknown or
    // declaration node in the tree raises CError "unknown CxmlNode Type" before anything
    // is written.
    virtual void save(IOutStream& output);
    // Replaces the file whole: a failed save leaves the old file as it was.
    virtual void save(const IURI& uri);
    virtual String getEncoding();
    virtual String getVersion();
    virtual P<CXmlNode> getRoot();
    virtual void setRoot(CXmlNode* root);

private:
    P<CXmlNode> m_root;
    String m_indent;
    String m_encoding;
    String m_version;
};

} // namespace tessel
