// The growable tweet list (1-based, slot 0 unused) and the reply table that follows it:
// one reply-tree slot per tweet id, grown together with the list.
// copyListKicau and isIdxValidBalas are the system's interface and have no caller in the program.
#pragma once

#include "tweets/ADT_Kicauan.hpp"

struct TreeNode;  // a node of a reply tree (replies/treebalasan)
typedef TreeNode* Tree;

struct ListDinKicauan {
    Kicauan* buffer;  // capacity slots, owned; takeSlots/resizeSlots/giveSlots
    int neff;
    int capacity;
};

struct ListBalasan {
    Tree* buffer;  // capacity slots, owned; slot i holds the replies of tweet i
    int capacity;
};

constexpr int KICAU_GROWTH = 50;

// Creation and growth report failure (no memory) and then change nothing.
bool CreateListDinKicauan(ListDinKicauan* l, int capacity);
void dealocateListDinKicauan(ListDinKicauan* l);
int listLengthKicau(ListDinKicauan l);
int getFirstIdxKicau(ListDinKicauan l);
int getLastIdxKicau(ListDinKicauan l);
bool isIdxValidKicau(ListDinKicauan l, int i);
bool isIdxEffKicau(ListDinKicauan l, int i);
bool isEmptyListKicau(ListDinKicauan l);
bool isFullListKicau(ListDinKicauan l);
bool expandListKicau(ListDinKicauan* l, int n);
// Appends k; grows the reply table first and the list second, both or neither.
bool insertLastKicau(ListDinKicauan* l, const Kicauan& k);
bool copyListKicau(ListDinKicauan l, ListDinKicauan* out);
void printList(ListDinKicauan l);

bool CreateListBalasan(ListBalasan* t, int capacity);
// Releases the table's buffer only: the trees in its slots belong to the reply trees' owner.
void releaseListBalasan(ListBalasan* t);
bool isIdxValidBalas(ListBalasan t, int i);
bool expandListBalas(ListBalasan* t, int n);
