/*
 * Builds, changes and prints threads as singly linked lists whose nodes come from one shared pool.
 * Position 0 is the main tweet and continuations count from 1, so inserting or deleting a
 * continuation means finding the node at position - 1 and relinking behind it. A ListUtas is the
 * head pointer itself: functions that may change the head take its address, and those that take it
 * by value can link only behind an existing node.
 */
#include "threads/utas.hpp"

#include <cstdio>
#include <cstdlib>

#include "state/globalvar.hpp"
#include "state/nodepool.hpp"
#include "text/answers.hpp"
#include "text/charmachine.hpp"
#include "text/wordoperations.hpp"
#include "tweets/listdinkicauan.hpp"

namespace {
// A load of many threads makes their nodes one after another: from a pool, they cost their own
// bytes and come from memory faulted in ahead of the loader.
NodePool utasNodes(sizeof(NodeKicauanUtas));
}  // namespace

NodeKicauanUtas* allocNodeKicauanUtas() {
    return static_cast<NodeKicauanUtas*>(utasNodes.take());
}

void deallocNodeKicauanUtas(NodeKicauanUtas* node) {
    utasNodes.give(node);
}

// The thread gets its own copy of author, date and text, so a later edit of the tweet does not
// show in the thread.
KicauanUtas createKicauanUtas(int idUtas, int idKicau, const Word& author, const DATETIME& datetime,
                              const Word& text) {
    KicauanUtas k;
    k.idUtas = idUtas;
    k.idKicau = idKicau;
    copyWord(&k.author, author);
    k.datetime = datetime;
    copyWord(&k.text, text);
    return k;
}

void copyKicauanUtas(KicauanUtas* to, const KicauanUtas& from) {
    to->idUtas = from.idUtas;
    to->idKicau = from.idKicau;
    copyWord(&to->author, from.author);
    to->datetime = from.datetime;
    copyWord(&to->text, from.text);
}

// The node is filled and its next set to null before it is returned, so it can be linked as a last
// element without further work.
NodeKicauanUtas* newNodeKicauanUtas(const KicauanUtas& k) {
    NodeKicauanUtas* node = allocNodeKicauanUtas();
    if (node == nullptr)
        return nullptr;
    copyKicauanUtas(&node->info, k);
    node->next = nullptr;
    return node;
}

void CreateListUtas(ListUtas* l) {
    *l = nullptr;
}

bool isEmptyUtas(ListUtas l) {
    return l == nullptr;
}

// The node at position, or null when the thread is shorter.
static NodeKicauanUtas* nodeAt(ListUtas l, int position) {
    // Without this test the loop would not run for a negative position and the head would be
    // returned as if it stood there.
    if (position < 0)
        return nullptr;
    NodeKicauanUtas* p = l;
    for (int i = 0; i < position && p != nullptr; i++) p = p->next;
    return p;
}

// The position must exist in the thread, because the node found is dereferenced untested.
KicauanUtas getKicauanUtas(ListUtas l, int position) {
    return nodeAt(l, position)->info;
}

bool insertFirstUtas(ListUtas* l, const KicauanUtas& k) {
    NodeKicauanUtas* node = newNodeKicauanUtas(k);
    if (node == nullptr)
        return false;
    // The old head is saved in the new node before the head is overwritten; the other way round
    // the rest of the thread would be lost.
    node->next = *l;
    *l = node;
    return true;
}

bool insertLastUtas(ListUtas* l, const KicauanUtas& k) {
    NodeKicauanUtas* node = newNodeKicauanUtas(k);
    if (node == nullptr)
        return false;
    if (*l == nullptr) {
        *l = node;
        return true;
    }
    NodeKicauanUtas* last = *l;
    while (last->next != nullptr) last = last->next;
    last->next = node;
    return true;
}

// Position 0 has no node before it and goes through the head. A position equal to the length
// appends: with three elements, position 3 links behind the node at 2. False means either no such
// place or no memory.
bool insertAtUtas(ListUtas* l, int position, const KicauanUtas& k) {
    if (position == 0)
        return insertFirstUtas(l, k);
    NodeKicauanUtas* before = nodeAt(*l, position - 1);
    if (before == nullptr)
        return false;
    NodeKicauanUtas* node = newNodeKicauanUtas(k);
    if (node == nullptr)
        return false;
    node->next = before->next;
    before->next = node;
    return true;
}

