#include "replies/treebalasan.hpp"

#include <cstdlib>
#include <vector>

void freeTree(Tree* t) {
    std::vector<Tree> pending;
    if (*t != nullptr) pending.push_back(*t);
    while (!pending.empty()) {
        Tree node = pending.back();
        pending.pop_back();
        if (node->left != nullptr) pending.push_back(node->left);
        if (node->right != nullptr) pending.push_back(node->right);
        free(node);
    }
    *t = nullptr;
}
