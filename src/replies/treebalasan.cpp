#include "replies/treebalasan.hpp"

#include <vector>

#include "state/nodepool.hpp"

namespace {
NodePool treeNodes(sizeof(TreeNode));
}  // namespace

// The walks keep their pending nodes on the heap: a tweet may hold 100,000 replies side by side
// or in one chain, far too deep for recursion on the call stack.

Tree NewTree(Tree left, Tree right, const Balasan& b) {
    Tree node = static_cast<Tree>(treeNodes.take());
    if (node == nullptr)
        return nullptr;
    copyBalasan(&node->info, b);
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

Tree takeTreeNode() {
    return static_cast<Tree>(treeNodes.take());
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

namespace {

// One step of a pre-order walk (a reply, the replies to it, then its next sibling): the node,
// the node whose link leads to it, and its indent.
struct Langkah {
    Tree node;
    Tree prec;
    int indent;
};

// Visits the nodes of t in pre-order until visit gives true, and gives that step; an empty step
// when it never does. The replies to a node are indented three blanks further than the node.
template <typename Visit>
Langkah walkPreOrder(Tree t, int indent, Visit visit) {
    std::vector<Langkah> pending;
    if (t != nullptr)
        pending.push_back({t, nullptr, indent});
    while (!pending.empty()) {
        Langkah k = pending.back();
        pending.pop_back();
        if (visit(k))
            return k;
        if (k.node->right != nullptr)
            pending.push_back({k.node->right, k.node, k.indent});
        if (k.node->left != nullptr)
            pending.push_back({k.node->left, k.node, k.indent + 3});
    }
    return {nullptr, nullptr, 0};
}

// The first match in pre-order wins.
Langkah cariPreOrder(Tree t, int id) {
    return walkPreOrder(t, 0, [id](const Langkah& k) { return k.node->info.id == id; });
}

}  // namespace

int countNodes(Tree t) {
    int count = 0;
    walkPreOrder(t, 0, [&count](const Langkah&) {
        count++;
        return false;
    });
    return count;
}

Tree searchTree(Tree t, int id) {
    return cariPreOrder(t, id).node;
}

void searchBeforeTree(Tree t, int id, Tree* prec, Tree* found) {
    if (t == nullptr) {
        *prec = nullptr;
        *found = nullptr;
        return;
    }
    Langkah k = cariPreOrder(t, id);
    // A miss in a non-empty tree leaves both outputs as the caller set them.
    if (k.node == nullptr)
        return;
    *found = k.node;
    *prec = k.prec;
}

void printTree(Tree t, int indent) {
    // Who is masked is decided once: asking the friend graph for every reply of a large tree
    // would cost more than printing it.
    PembacaBalasan pembaca;
    CreatePembacaBalasan(&pembaca);
    OutputBuffer out;
    walkPreOrder(t, indent, [&pembaca, &out](const Langkah& k) {
        const Balasan& b = k.node->info;
        // The next sibling is usually printed soon: its texts are asked for while this one is
        // formatted.
        if (const TreeNode* next = k.node->right) {
            __builtin_prefetch(&next->info.author);
            __builtin_prefetch(&next->info.text);
        }
        printBalasanInto(&out, k.indent, b, isTertutupBagiPembaca(pembaca, b.author));
        return false;
    });
}

// Puts node at the end of the chain of siblings that starts at *chain.
static void appendSibling(Tree* chain, Tree node) {
    while (*chain != nullptr) chain = &(*chain)->right;
    *chain = node;
}

bool insertChild(Tree* t, const Balasan& b) {
    Tree node = newTreeNode(b);
    if (node == nullptr)
        return false;
    if (*t == nullptr) {
        *t = node;
    } else {
        appendSibling(&(*t)->left, node);
    }
    return true;
}

bool insertSiblingLast(Tree* t, const Balasan& b) {
    Tree node = newTreeNode(b);
    if (node == nullptr)
        return false;
    appendSibling(t, node);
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
