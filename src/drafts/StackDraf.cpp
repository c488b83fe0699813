#include "drafts/StackDraf.hpp"

#include <cstdlib>

void freeStackDraf(StackDraf* s) {
    while (*s != nullptr) {
        NodeDraf* below = (*s)->next;
        free(*s);
        *s = below;
    }
}
