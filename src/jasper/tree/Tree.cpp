// Generic trees: nodes with names, sibling and child links and one node list through the whole tree.
#include "jasper/tree/Tree.h"

#include <cstring>

#include "basalt/CheckReport.h"

namespace jasper::tree {

namespace {

// The line number comes from the caller and is logged as given, together with a fixed path.
// Reporting does not decide what happens next: getLastNode returns null after it, while
// removeChildren carries on.
void nodeReport(const char* message, const char* expression, int line)
{
    ore::logFailedCheck("oreGfx", message, expression, "src/jasper/tree/Node", line);
}

void treeReport(const char* message, const char* expression, int line)
{
    ore::logFailedCheck("oreGfx", message, expression, "src/jasper/tree/Tree", line);
}

// Needs a non-null node; a node without later siblings is returned itself.
Node* lastSibling(Node* n)
{
    while (n->getSibling() != nullptr)
        n = n->getSibling();
    return n;
}

} // namespace

// Both names share one block, so this single call frees them. The links to other nodes are left
// alone, and a caller that still needs getNext must read it first.
Node::~Node()
{
    ore::Platform::deallocate(_names);
}

// Stores both strings in one block, short name first. For the name "a" and the full name "r/a"
// that is 1 + 3 + 2 = 6 bytes, with _fullName at offset 2. Neither argument may be null or point
// into this node's present names, because the old block is freed before they are read.
void Node::setNames(const char* fullName, const char* name)
{
    ore::Platform::deallocate(_names);
    const std::size_t nameLength = std::strlen(name), fullLength = std::strlen(fullName);
    _names = static_cast<char*>(ore::Platform::allocate(nameLength + fullLength + 2));
    std::memcpy(_names, name, nameLength + 1);
    std::memcpy(_names + nameLength + 1, fullName, fullLength + 1);
    _name = _names;
    _fullName = _names + nameLength + 1;
}

Node* Node::getLastNode(Node* n)
{
    if (n == nullptr) {
        nodeReport("invalid argument.", "pnode", 118);
        return nullptr;
    }
    while (n->_pSibling == nullptr && n->_pChild != nullptr)
        n = n->_pChild;
    return lastSibling(n);
}

// Puts the node behind the existing children, or makes it the first child. The first-child path
// does not touch the node's _pPrevSibling, which must already be null, since remove() takes null
// there to mean a first child.
void Node::addChild(Node* node)
{
    if (_pChild != nullptr) {
        _pChild->addSibling(node);
        return;
    }
    _pChild = node;
    node->_pParent = this;
    Node* last = getLastNode(node);
    // The tail takes over the old successor before _pNext is overwritten. For a list P, Q and a
    // single new node N, this gives P, N, Q.
    last->_pNext = _pNext;
    _pNext = node;
}

// May be called on any node of a sibling row: the new node goes to the end of the row and takes
// its parent from the last sibling there.
void Node::addSibling(Node* node)
{
    Node* last = lastSibling(this);
    last->_pSibling = node;
    node->_pParent = last->_pParent;
    node->_pPrevSibling = last;
    if (last->_pChild != nullptr) {
        Node* x = getLastNode(last->_pChild);
        node->_pNext = x->_pNext;
        x->_pNext = node;
    } else {
        Node* x = getLastNode(node);
        // Without children, the last sibling is directly followed by the new node. Its old
        // successor must be handed on before the link is replaced, or the rest of the list would
        // be lost.
        x->_pNext = last->_pNext;
        last->_pNext = node;
    }
}

// Detaches the children as one row without freeing them; whoever removes them has to keep hold of
// them.
void Node::removeChildren()
{
    Node* child = _pChild;
    if (child == nullptr)
        return;
    if (child->_isFixed != 0)
        nodeReport("not allowed to remove this node. tree is fixed.", "_pChild->_isFixed == false", 214);
    Node* x = getLastNode(child);
    _pNext = x->_pNext;
    x->_pNext = nullptr;
    // Just the top row pointed at this node as its parent. Deeper nodes keep their parents, and
    // the children stay linked to each other.
    for (Node* n = child; n != nullptr; n = n->_pSibling)
        n->_pParent = nullptr;
    _pChild = nullptr;
}

void Node::removeSiblings()
{
    Node* next = _pSibling;
    if (next == nullptr)
        return;
    if (next->_isFixed != 0)
        nodeReport("not allowed to remove this node. tree is fixed.", "_pSibling->_isFixed == false", 236);
    // The node listed just before the next sibling is the last of this
    // node's own subtree when it has children, else this node.
    Node* before = _pChild != nullptr ? getLastNode(_pChild) : this;
    Node* x = getLastNode(next);
    before->_pNext = x->_pNext;
    x->_pNext = nullptr;
    for (Node* n = next; n != nullptr; n = n->_pSibling)
        n->_pParent = nullptr;
    // The first detached sibling becomes the head of its own row, so it must not point back at
    // this node.
    next->_pPrevSibling = nullptr;
    _pSibling = nullptr;
}

// Cuts the sibling row at this node, so the siblings after it come off along with it. In a row A,
// B, C, removing B leaves A and detaches B and C. A node without a parent is left as it is.
void Node::remove()
{
    if (_isFixed != 0)
        nodeReport("not allowed to remove this node. tree is fixed.", "_isFixed == false", 256);
    if (_pParent == nullptr)
        return;
    if (_pPrevSibling != nullptr)
        _pPrevSibling->removeSiblings();
    else
        _pParent->removeChildren();
}

// The order matters. The full name map is emptied first because releaseNodes reports a fixed tree
// whose map still has entries, and the buffer goes last because fixed nodes are destroyed in place
// before it.
Tree::~Tree()
{
    _pNodeFullNameMap.clear();
    releaseNodes();
    ore::Platform::deallocate(_pBuffer);
    _pBuffer = _pBufferTop = _pBufferEnd = nullptr;
}

// Releases the previous nodes and takes over the new ones, which a later releaseNodes destroys.
// The name maps stay empty until updateNodeMap runs, so searches by name find nothing before that.
void Tree::setRoot(Node* node)
{
    if (_pBuffer != nullptr && _pRoot != nullptr)
        treeReport("not allowed to change root. tree is fixed.", "_pBuffer == NULL || _pRoot == NULL", 98);
    releaseNodes();
    _pRoot = node;
}

void Tree::releaseNodes()
{
    if (_pBuffer != nullptr && !_pNodeFullNameMap.empty())
        treeReport("not allowed to release. tree is fixed.", "_pBuffer == NULL || _pNodeFullNameMap.size() == 0",
                   117);
    Node* n = _pRoot;
    while (n != nullptr) {
        // Read before the node is destroyed, as the link is part of it.
        Node* next = n->getNext();
        // A fixed node has its destructor run without its memory being freed; the others go
        // through deleteLater.
        if (n->isFixed())
            n->~Node();
        else
            n->deleteLater();
        n = next;
    }
    _pRoot = nullptr;
    _pNodeFullNameMap.clear();
    _pNodeNameMap.clear();
    // Clearing the map invalidates iterators into it. Setting both to the end makes findNextNode
    // return null.
    _findCurrent = _findEnd = _pNodeNameMap.end();
}

// Rebuilds both maps by walking the node list from the root; call it after nodes are renamed or
// attached. When full names repeat, the node later in the list wins, so getNodeNumber counts
// distinct full names, whereas the short name map keeps every node. Null names get the same key
// that the finders use for a null argument.
void Tree::updateNodeMap()
{
    _pNodeFullNameMap.clear();
    _pNodeNameMap.clear();
    for (Node* n = _pRoot; n != nullptr; n = n->getNext()) {
        const char* full = n->getFullName() != nullptr ? n->getFullName() : "";
        const char* name = n->getName() != nullptr ? n->getName() : "";
        _pNodeFullNameMap[full] = n;
        _pNodeNameMap.emplace(name, n);
    }
    _findCurrent = _findEnd = _pNodeNameMap.end();
}

Node* Tree::findNodeByFullName(const char* fullName) const
{
    auto it = _pNodeFullNameMap.find(fullName != nullptr ? fullName : "");
    return it != _pNodeFullNameMap.end() ? it->second : nullptr;
}

// Starts a search that findNextNode continues. For three nodes named "a" the pair returns them in
// list order and then null. The tree has one search position, so a second findNode replaces a
// search in progress.
Node* Tree::findNode(const char* name)
{
    auto range = _pNodeNameMap.equal_range(name != nullptr ? name : "");
    _findCurrent = range.first;
    _findEnd = range.second;
    return _findCurrent != _findEnd ? _findCurrent->second : nullptr;
}

Node* Tree::findNextNode()
{
    if (_findCurrent == _findEnd)
        return nullptr;
    ++_findCurrent;
    return _findCurrent != _findEnd ? _findCurrent->second : nullptr;
}

void Tree::allocateBuffer(std::uint32_t size)
{
    ore::Platform::deallocate(_pBuffer);
    // A size of 0 still allocates a byte, since isFixed tells a fixed tree by a non-null buffer.
    // The end then equals the top, leaving no room to hand out.
    _pBuffer = static_cast<std::uint8_t*>(ore::Platform::allocate(size != 0 ? size : 1));
    _pBufferTop = _pBuffer;
    _pBufferEnd = _pBuffer != nullptr ? _pBuffer + size : nullptr;
}

void* Tree::allocateFromBuffer(std::uint32_t size)
{
    // Compares with the space left instead of adding to the pointer, so a huge size cannot wrap
    // around. With 96 of 100 bytes used, a request for 8 fails and the top stays put. Sizes are
    // not rounded, so callers must choose ones that keep their data aligned.
    if (_pBuffer == nullptr || size > std::uint32_t(_pBufferEnd - _pBufferTop)) {
        treeReport("out of range.", "_pBufferTop + size <= _pBufferEnd", 180);
        return nullptr;
    }
    void* room = _pBufferTop;
    _pBufferTop += size;
    return room;
}

void Tree::detachForAttach(Node* node)
{
    // The root has no parent, so remove() would do nothing for it; the tree lets go of it here
    // instead.
    if (node == _pRoot)
        _pRoot = nullptr;
    else
        node->remove();
}

void Tree::attachChild(Node* node, Node* target)
{
    // Resolved before the detach, which may clear _pRoot. Moving the root without naming a target
    // therefore ends at the equality test below and changes nothing.
    if (target == nullptr)
        target = _pRoot;
    if (node == nullptr || target == nullptr || node == target)
        return;
    detachForAttach(node);
    target->addChild(node);
}

void Tree::attachSibling(Node* node, Node* target)
{
    if (target == nullptr)
        target = _pRoot;
    if (node == nullptr || target == nullptr || node == target)
        return;
    detachForAttach(node);
    target->addSibling(node);
}

} // namespace jasper::tree
