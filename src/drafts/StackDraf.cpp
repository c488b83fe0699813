#include "drafts/StackDraf.hpp"

#include <cstdio>
#include <cstdlib>

#include "state/globalvar.hpp"

NodeDraf* newNodeDraf(const Draf& d) {
    NodeDraf* n = static_cast<NodeDraf*>(malloc(sizeof(NodeDraf)));
    if (n == nullptr)
        return nullptr;
    n->info = d;
    n->next = nullptr;
    return n;
}

bool isEmptyStackDraf(StackDraf s) {
    return s == nullptr;
}

int lengthStackDraf(StackDraf s) {
    int n = 0;
    for (NodeDraf* p = s; p != nullptr; p = p->next) n++;
    return n;
}

void CreateStackDraf(StackDraf* s) {
    *s = nullptr;
}

void DisplayStackDraf(StackDraf s) {
    OutputBuffer out;
    for (NodeDraf* p = s; p != nullptr; p = p->next) {
        printDrafInto(&out, p->info);
        out.character('\n');
    }
}

bool SimpanDraf(StackDraf* s, const Draf& d) {
    NodeDraf* n = newNodeDraf(d);
    if (n == nullptr)
        return false;
    if (*s == nullptr)
        BanyakPenggunaDenganDraf++;
    n->next = *s;
    *s = n;
    return true;
}

void DeleteDraf(StackDraf* s, Draf* out) {
    NodeDraf* top = *s;
    *out = top->info;
    *s = top->next;
    if (*s == nullptr)
        BanyakPenggunaDenganDraf--;
    free(top);
}

void ReverseStackDraf(StackDraf* s) {
    // Relinking the nodes in place gives the same stack and the same counter as popping every
    // draft onto a temporary stack (one lowering, one raising), and it cannot fail for memory.
    NodeDraf* reversed = nullptr;
    NodeDraf* p = *s;
    while (p != nullptr) {
        NodeDraf* below = p->next;
        p->next = reversed;
        reversed = p;
        p = below;
    }
    *s = reversed;
}

StackDraf CopyStackDraf(StackDraf s) {
    // Nodes are appended at the bottom of the copy, so the order is kept without a temporary
    // stack; the copy counts as one more non-empty stack once it holds a draft.
    StackDraf copy = nullptr;
    NodeDraf** tail = &copy;
    for (NodeDraf* p = s; p != nullptr; p = p->next) {
        NodeDraf* n = newNodeDraf(p->info);
        if (n == nullptr) {
            freeStackDraf(&copy);
            return nullptr;
        }
        *tail = n;
        tail = &n->next;
    }
    if (copy != nullptr)
        BanyakPenggunaDenganDraf++;
    return copy;
}

void freeStackDraf(StackDraf* s) {
    while (*s != nullptr) {
        NodeDraf* below = (*s)->next;
        free(*s);
        *s = below;
    }
}
