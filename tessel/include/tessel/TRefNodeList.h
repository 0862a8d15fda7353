#pragma once

#include <cstdint>

namespace tessel {

// A singly linked list of nodes that refer to counted objects. A node releases its object
// when the list is cleared only if it owns a reference to it.
template <class T> class TRefNodeList {
public:
    struct Node {
        T* reference = nullptr;
        bool owning = false;
        // For the user of the list.
        int32_t value1 = 0;
        int32_t value2 = 0;
        Node* next = nullptr;
    };

    TRefNodeList() = default;
    TRefNodeList(const TRefNodeList&) = delete;
    TRefNodeList& operator=(const TRefNodeList&) = delete;
    ~TRefNodeList() { clear(); }

    // A new node with every field cleared, linked in front.
    Node* pushFront() {
        Node* node = new Node;
        node->next = m_head;
        m_head = node;
        return node;
    }

    // Unlinks and deletes every node, releasing the objects of the owning ones.
    void clear() {
        while (m_head) {
            Node* node = m_head;
            m_head = node->next;
            if (node->owning && node->reference)
                node->reference->release();
            delete node;
        }
    }

    Node* getHead() const { return m_head; }

private:
    Node* m_head = nullptr;
};

} // namespace tessel
