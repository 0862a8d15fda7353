#pragma once

// The loopback CD database server of the tests (tests/data/cddb_peer.py) and a handler
// that records what the lookup reports.

#include "../../tessel/tests/net/NetTestSupport.h"

#include "freedb/CFreeDBDiscDesc.h"
#include "freedb/CFreeDBInfoRetriever.h"
#include "freedb/IFreeDBHandler.h"

#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace freedbtest {

inline std::string utf8(const tessel::String& text) {
    if (!text.get() || text->isNull())
        return std::string();
    tessel::String utf8 = tessel::toUTF8(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

inline tessel::String text(const std::string& utf8) {
    return tessel::wcharFromUTF8(utf8.data(), int32_t(utf8.size()));
}

struct Answer {
    Answer(int status, std::string body, std::string mode = "plain", std::string reason = std::string())
        : status(status), body(std::move(body)), mode(std::move(mode)), reason(std::move(reason)) {}
    int status;
    std::string body;
    std::string mode;
    std::string reason;
};

inline std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// One server process with its answers, one per request in order (the last repeats).
class CddbPeer {
public:
    explicit CddbPeer(const std::vector<Answer>& answers)
        : m_script(nettest::tempPath("script")), m_log(nettest::tempPath("log")) {
        std::ofstream script(m_script);
        script << "[";
        for (size_t i = 0; i < answers.size(); ++i) {
            const Answer& a = answers[i];
            script << (i ? "," : "") << "{\"status\":" << a.status << ",\"body\":" << jsonString(a.body)
                   << ",\"mode\":" << jsonString(a.mode);
            if (!a.reason.empty())
                script << ",\"reason\":" << jsonString(a.reason);
            script << "}";
        }
        script << "]";
        script.close();
        m_program = std::make_unique<nettest::Program>(
            std::vector<std::string>{"python3", FREEDB_TEST_DATA "/cddb_peer.py", m_script, m_log}, true);
        std::string line;
        for (int i = 0; i < 8; ++i) {
            std::string c = m_program->receive(1, 10000);
            if (c.empty() || c == "\n")
                break;
            line += c;
        }
        m_port = std::atoi(line.c_str());
    }
    ~CddbPeer() {
        m_program.reset();
        std::remove(m_script.c_str());
        std::remove(m_log.c_str());
    }
    int port() const { return m_port; }
    tessel::P<tessel::IURI> uri() const {
        return tessel::make<tessel::CURI>(text("http://127.0.0.1:" + std::to_string(m_port)));
    }
    // Each request as received: line, fields, empty line, body.
    std::vector<std::string> requests() const {
        std::ifstream log(m_log, std::ios::binary);
        std::stringstream all;
        all << log.rdbuf();
        std::vector<std::string> out;
        std::string data = all.str();
        size_t pos = 0;
        for (size_t end; (end = data.find("\n\x1e\n", pos)) != std::string::npos; pos = end + 3)
            out.push_back(data.substr(pos, end - pos));
        return out;
    }
    static std::string bodyOf(const std::string& request) {
        const size_t at = request.find("\r\n\r\n");
        return at == std::string::npos ? std::string() : request.substr(at + 4);
    }

private:
    std::string m_script;
    std::string m_log;
    std::unique_ptr<nettest::Program> m_program;
    int m_port = 0;
};

class RecordingHandler : public tessel::CObject, public virtual freedb::IFreeDBHandler {
public:
    void onError(const tessel::CException& error, tessel::String context) override {
        errors.push_back(utf8(error.getMessage()));
        contexts.push_back(utf8(context));
    }
    tessel::P<freedb::CFreeDBDiscDesc> selectDisc(tessel::IConstEnum*) override { return nullptr; }
    void cancelSelection() override {}

    std::vector<std::string> errors;
    std::vector<std::string> contexts;
};

// Steps the lookup as the cover editor does, with a bound on the time taken.
inline bool runLookup(freedb::CFreeDBInfoRetriever& lookup, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!lookup.step()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace freedbtest
