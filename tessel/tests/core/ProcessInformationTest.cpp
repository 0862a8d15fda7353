#include "CommandOutput.h"
#include "CoreTestText.h"

#include "tessel/win32/CProcessInformation.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <unistd.h>

using namespace tessel;
using namespace tessel::win32;

namespace {

P<CProcessInformationNode> node(uint32_t pid, uint32_t parent) {
    return make<CProcessInformationNode>(pid, parent, String(u"p"));
}

std::vector<uint32_t> idsOf(const P<IList<IProcessInformationNode>>& list) {
    std::vector<uint32_t> ids;
    for (int32_t i = 0; i < list->size(); ++i)
        ids.push_back(list->get(i)->getProcessId());
    return ids;
}

TEST(ProcessInformationTest, StatLinesGiveIdParentAndName) {
    struct Case {
        const char* line;
        bool valid;
        uint32_t pid;
        uint32_t parent;
        const char* name;
    };
    const Case cases[] = {
        {"1 (systemd) S 0 1 1 0 -1 4194560", true, 1, 0, "systemd"},
        {"4242 (Web Content) R 4100 4100 4100 0", true, 4242, 4100, "Web Content"},
        {"77 (a) b) (c) S 12 77", true, 77, 12, "a) b) (c"},
        {"88 () S 1 88", true, 88, 1, ""},
        {"x (name) S 1", false, 0, 0, ""},
        {"12 (name) S", false, 0, 0, ""},
        {"12 name S 1", false, 0, 0, ""},
        {"12 (name) S -1", false, 0, 0, ""},
        {"", false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        std::optional<SProcStat> stat = parseProcStat(c.line);
        ASSERT_EQ(stat.has_value(), c.valid) << c.line;
        if (!stat)
            continue;
        EXPECT_EQ(stat->processId, c.pid) << c.line;
        EXPECT_EQ(stat->parentProcessId, c.parent) << c.line;
        EXPECT_EQ(stat->name, c.name) << c.line;
    }
}

TEST(ProcessInformationTest, NodesJoinTheirParentsOthersAreRoots) {
    // 5's parent 9 is not in the snapshot; 3 comes before its parent 2.
    std::vector<P<CProcessInformationNode>> nodes = {node(1, 0), node(3, 2), node(2, 1), node(4, 2), node(5, 9)};
    std::vector<P<IProcessInformationNode>> roots = linkProcessTree(nodes);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->getProcessId(), 1u);
    EXPECT_EQ(roots[1]->getProcessId(), 5u);
    EXPECT_EQ(idsOf(nodes[0]->getChildren()), (std::vector<uint32_t>{2}));
    EXPECT_EQ(idsOf(nodes[2]->getChildren()), (std::vector<uint32_t>{3, 4}));
    EXPECT_TRUE(nodes[4]->getChildren()->isEmpty());
}

TEST(ProcessInformationTest, ALoopOfParentsIsCutAndOwnParentIsARoot) {
    std::vector<P<CProcessInformationNode>> nodes = {node(10, 11), node(11, 10), node(12, 12)};
    std::vector<P<IProcessInformationNode>> roots = linkProcessTree(nodes);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->getProcessId(), 11u);
    EXPECT_EQ(roots[1]->getProcessId(), 12u);
    EXPECT_EQ(idsOf(nodes[1]->getChildren()), (std::vector<uint32_t>{10}));
    EXPECT_TRUE(nodes[0]->getChildren()->isEmpty());
}

TEST(ProcessInformationTest, ChildrenAreASnapshot) {
    P<CProcessInformationNode> parent = node(1, 0);
    parent->addChild(node(2, 1).get());
    P<IList<IProcessInformationNode>> before = parent->getChildren();
    parent->addChild(node(3, 1).get());
    EXPECT_EQ(idsOf(before), (std::vector<uint32_t>{2}));
    EXPECT_EQ(idsOf(parent->getChildren()), (std::vector<uint32_t>{2, 3}));
}

TEST(ProcessInformationTest, RunningProcessesAgreeWithPs) {
    // Taken before ours, so every process ps saw that still runs is in our list.
    std::istringstream ps(commandOutput("ps -eo pid=,ppid=,comm="));
    std::vector<P<IProcessInformation>> processes = readProcesses();
    std::map<uint32_t, P<IProcessInformation>> byId;
    for (const P<IProcessInformation>& process : processes)
        byId[process->getProcessId()] = process;
    ASSERT_TRUE(byId.count(uint32_t(getpid())));
    EXPECT_EQ(byId[uint32_t(getpid())]->getParentProcessId(), uint32_t(getppid()));

    int compared = 0;
    uint32_t pid = 0;
    uint32_t parent = 0;
    std::string line;
    while (ps >> pid >> parent && std::getline(ps, line)) {
        const std::string name = line.substr(line.find_first_not_of(' '));
        auto found = byId.find(pid);
        // Processes that ended meanwhile, and ps itself, are missing.
        if (found == byId.end())
            continue;
        EXPECT_EQ(found->second->getParentProcessId(), parent) << pid;
        // Kernel workers rename themselves as they go.
        if (pid != 2 && parent != 2) {
            EXPECT_EQ(textOf(found->second->getName()), name) << pid;
        }
        ++compared;
    }
    EXPECT_GE(compared, 2);

    // The tree holds every process once.
    size_t counted = 0;
    std::function<void(IProcessInformationNode*)> walk = [&](IProcessInformationNode* at) {
        ++counted;
        P<IList<IProcessInformationNode>> children = at->getChildren();
        for (int32_t i = 0; i < children->size(); ++i)
            walk(children->get(i).get());
    };
    std::vector<P<IProcessInformationNode>> roots = readProcessTree();
    for (const P<IProcessInformationNode>& root : roots)
        walk(root.get());
    EXPECT_GT(counted, roots.size());
}

} // namespace
