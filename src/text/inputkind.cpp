/*
 * Holds one program-wide kind, Command at first; the last set stays.
 */
#include "text/inputkind.hpp"

namespace {

InputKind current = InputKind::Command;

}  // namespace

void setInputKind(InputKind kind) noexcept {
    current = kind;
}

InputKind currentInputKind() noexcept {
    return current;
}
