#include "tweets/listdinkicauan.hpp"

#include <climits>
#include <cstdio>
#include <functional>

#include "state/globalvar.hpp"
#include "state/nodepool.hpp"

// A new buffer of capacity slots, or null for a negative capacity or no memory. It has at least
// one slot, so that a buffer of capacity 0 is not told apart from a failure.
template <typename T>
static T* newBuffer(int capacity) {
    if (capacity < 0)
        return nullptr;
    size_t slots = capacity > 0 ? static_cast<size_t>(capacity) : 1;
    return static_cast<T*>(takeSlots(slots * sizeof(T)));
}

bool CreateListDinKicauan(ListDinKicauan* l, int capacity) {
    Kicauan* buffer = newBuffer<Kicauan>(capacity);
    if (buffer == nullptr)
        return false;
    l->buffer = buffer;
    l->capacity = capacity;
    l->neff = 0;
    return true;
}

void dealocateListDinKicauan(ListDinKicauan* l) {
    giveSlots(l->buffer);
    l->buffer = nullptr;
    l->capacity = 0;
    l->neff = 0;
}

int listLengthKicau(ListDinKicauan l) {
    return l.neff;
}

int getFirstIdxKicau(ListDinKicauan l) {
    return l.neff > 0 ? 1 : 0;
}

int getLastIdxKicau(ListDinKicauan l) {
    return l.neff;
}

bool isIdxValidKicau(ListDinKicauan l, int i) {
    return i >= 1 && i < l.capacity;
}

bool isIdxEffKicau(ListDinKicauan l, int i) {
    return i >= 1 && i <= l.neff;
}

bool isEmptyListKicau(ListDinKicauan l) {
    return l.neff == 0;
}

bool isFullListKicau(ListDinKicauan l) {
    return l.neff == l.capacity - 1;
}

// Grows a buffer of *capacity slots by n; on any failure the buffer and its capacity stay.
template <typename T>
static bool growBuffer(T** buffer, int* capacity, int n) {
    if (n < 0 || n > INT_MAX - *capacity)
        return false;
    if (n == 0)
        return true;
    int grownCapacity = *capacity + n;
    void* grown = resizeSlots(*buffer, static_cast<size_t>(grownCapacity) * sizeof(T));
    if (grown == nullptr)
        return false;
    *buffer = static_cast<T*>(grown);
    *capacity = grownCapacity;
    return true;
}

bool expandListKicau(ListDinKicauan* l, int n) {
    return growBuffer(&l->buffer, &l->capacity, n);
}

bool insertLastKicau(ListDinKicauan* l, const Kicauan& k) {
    // A list never created (no slots at all) counts as full, so it gets its first slots here.
    if (isFullListKicau(*l) || l->neff >= l->capacity - 1) {
        // A tweet of this very list would move with the buffer as it grows: it is copied first.
        std::less<const Kicauan*> before;
        if (l->buffer != nullptr && !before(&k, l->buffer) && before(&k, l->buffer + l->capacity)) {
            Kicauan copy = k;
            return insertLastKicau(l, copy);
        }
        // The reply table grows first: should the list then fail to grow, the table merely
        // keeps some extra empty slots, and it still has one slot per possible tweet id.
        if (!expandListBalas(&ListBalasanData, KICAU_GROWTH))
            return false;
        if (!expandListKicau(l, KICAU_GROWTH))
            return false;
    }
    l->neff++;
    copyKicauan(&l->buffer[l->neff], k);
    CURRENT_ID_KICAUAN++;
    return true;
}

bool copyListKicau(ListDinKicauan l, ListDinKicauan* out) {
    if (!CreateListDinKicauan(out, l.capacity))
        return false;
    out->neff = l.neff;
    for (int i = 1; i <= l.neff; i++) out->buffer[i] = l.buffer[i];
    return true;
}

void printList(ListDinKicauan l) {
    if (isEmptyListKicau(l)) {
        puts("Tidak ada kicauan yang dapat ditampilkan!");
        return;
    }
    OutputBuffer out;
    for (int i = getLastIdxKicau(l); i >= getFirstIdxKicau(l); i--)
        printKicauanInto(&out, i, l.buffer[i]);
}

bool CreateListBalasan(ListBalasan* t, int capacity) {
    Tree* buffer = newBuffer<Tree>(capacity);
    if (buffer == nullptr)
        return false;
    for (int i = 0; i < capacity; i++) buffer[i] = nullptr;
    t->buffer = buffer;
    t->capacity = capacity;
    return true;
}

void releaseListBalasan(ListBalasan* t) {
    giveSlots(t->buffer);
    t->buffer = nullptr;
    t->capacity = 0;
}

bool isIdxValidBalas(ListBalasan t, int i) {
    return i >= 1 && i < t.capacity;
}

bool expandListBalas(ListBalasan* t, int n) {
    int old = t->capacity;
    if (!growBuffer(&t->buffer, &t->capacity, n))
        return false;
    for (int i = old; i < t->capacity; i++) t->buffer[i] = nullptr;
    return true;
}
