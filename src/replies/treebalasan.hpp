// The reply tree of one tweet: first reply below (left), next reply beside (right).
// Every walk is iterative: one tweet may hold 100,000 replies side by side or in one chain.
// Kept whole as the system defines it: CreateTree and the shape tests (isTreeEmpty,
// isOneElmtTree, isUnerLeft, isUnerRight, isBinary) have no caller in the program.
#pragma once

#include "replies/ADT_Balasan.hpp"
#include "tweets/listdinkicauan.hpp"

struct TreeNode {
    Balasan info;
    TreeNode* left;   // first reply to this reply
    TreeNode* right;  // next reply to the same parent
};

Tree NewTree(Tree left, Tree right, const Balasan& b);
void CreateTree(Tree* t, Tree left, Tree right, const Balasan& b);
Tree newTreeNode(const Balasan& b);  // null when no memory
// Room for a node that the caller fills whole (a reader builds the reply in place); null when no
// memory. Given back with deallocTreeNode.
Tree takeTreeNode();
void deallocTreeNode(Tree t);
bool isTreeEmpty(Tree t);
bool isOneElmtTree(Tree t);
bool isUnerLeft(Tree t);
bool isUnerRight(Tree t);
bool isBinary(Tree t);
int countNodes(Tree t);
Tree searchTree(Tree t, int id);
void searchBeforeTree(Tree t, int id, Tree* prec, Tree* found);
void printTree(Tree t, int indent);
bool insertChild(Tree* t, const Balasan& b);        // false (nothing added) when no memory
bool insertSiblingLast(Tree* t, const Balasan& b);  // false (nothing added) when no memory
void deleteTree(Tree* t, int id);                   // releases the reply and every reply beneath it
// Releases every node of the tree and leaves it empty.
void freeTree(Tree* t);
