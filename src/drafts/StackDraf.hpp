// A user's draft stack, newest on top, and the rule behind BanyakPenggunaDenganDraf:
// a push onto an empty stack raises it, a pop of the last draft lowers it.
// DisplayStackDraf, ReverseStackDraf and CopyStackDraf are the system's stack interface and have
// no caller in the program.
#pragma once

#include "drafts/DrafKicau.hpp"

struct NodeDraf {
    Draf info;
    NodeDraf* next;
};
typedef NodeDraf* StackDraf;

NodeDraf* newNodeDraf(const Draf& d);  // null when no memory
bool isEmptyStackDraf(StackDraf s);
int lengthStackDraf(StackDraf s);
void CreateStackDraf(StackDraf* s);
void DisplayStackDraf(StackDraf s);
bool SimpanDraf(StackDraf* s, const Draf& d);  // false (nothing pushed) when no memory
void DeleteDraf(StackDraf* s, Draf* out);
void ReverseStackDraf(StackDraf* s);
// A copy with the same drafts in the same order; the given stack is left as it was. When memory
// runs out the copy is the empty stack (compare lengths to tell that from an empty original).
StackDraf CopyStackDraf(StackDraf s);
// Releases every node and leaves the empty stack; the counter is not touched (it belongs to the
// state the stack is released from).
void freeStackDraf(StackDraf* s);