// The main tweet cannot be removed here. When nothing is removed, out stays unset and no result
// tells so, which is why HAPUS_UTAS checks the position first.
void deleteAtUtas(ListUtas* l, int position, KicauanUtas* out) {
    if (position < 1)
        return;
    NodeKicauanUtas* before = nodeAt(*l, position - 1);
    if (before == nullptr || before->next == nullptr)
        return;
    // The contents are copied out and the node unlinked before it goes back to the pool, after
    // which it must not be read.
    NodeKicauanUtas* removed = before->next;
    *out = removed->info;
    before->next = removed->next;
    deallocNodeKicauanUtas(removed);
}

int lengthListUtas(ListUtas l) {
    int n = 0;
    for (NodeKicauanUtas* p = l; p != nullptr; p = p->next) n++;
    return n;
}

bool isIndexUtasValid(ListUtas l, int position) {
    // Only the existence of the node at position matters; the walk stops there.
    return position >= 1 && nodeAt(l, position) != nullptr;
}

void displayListUtasInto(OutputBuffer* out, ListUtas l) {
    int position = 0;
    for (NodeKicauanUtas* p = l; p != nullptr; p = p->next) {
        printKicauanUtasInto(out, position, p->info);
        position++;
    }
}

void displayListUtas(ListUtas l) {
    OutputBuffer out;
    displayListUtasInto(&out, l);
}

// The main tweet is headed by its tweet id, a continuation by its position in the thread, as it
// has no tweet id. Continuations are set in by three blanks on each line written here.
void printKicauanUtasInto(OutputBuffer* out, int position, const KicauanUtas& k) {
    int indent = position == 0 ? 0 : 3;
    out->character('\n');
    if (position == 0) {
        out->literal("| ID = ");
        out->number(k.idKicau);
    } else {
        out->blanks(indent);
        out->literal("| INDEX = ");
        out->number(position);
    }
    out->character('\n');
    out->blanks(indent);
    out->literal("| ");
    out->userText(k.author);
    out->character('\n');
    out->blanks(indent);
    out->literal("| ");
    out->datetime(k.datetime);
    out->character('\n');
    out->blanks(indent);
    out->literal("| ");
    out->boxedText(k.text, indent);
    out->character('\n');
}

void printKicauanUtas(int position, const KicauanUtas& k) {
    OutputBuffer out;
    printKicauanUtasInto(&out, position, k);
}

bool IDKicauFound(int idKicau) {
    return isIdxEffKicau(ListKicauanData, idKicau);
}

// The id is checked before it is used as an index into the tweet list.
bool isIDKicauValid(int idKicau) {
    if (!IDKicauFound(idKicau))
        return false;
    return isSameWord(ListKicauanData.buffer[idKicau].author, currentPengguna.nama);
}

// The place is checked before the node is made and the user is asked. On a cancelled read the node
// goes back to the pool. False alone does not tell cancelling from a lack of memory; callers ask
// isInputCancelled.
bool sambungKicauanUtas(int idUtas, int position, ListUtas l) {
    if (position < 1 || nodeAt(l, position - 1) == nullptr)
        return false;
    NodeKicauanUtas* node = allocNodeKicauanUtas();
    if (node == nullptr)
        return false;
    if (!sambungKicauanUtasNode(node, idUtas, position, l)) {
        deallocNodeKicauanUtas(node);
        return false;
    }
    return true;
}

// The caller must have made sure that position is at least 1 and that a node stands at position -
// 1, as neither is tested here.
bool sambungKicauanUtasNode(NodeKicauanUtas* node, int idUtas, int position, ListUtas l) {
    // Taken before the prompt, so the stamp is the time the user was asked, not the time the
    // answer ended.
    DATETIME now = SekarangDATETIME();
    puts("\nMasukkan kicauan: ");
    // Continuations are not tested for blanks: an answer of only ';' is kept as the empty text.
    Word text = readAnswerSentence();
    // Returns before the node or the thread is touched, so the caller still owns the node and has
    // to release it.
    if (isInputCancelled())
        return false;
    node->info = createKicauanUtas(idUtas, -1, currentPengguna.nama, now, text);
    NodeKicauanUtas* before = nodeAt(l, position - 1);
    // Inserting at 1 into main, A gives main, new, A, and A is from then on found at position 2.
    node->next = before->next;
    before->next = node;
    return true;
}

void freeListUtas(ListUtas* l) {
    while (*l != nullptr) {
        // The link is read first, since the node's contents are not to be used once it is
        // released.
        NodeKicauanUtas* after = (*l)->next;
        deallocNodeKicauanUtas(*l);
        *l = after;
    }
}
