#pragma once

// Enumerators over the children of volume directories: folders (15, the folder count),
// files (17, the file count) or all (16, the total count).

#include "engineobjects/CV2PDirectory.h"
#include "engineobjects/CV2PRODirectory.h"
#include "ursa/CInterface_Impl.h"

template <class D, int32_t Id, int Counter>
class CDirEnum final : public ursa::CInterface_Impl<ursa::IEnum, 40> {
public:
    // Takes a reference to the directory.
    explicit CDirEnum(D* directory, size_t position = 0) : m_directory(directory), m_position(position) {
        m_directory->AddRef();
    }
    ~CDirEnum() override { m_directory->Release(); }

    uint32_t GetCount() override { return m_directory->count(Counter); }
    bool HasMore() override {
        skip();
        return m_position < m_directory->children().size();
    }
    void Reset() override { m_position = 0; }
    ursa::IInterface* Next(int32_t id) override {
        if (!HasMore())
            return nullptr;
        ursa::INode* child = m_directory->children()[m_position++]->asNode();
        return ursa::queryInterface<ursa::IInterface>(child, id);
    }
    ursa::IEnum* Clone() override { return new CDirEnum(m_directory, m_position); }

private:
    void skip() {
        const auto& children = m_directory->children();
        while (m_position < children.size()) {
            void* out = nullptr;
            if (children[m_position]->asNode()->QueryInterface(Id, &out)) {
                static_cast<ursa::IInterface*>(out)->Release();
                return;
            }
            ++m_position;
        }
    }

    D* m_directory;
    size_t m_position;
};

template <int32_t Id, int Counter>
using CV2PDirEnum = CDirEnum<CV2PDirectory, Id, Counter>;
template <int32_t Id, int Counter>
using CV2PRODirEnum = CDirEnum<CV2PRODirectory, Id, Counter>;
