#include "CoreTestText.h"

#include "tessel/CException.h"
#include "tessel/ILogManager.h"
#include "tessel/logError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessel;

namespace {

class ErrorJournal : public CObject, public virtual ILog {
public:
    void setFormat(const String&, const String&) override {}
    void setLevel(int32_t) override {}
    int32_t getLevel() override { return 0; }
    void log(int32_t level, const String& component, const String& message, int64_t) override {
        entries.push_back(std::to_string(level) + " " + textOf(component) + ": " + textOf(message));
    }
    std::vector<std::string> entries;
};

} // namespace

TEST(LogErrorTest, BothWriteErrorEntriesToTheProcessLog) {
    P<ErrorJournal> journal = make<ErrorJournal>();
    getLogManager()->addLog(u"log-error-test", journal.get());
    logError(u"log-error-test", u"plain text");
    logException(u"log-error-test", CError(u"what failed"));
    logError(u"another component", u"not for this sink");
    getLogManager()->removeLog(u"log-error-test", journal.get());
    EXPECT_EQ((std::vector<std::string>{"3 log-error-test: plain text", "3 log-error-test: what failed"}),
              journal->entries);
}
