/*
 * Counts changes in one unsigned total, which wraps instead of overflowing.
 */
#include "state/statechange.hpp"

namespace {
unsigned long long changes;
}  // namespace

void noteStateChange() {
    changes++;
}

unsigned long long stateChangeCount() {
    return changes;
}
