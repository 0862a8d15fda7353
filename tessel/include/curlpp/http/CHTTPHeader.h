#pragma once

#include "curlpp/http/IHTTPHeader.h"
#include "tessel/CParserBase.h"

#include <map>
#include <string>

namespace curlpp::http {

// A response header built line by line from what the server sends: first the status
// line, then one field line per call, then the empty line. Until a status line arrives it
// reports 200 "OK".
class CHTTPHeader : public tessel::CParserBase, public virtual IHTTPHeader {
public:
    CHTTPHeader();
    ~CHTTPHeader() override;

    // One line with its line end. A line that does not parse raises CParseError.
    virtual void parseLine(const tessel::String& line);

    int getStatusCode() override;
    tessel::String getStatusText() override;
    tessel::String getField(const tessel::String& name) override;
    // "HTTP/1.0", "HTTP/1.1", "HTTP/2" or "HTTP/3"; empty before the status line.
    tessel::String getVersion();

private:
    void parseStatusLine();
    void parseFieldLine();
    // The characters up to a carriage return or line feed, which ends the line.
    tessel::String readRestOfLine();
    static std::string fieldKey(const tessel::String& name);

    tessel::String m_version;
    int m_statusCode = 200;
    tessel::String m_statusText;
    std::map<std::string, tessel::String> m_fields;
};

} // namespace curlpp::http
