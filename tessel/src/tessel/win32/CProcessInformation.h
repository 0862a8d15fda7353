#pragma once

#include "tessel/CObject.h"
#include "tessel/CVectorList.h"
#include "tessel/IProcessInformation.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tessel::win32 {

class CProcessInformation : public CObject, public virtual IProcessInformation {
public:
    CProcessInformation(uint32_t processId, uint32_t parentProcessId, const String& name)
        : m_processId(processId), m_parentProcessId(parentProcessId), m_name(name) {}

    uint32_t getProcessId() override { return m_processId; }
    uint32_t getParentProcessId() override { return m_parentProcessId; }
    String getName() override { return m_name; }

private:
    uint32_t m_processId;
    uint32_t m_parentProcessId;
    String m_name;
};

class CProcessInformationNode : public CProcessInformation, public virtual IProcessInformationNode {
public:
    CProcessInformationNode(uint32_t processId, uint32_t parentProcessId, const String& name);

    P<IList<IProcessInformationNode>> getChildren() override;
    void addChild(IProcessInformationNode* child);

private:
    std::mutex m_childrenMutex;
    P<CVectorList<IProcessInformationNode>> m_children;
};

// One line of /proc/<pid>/stat.
struct SProcStat {
    uint32_t processId = 0;
    uint32_t parentProcessId = 0;
    std::string name;
};

// The process id, name and parent of a stat line; none for a line that is not one.
std::optional<SProcStat> parseProcStat(const std::string& line);
// Every process of /proc, in the order of the folder.
std::vector<SProcStat> readProcStats();
// Flat list of the running processes, as CProcessInformation objects.
std::vector<P<IProcessInformation>> readProcesses();
// Links each node to its parent when the parent is among them; the others are the roots,
// in their given order.
std::vector<P<IProcessInformationNode>> linkProcessTree(const std::vector<P<CProcessInformationNode>>& nodes);
// The running processes as a tree; its roots.
std::vector<P<IProcessInformationNode>> readProcessTree();

} // namespace tessel::win32
