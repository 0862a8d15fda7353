#include "tessel/win32/CProcessInformation.h"

#include "tessel/stringConv.h"

#include <charconv>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace tessel::win32 {

namespace {

String textOf(const std::string& text) {
    return fromUTF8(text.c_str(), int32_t(text.size()));
}

bool readNumber(const std::string& text, uint32_t& value) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

} // namespace

CProcessInformationNode::CProcessInformationNode(uint32_t processId, uint32_t parentProcessId, const String& name)
    : CProcessInformation(processId, parentProcessId, name), m_children(make<CVectorList<IProcessInformationNode>>()) {}

P<IList<IProcessInformationNode>> CProcessInformationNode::getChildren() {
    std::lock_guard lock(m_childrenMutex);
    P<CVectorList<IProcessInformationNode>> copy = make<CVectorList<IProcessInformationNode>>();
    for (int32_t i = 0; i < m_children->size(); ++i)
        copy->add(m_children->get(i).get());
    return copy;
}

void CProcessInformationNode::addChild(IProcessInformationNode* child) {
    std::lock_guard lock(m_childrenMutex);
    m_children->add(child);
}

std::optional<SProcStat> parseProcStat(const std::string& line) {
    // "pid (name) state ppid ..."; the name may hold spaces and parentheses itself.
    const size_t open = line.find(" (");
    const size_t close = line.rfind(") ");
    if (open == std::string::npos || close == std::string::npos || close < open)
        return std::nullopt;
    SProcStat stat;
    if (!readNumber(line.substr(0, open), stat.processId))
        return std::nullopt;
    stat.name = line.substr(open + 2, close - open - 2);
    std::istringstream rest(line.substr(close + 2));
    std::string state;
    std::string parent;
    if (!(rest >> state >> parent) || !readNumber(parent, stat.parentProcessId))
        return std::nullopt;
    return stat;
}

std::vector<SProcStat> readProcStats() {
    std::vector<SProcStat> stats;
    DIR* proc = opendir("/proc");
    if (!proc)
        return stats;
    while (dirent* entry = readdir(proc)) {
        uint32_t pid = 0;
        if (!readNumber(entry->d_name, pid))
            continue;
        // A process may end between the listing and the read; it is left out.
        std::ifstream in(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        if (!std::getline(in, line))
            continue;
        if (std::optional<SProcStat> stat = parseProcStat(line))
            stats.push_back(*stat);
    }
    closedir(proc);
    return stats;
}

std::vector<P<IProcessInformation>> readProcesses() {
    std::vector<P<IProcessInformation>> processes;
    for (const SProcStat& stat : readProcStats())
        processes.push_back(make<CProcessInformation>(stat.processId, stat.parentProcessId, textOf(stat.name)));
    return processes;
}

std::vector<P<IProcessInformationNode>> linkProcessTree(const std::vector<P<CProcessInformationNode>>& nodes) {
    std::unordered_map<uint32_t, CProcessInformationNode*> byId;
    for (const P<CProcessInformationNode>& node : nodes)
        byId.emplace(node->getProcessId(), node.get());
    // A snapshot read piece by piece may, with reused ids, show a loop of parents; linking
    // it would make nodes hold each other for ever, so the node closing it stays a root.
    std::unordered_map<CProcessInformationNode*, CProcessInformationNode*> linkedParent;
    auto closesLoop = [&](CProcessInformationNode* node, CProcessInformationNode* parent) {
        for (CProcessInformationNode* at = parent; at;) {
            if (at == node)
                return true;
            auto up = linkedParent.find(at);
            at = up == linkedParent.end() ? nullptr : up->second;
        }
        return false;
    };
    std::vector<P<IProcessInformationNode>> roots;
    for (const P<CProcessInformationNode>& node : nodes) {
        auto parent = byId.find(node->getParentProcessId());
        if (parent != byId.end() && !closesLoop(node.get(), parent->second)) {
            parent->second->addChild(node.get());
            linkedParent[node.get()] = parent->second;
        } else {
            roots.emplace_back(node.get());
        }
    }
    return roots;
}

std::vector<P<IProcessInformationNode>> readProcessTree() {
    std::vector<P<CProcessInformationNode>> nodes;
    for (const SProcStat& stat : readProcStats())
        nodes.push_back(make<CProcessInformationNode>(stat.processId, stat.parentProcessId, textOf(stat.name)));
    return linkProcessTree(nodes);
}

} // namespace tessel::win32
