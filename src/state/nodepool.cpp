#include "state/nodepool.hpp"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace {
constexpr size_t HUGE_PAGE = size_t{2} << 20;
constexpr size_t BLOCK_SIZE = 4 * HUGE_PAGE;

// A block aligned to a huge page: a larger mapping whose unaligned head and tail are returned.
char* mapBlock() {
    size_t span = BLOCK_SIZE + HUGE_PAGE;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    uintptr_t aligned = (start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    uintptr_t tail = aligned + BLOCK_SIZE;
    if (start + span > tail)
        munmap(reinterpret_cast<void*>(tail), start + span - tail);
    char* block = reinterpret_cast<char*>(aligned);
    madvise(block, BLOCK_SIZE, MADV_HUGEPAGE);
    return block;
}
}  // namespace

void* NodePool::take() {
    if (!pooled_)
        return malloc(size_);
    if (free_ != nullptr) {
        void* node = free_;
        free_ = *static_cast<void**>(node);
        return node;
    }
    if (next_ == nullptr || static_cast<size_t>(end_ - next_) < size_) {
        char* block = mapBlock();
        // Where a whole block cannot be mapped (a tight address-space limit) a node still fits
        // in a malloc of its own; given back, it joins the free list like any other.
        if (block == nullptr)
            return malloc(size_);
        next_ = block;
        end_ = block + BLOCK_SIZE;
    }
    void* node = next_;
    next_ += size_;
    return node;
}

void NodePool::give(void* node) {
    if (node == nullptr)
        return;
    if (!pooled_) {
        free(node);
        return;
    }
    *static_cast<void**>(node) = free_;
    free_ = node;
}

void adviseHugePages(void* p, size_t n) {
    if (ADDRESS_SANITIZED_BUILD || p == nullptr)
        return;
    uintptr_t start = reinterpret_cast<uintptr_t>(p);
    uintptr_t from = (start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    uintptr_t to = (start + n) & ~(HUGE_PAGE - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}
