#include "replies/treebalasan.hpp"

#include <cstdlib>
#include <vector>

#include "shell/nodepool.hpp"

namespace {
NodePool treeNodes(sizeof(TreeNode));
}  // namespace

// The walks keep their pending nodes on the heap: a tweet may hold 100,000 replies side by side
// or in one chain, far too deep for recursion on the call stack.

Tree NewTree(Tree left, Tree right, const Balasan& b) {
    Tree node = static_cast<Tree>(treeNodes.take());
    if (node == nullptr)
        return nullptr;
    node->info = b;
    node->left = left;
    node->right = right;
    return node;
}

void CreateTree(Tree* t, Tree left, Tree right, const Balasan& b) {
    *t = NewTree(left, right, b);
}

Tree newTreeNode(const Balasan& b) {
    return NewTree(nullptr, nullptr, b);
}

void deallocTreeNode(Tree t) {
    treeNodes.give(t);
}

bool isTreeEmpty(Tree t) {
    return t == nullptr;
}

bool isOneElmtTree(Tree t) {
    return t != nullptr && t->left == nullptr && t->right == nullptr;
}

bool isUnerLeft(Tree t) {
    return t != nullptr && t->left != nullptr && t->right == nullptr;
}

bool isUnerRight(Tree t) {
    return t != nullptr && t->left == nullptr && t->right != nullptr;
}

bool isBinary(Tree t) {
    return t != nullptr && t->left != nullptr && t->right != nullptr;
}

int countNodes(Tree t) {
    int count = 0;
    std::vector<Tree> pending;
    if (t != nullptr)
        pending.push_back(t);
    while (!pending.empty()) {
        Tree node = pending.back();
        pending.pop_back();
        count++;
        if (node->right != nullptr)
            pending.push_back(node->right);
        if (node->left != nullptr)
            pending.push_back(node->left);
    }
    return count;
}

namespace {

// One pending step of a pre-order walk: a node and the node whose link leads to it.
struct Kunjungan {
    Tree node;
    Tree prec;
};

// Pre-order (node, its replies, then its next sibling): the first match in that order wins.
Kunjungan cariPreOrder(Tree t, int id) {
    std::vector<Kunjungan> pending;
    if (t != nullptr)
        pending.push_back({t, nullptr});
    while (!pending.empty()) {
        Kunjungan k = pending.back();
        pending.pop_back();
        if (k.node->info.id == id)
            return k;
        if (k.node->right != nullptr)
            pending.push_back({k.node->right, k.node});
        if (k.node->left != nullptr)
            pending.push_back({k.node->left, k.node});
    }
    return {nullptr, nullptr};
}

}  // namespace

Tree searchTree(Tree t, int id) {
    return cariPreOrder(t, id).node;
}

void searchBeforeTree(Tree t, int id, Tree* prec, Tree* found) {
    if (t == nullptr) {
        *prec = nullptr;
        *found = nullptr;
        return;
    }
    Kunjungan k = cariPreOrder(t, id);
    // A miss in a non-empty tree leaves both outputs as the caller set them.
    if (k.node == nullptr)
        return;
    *found = k.node;
    *prec = k.prec;
}

void printTree(Tree t, int indent) {
    struct Cetak {
        Tree node;
        int indent;
    };
    // Who is masked is decided once: asking the friend graph for every reply of a large tree
    // would cost more than printing it.
    PembacaBalasan pembaca;
    CreatePembacaBalasan(&pembaca);
    std::vector<Cetak> pending;
    if (t != nullptr)
        pending.push_back({t, indent});
    while (!pending.empty()) {
        Cetak c = pending.back();
        pending.pop_back();
        const Balasan& b = c.node->info;
        PrintBalasanTertutup(c.indent, b, isTertutupBagiPembaca(pembaca, b.author));
        if (c.node->right != nullptr)
            pending.push_back({c.node->right, c.indent});
        if (c.node->left != nullptr)
            pending.push_back({c.node->left, c.indent + 3});
    }
}

bool insertChild(Tree* t, const Balasan& b) {
    Tree node = newTreeNode(b);
    if (node == nullptr)
        return false;
    if (*t == nullptr) {
        *t = node;
    } else if ((*t)->left == nullptr) {
        (*t)->left = node;
    } else {
        Tree last = (*t)->left;
        while (last->right != nullptr) last = last->right;
        last->right = node;
    }
    return true;
}

bool insertSiblingLast(Tree* t, const Balasan& b) {
    Tree node = newTreeNode(b);
    if (node == nullptr)
        return false;
    if (*t == nullptr) {
        *t = node;
    } else {
        Tree last = *t;
        while (last->right != nullptr) last = last->right;
        last->right = node;
    }
    return true;
}

void deleteTree(Tree* t, int id) {
    Tree prec = nullptr;
    Tree found = nullptr;
    searchBeforeTree(*t, id, &prec, &found);
    if (found == nullptr)
        return;
    if (prec == nullptr) {
        *t = found->right;
    } else if (prec->left == found) {
        prec->left = found->right;
    } else {
        prec->right = found->right;
    }
    // The next sibling has taken its place; what remains below it leaves with it.
    found->right = nullptr;
    freeTree(&found);
}

void freeTree(Tree* t) {
    // Releasing must never need memory of its own: each first child is rotated up into its
    // parent's place until the node at hand has none, then that node goes and its next sibling
    // follows. Every node is visited a bounded number of times, whatever the shape.
    Tree node = *t;
    while (node != nullptr) {
        if (node->left != nullptr) {
            Tree child = node->left;
            node->left = child->right;
            child->right = node;
            node = child;
        } else {
            Tree next = node->right;
            deallocTreeNode(node);
            node = next;
        }
    }
    *t = nullptr;
}
