#include "../FuzzSupport.h"
#include "../FuzzTarget.h"

#include "curlpp/http/CJsonResponse.h"
#include "curlpp/http/CXmlResponse.h"

#include "tessel/CException.h"

using namespace tessel;

// A server's answer body, received in two pieces, completed as JSON and as XML.
TAVISTREL_FUZZ_TARGET(http_parsed_body) {
    if (size > fuzz::kMaxInput)
        size = fuzz::kMaxInput;
    const int half = int(size / 2);
    P<curlpp::http::CJsonResponse> json = make<curlpp::http::CJsonResponse>();
    P<curlpp::http::CXmlResponse> xml = make<curlpp::http::CXmlResponse>();
    for (curlpp::http::IHTTPResponse* response :
         {static_cast<curlpp::http::IHTTPResponse*>(json.get()), static_cast<curlpp::http::IHTTPResponse*>(xml.get())}) {
        response->write(data, half);
        response->write(data + half, int(size) - half);
        try {
            response->finish();
        } catch (const CException&) {
        }
        response->getBodyText();
    }
    json->getObject();
    xml->getDocument();
}
