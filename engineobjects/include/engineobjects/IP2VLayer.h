#pragma once

#include "ursa/IDiscImageCreator.h"
#include "ursa/IInterface.h"
#include "ursa/IProject.h"

#include <cstdint>

// The system's own view of a project volume (id 20000): the engine project and disc-image
// creator it is bound to.
class IP2VLayer : public ursa::IInterface {
public:
    virtual bool SetProject(ursa::IDataProject* project) = 0;
    virtual bool SetImageCreator(ursa::IDiscImageCreator* creator) = 0;
    // Referenced, or null.
    virtual ursa::IDataProject* GetProject() = 0;
    virtual ursa::IDiscImageCreator* GetImageCreator() = 0;
    // Whether changing the file-system flags gives the project its kinds.
    virtual void EnableNames(bool enable) = 0;

protected:
    ~IP2VLayer() = default;
};

// The system's own view of a node of a project volume (id 20001).
class IP2VNode : public ursa::IInterface {
public:
    // The engine project node, referenced, or null once the node was taken out.
    virtual ursa::IProjectNode* GetEngineNode() = 0;
    virtual int32_t GetTag() = 0;
    virtual void SetTag(int32_t tag) = 0;

protected:
    ~IP2VNode() = default;
};

enum EP2VInterfaceId : int32_t { eIdP2VLayer = 20000, eIdP2VNode = 20001 };
