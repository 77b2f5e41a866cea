// An ordered map kept as a red-black tree whose nodes live in one growable array.
#pragma once

#include "objects/Extensible.h"

#include <new>

namespace obsidian {

template <typename K, typename V>
struct _TreeNode {
    s32 left;
    s32 right;
    s32 parent;
    u8 red; // 1 red, 0 black
    K key;
    V value;
};

// Less is a function object: less(a, b). Nodes link by index, so the array
// may move when it grows; nodes are never removed (values mark dead entries).
template <typename K, typename V, typename Less>
class OrderedMap : public Core {
public:
    using Node = _TreeNode<K, V>;
    static constexpr s32 kNone = -1;

    OrderedMap() = default;
    OrderedMap(const OrderedMap&) = delete;
    OrderedMap& operator=(const OrderedMap&) = delete;
    ~OrderedMap() { clear(); }

    s32 find(const K& key) const
    {
        s32 at = _root;
        while (at != kNone) {
            const Node& n = node(at);
            if (_less(key, n.key))
                at = n.left;
            else if (_less(n.key, key))
                at = n.right;
            else
                return at;
        }
        return kNone;
    }

    // The index of the new node; kNone when the key was present (nothing is
    // inserted) or the storage could not grow.
    s32 insert(const K& key, const V& value)
    {
        s32 parent = kNone;
        bool left = false;
        for (s32 at = _root; at != kNone;) {
            const Node& n = node(at);
            parent = at;
            if (_less(key, n.key)) {
                left = true;
                at = n.left;
            } else if (_less(n.key, key)) {
                left = false;
                at = n.right;
            } else {
                return kNone;
            }
        }
        const s32 index = static_cast<s32>(_nodes.getCount());
        if (!_nodes.resize(_nodes.getCount() + 1))
            return kNone;
        ::new (&_nodes.data()[index]) Node{kNone, kNone, parent, 1, key, value};
        if (parent == kNone)
            _root = index;
        else if (left)
            node(parent).left = index;
        else
            node(parent).right = index;
        ++_size;
        rebalance(index);
        node(_root).red = 0;
        return index;
    }

    Node& node(s32 index) { return _nodes.data()[index]; }
    const Node& node(s32 index) const { return _nodes.data()[index]; }
    // Nodes in insertion order: 0 .. getNodeCount() - 1.
    s32 getNodeCount() const { return static_cast<s32>(_nodes.getCount()); }
    s32 getSize() const { return _size; }
    s32 getRoot() const { return _root; }

    void clear()
    {
        for (u32 i = 0; i < _nodes.getCount(); ++i)
            _nodes.data()[i].~Node();
        _nodes.resize(0);
        _root = kNone;
        _size = 0;
    }

    // The longest root-to-leaf path (tests check the balance with it).
    s32 height() const { return heightOf(_root); }

private:
    bool isRed(s32 at) const { return at != kNone && node(at).red != 0; }

    void rotateLeft(s32 x)
    {
        const s32 y = node(x).right;
        node(x).right = node(y).left;
        if (node(y).left != kNone)
            node(node(y).left).parent = x;
        replaceChild(node(x).parent, x, y);
        node(y).left = x;
        node(x).parent = y;
    }

    void rotateRight(s32 x)
    {
        const s32 y = node(x).left;
        node(x).left = node(y).right;
        if (node(y).right != kNone)
            node(node(y).right).parent = x;
        replaceChild(node(x).parent, x, y);
        node(y).right = x;
        node(x).parent = y;
    }

    void replaceChild(s32 parent, s32 from, s32 to)
    {
        node(to).parent = parent;
        if (parent == kNone)
            _root = to;
        else if (node(parent).left == from)
            node(parent).left = to;
        else
            node(parent).right = to;
    }

    void rebalance(s32 x)
    {
        while (x != _root && isRed(node(x).parent)) {
            s32 p = node(x).parent;
            s32 g = node(p).parent;
            if (p == node(g).left) {
                const s32 uncle = node(g).right;
                if (isRed(uncle)) {
                    node(p).red = 0;
                    node(uncle).red = 0;
                    node(g).red = 1;
                    x = g;
                    continue;
                }
                if (x == node(p).right) {
                    x = p;
                    rotateLeft(x);
                    p = node(x).parent;
                }
                node(p).red = 0;
                node(g).red = 1;
                rotateRight(g);
            } else {
                const s32 uncle = node(g).left;
                if (isRed(uncle)) {
                    node(p).red = 0;
                    node(uncle).red = 0;
                    node(g).red = 1;
                    x = g;
                    continue;
                }
                if (x == node(p).left) {
                    x = p;
                    rotateRight(x);
                    p = node(x).parent;
                }
                node(p).red = 0;
                node(g).red = 1;
                rotateLeft(g);
            }
        }
    }

    s32 heightOf(s32 at) const
    {
        if (at == kNone)
            return 0;
        const s32 l = heightOf(node(at).left);
        const s32 r = heightOf(node(at).right);
        return 1 + (l > r ? l : r);
    }

    Extensible<Node, 64> _nodes;
    s32 _root = kNone;
    s32 _size = 0;
    [[no_unique_address]] Less _less;
};

// Orders C strings by strcmp.
struct CStringLess {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

// Orders pointers by their value as unsigned numbers.
struct PointerLess {
    template <typename P>
    bool operator()(P a, P b) const
    {
        return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b);
    }
};

} // namespace obsidian
