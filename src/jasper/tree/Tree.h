// Generic trees: nodes with names, sibling and child links and one node list through the whole tree.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "jasper/sync/DelayDeleteObject.h"

namespace jasper::tree {

class Node : public sync::DelayDeleteObject {
public:
    Node() = default;
    ~Node() override;
    virtual const char* getClassName() const = 0;

    void setNames(const char* fullName, const char* name);
    const char* getName() const { return _name; }
    const char* getFullName() const { return _fullName; }
    void setFixed() { _isFixed = 1; }
    bool isFixed() const { return _isFixed != 0; }

    void addChild(Node* node);
    void addSibling(Node* node);
    // The last node of n's subtree and following siblings in list order.
    static Node* getLastNode(Node* n);
    void removeChildren();
    void removeSiblings();
    void remove();

    Node* getParent() const { return _pParent; }
    Node* getChild() const { return _pChild; }
    Node* getSibling() const { return _pSibling; }
    Node* getPrevSibling() const { return _pPrevSibling; }
    Node* getNext() const { return _pNext; }

private:
    Node* _pParent = nullptr;
    Node* _pChild = nullptr;
    Node* _pSibling = nullptr;
    Node* _pPrevSibling = nullptr;
    Node* _pNext = nullptr;
    char* _names = nullptr;
    char* _name = nullptr;
    char* _fullName = nullptr;
    std::uint8_t _isFixed = 0;
};

class Tree : public sync::DelayDeleteObject {
public:
    Tree() = default;
    ~Tree() override;

    virtual void setRoot(Node* node);
    virtual void updateNodeMap();
    void releaseNodes();

    Node* getRoot() const { return _pRoot; }
    std::uint32_t getNodeNumber() const { return std::uint32_t(_pNodeFullNameMap.size()); }
    Node* findNodeByFullName(const char* fullName) const;
    Node* findNode(const char* name);
    Node* findNextNode();

    // The fixed buffer: nodes, blend array and run tables of a loaded tree.
    void allocateBuffer(std::uint32_t size);
    // Null (with a report) when the request does not fit in what is left.
    void* allocateFromBuffer(std::uint32_t size);
    bool isFixed() const { return _pBuffer != nullptr; }
    std::uint32_t getBufferFree() const { return std::uint32_t(_pBufferEnd - _pBufferTop); }

    // Attach node as child or sibling of target (the root when target is null).
    void attachChild(Node* node, Node* target = nullptr);
    void attachSibling(Node* node, Node* target = nullptr);

protected:
    Node* _pRoot = nullptr;
    std::map<std::string, Node*> _pNodeFullNameMap;
    std::multimap<std::string, Node*> _pNodeNameMap;
    std::multimap<std::string, Node*>::iterator _findCurrent, _findEnd;
    std::uint8_t* _pBuffer = nullptr;
    std::uint8_t* _pBufferTop = nullptr;
    std::uint8_t* _pBufferEnd = nullptr;

private:
    void detachForAttach(Node* node);
};

} // namespace jasper::tree
