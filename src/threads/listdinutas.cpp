/*
 * Keeps the threads in one growing array of list heads, with neff entries in use out of capacity
 * allocated. Readers take the list struct by value and still see the same array, while functions
 * that may replace the array take a pointer. Lookups by id index the array without a range test,
 * so isIDUtasValid has to hold before getUtas and the author tests are called.
 */
#include "threads/listdinutas.hpp"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "text/wordoperations.hpp"
#include "users/utils.hpp"

bool CreateListDinUtas(ListDinUtas* l, int capacity) {
    // A list without an array counts as full, since 0 == 0, so the first insert allocates it
    // through realloc of a null pointer.
    if (capacity <= 0) {
        *l = ListDinUtas{nullptr, 0, 0};
        return true;
    }
    ListUtas* buffer =
        static_cast<ListUtas*>(malloc(sizeof(ListUtas) * static_cast<size_t>(capacity)));
    if (buffer == nullptr)
        return false;
    // Unused entries hold the empty thread, so a copy or a release never reads an unset pointer.
    for (int i = 0; i < capacity; i++) buffer[i] = nullptr;
    *l = ListDinUtas{buffer, 0, capacity};
    return true;
}

void dealocateListDinUtas(ListDinUtas* l) {
    free(l->buffer);
    *l = ListDinUtas{nullptr, 0, 0};
}

int listDinUtasLength(ListDinUtas l) {
    return l.neff;
}

bool isIdxListDinUtasValid(ListDinUtas l, int position) {
    return position >= 0 && position < l.capacity;
}

bool isIdxListDinUtasEff(ListDinUtas l, int position) {
    return position >= 0 && position < l.neff;
}

bool isEmptyListDinUtas(ListDinUtas l) {
    return l.neff == 0;
}

bool isFullListDinUtas(ListDinUtas l) {
    return l.neff == l.capacity;
}

void printListDinUtas(ListDinUtas l) {
    OutputBuffer out;
    for (int i = 0; i < l.neff; i++) displayListUtasInto(&out, l.buffer[i]);
}

// Copies the list heads, not the nodes: both lists then lead to the same threads. On failure the
// target is left as it was.
bool copyListDinUtas(ListDinUtas source, ListDinUtas* target) {
    ListDinUtas made;
    if (!CreateListDinUtas(&made, source.capacity))
        return false;
    for (int i = 0; i < source.capacity; i++) made.buffer[i] = source.buffer[i];
    made.neff = source.neff;
    *target = made;
    return true;
}

// Compares head pointers, so a thread with equal contents but other nodes is not found.
int indexOfListDinUtas(ListDinUtas l, ListUtas u) {
    for (int i = 0; i < l.neff; i++) {
        if (l.buffer[i] == u)
            return i;
    }
    return -1;
}

ListUtas getUtas(ListDinUtas l, int id) {
    return l.buffer[id - 1];
}

bool isIDUtasValid(ListDinUtas l, int id) {
    return id >= 1 && id <= l.neff;
}

bool isUtasAuthorValid(ListDinUtas l, int id, const Pengguna& p) {
    ListUtas u = getUtas(l, id);
    if (isEmptyUtas(u))
        return false;
    return isSameWord(u->info.author, p.nama);
}

bool isBertemanUtasAuthor(ListDinUtas l, int id, const Pengguna& p) {
    ListUtas u = getUtas(l, id);
    if (isEmptyUtas(u))
        return false;
    // An author missing from the user table (a damaged file) is nobody's friend.
    if (getPengguna(u->info.author) == nullptr || getPengguna(p.nama) == nullptr)
        return false;
    return isBerteman(p.nama, u->info.author);
}

// With neff at 4 the thread goes into entry 4 and has id 5 once neff is raised.
bool insertLastListDinUtas(ListDinUtas* l, ListUtas u) {
    if (isFullListDinUtas(*l) && !expandListDinUtas(l, UTAS_GROWTH))
        return false;
    l->buffer[l->neff] = u;
    l->neff++;
    return true;
}

bool expandListDinUtas(ListDinUtas* l, int count) {
    // Tested by subtraction, because the sum itself could overflow int.
    if (count < 0 || l->capacity > INT_MAX - count)
        return false;
    if (count == 0)
        return true;
    int capacity = l->capacity + count;
    if (static_cast<size_t>(capacity) > SIZE_MAX / sizeof(ListUtas))
        return false;
    ListUtas* buffer = static_cast<ListUtas*>(
        realloc(l->buffer, sizeof(ListUtas) * static_cast<size_t>(capacity)));
    if (buffer == nullptr)
        return false;
    // Growing 100 entries by 100 clears entries 100 to 199. The loop starts at the old capacity,
    // so that field is updated after it.
    for (int i = l->capacity; i < capacity; i++) buffer[i] = nullptr;
    l->buffer = buffer;
    l->capacity = capacity;
    return true;
}

// Looking at the first node is enough, as continuations carry -1 instead of a tweet id.
bool isKicauanUtamaUtas(ListDinUtas l, int idKicau) {
    for (int i = 0; i < l.neff; i++) {
        ListUtas u = l.buffer[i];
        if (!isEmptyUtas(u) && u->info.idKicau == idKicau)
            return true;
    }
    return false;
}
