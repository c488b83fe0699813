// A thread (utas): a linked list whose first element is a copy of one of the author's tweets and
// whose further elements are continuations that exist only inside the thread.
// getKicauanUtas, insertAtUtas, insertLastUtas and lengthListUtas are the system's list interface
// and have no caller in the program.
#pragma once

#include "text/outputbuffer.hpp"
#include "text/wordmachine.hpp"
#include "time/datetime.hpp"

struct KicauanUtas {
    int idUtas;
    int idKicau;  // main tweet: its tweet id; continuation: -1
    Word author;
    DATETIME datetime;
    Word text;
};

struct NodeKicauanUtas {
    KicauanUtas info;
    NodeKicauanUtas* next;
};
typedef NodeKicauanUtas* ListUtas;

KicauanUtas createKicauanUtas(int idUtas, int idKicau, const Word& author, const DATETIME& datetime,
                              const Word& text);
// Copies a thread element; of its texts only the characters in use.
void copyKicauanUtas(KicauanUtas* to, const KicauanUtas& from);
NodeKicauanUtas* newNodeKicauanUtas(const KicauanUtas& k);  // null when no memory
// Room for a node, uninitialised (null when no memory), and its release: every node of a thread
// is made and released through these.
NodeKicauanUtas* allocNodeKicauanUtas();
void deallocNodeKicauanUtas(NodeKicauanUtas* node);
void CreateListUtas(ListUtas* l);
bool isEmptyUtas(ListUtas l);
KicauanUtas getKicauanUtas(ListUtas l, int position);
bool insertFirstUtas(ListUtas* l, const KicauanUtas& k);  // false when no memory
bool insertLastUtas(ListUtas* l, const KicauanUtas& k);
bool insertAtUtas(ListUtas* l, int position, const KicauanUtas& k);
void deleteAtUtas(ListUtas* l, int position, KicauanUtas* out);
int lengthListUtas(ListUtas l);
bool isIndexUtasValid(ListUtas l, int position);
void displayListUtas(ListUtas l);
void printKicauanUtas(int position, const KicauanUtas& k);
// The same block into a listing's buffer.
void printKicauanUtasInto(OutputBuffer* out, int position, const KicauanUtas& k);
// A whole thread into a listing's buffer.
void displayListUtasInto(OutputBuffer* out, ListUtas l);
bool IDKicauFound(int idKicau);
bool isIDKicauValid(int idKicau);
// Reads one continuation and inserts it at position (at least 1, at most the length). The node
// is made before anything is read: false, with nothing read and nothing changed, when no memory
// (or nothing changed when the read was cancelled).
bool sambungKicauanUtas(int idUtas, int position, ListUtas l);
// The same with a node made beforehand by the caller, which the thread then owns. False, with
// the node not in the thread, when Ctrl-C cancelled the read of its text at a terminal.
bool sambungKicauanUtasNode(NodeKicauanUtas* node, int idUtas, int position, ListUtas l);
// Releases every node of the thread and leaves it empty.
void freeListUtas(ListUtas* l);
