/*
 * Keeps one flag, so repeated requests merge until cleared.
 */
#include "text/cancel.hpp"

#include <signal.h>

namespace {

// A signal handler may portably store to this type.
volatile sig_atomic_t cancelMark;

}  // namespace

void requestCancel() noexcept {
    cancelMark = 1;
}

bool cancelRequested() noexcept {
    return cancelMark != 0;
}

void clearCancel() noexcept {
    cancelMark = 0;
}
