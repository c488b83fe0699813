#include "threads/utas.hpp"

#include <cstdlib>

void freeListUtas(ListUtas* l) {
    while (*l != nullptr) {
        NodeKicauanUtas* after = (*l)->next;
        free(*l);
        *l = after;
    }
}
