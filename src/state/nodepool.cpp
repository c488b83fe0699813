#include "state/nodepool.hpp"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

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

namespace {
// Below this a buffer is a malloc block: mapping it would cost more than copying it.
constexpr size_t MAPPED_FROM = size_t{1} << 20;
constexpr size_t PAGE = 4096;

// Every slot buffer starts with this; the slots follow, aligned for any record.
struct alignas(16) SlotHeader {
    size_t mappedBytes;  // the whole mapping, header included; 0 for a malloc block
    size_t bytes;        // the room asked for
};

SlotHeader* headerOf(void* buffer) {
    return static_cast<SlotHeader*>(buffer) - 1;
}

void* slotsOf(SlotHeader* h) {
    return h + 1;
}

size_t pagesFor(size_t bytes) {
    return (bytes + PAGE - 1) / PAGE * PAGE;
}

void* mapSlots(size_t total) {
    size_t span = pagesFor(total);
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    madvise(raw, span, MADV_HUGEPAGE);
    SlotHeader* h = static_cast<SlotHeader*>(raw);
    h->mappedBytes = span;
    h->bytes = total - sizeof(SlotHeader);
    return slotsOf(h);
}
}  // namespace

void* takeSlots(size_t bytes, bool mapped) {
    if (bytes > SIZE_MAX - sizeof(SlotHeader) - PAGE)
        return nullptr;
    size_t total = sizeof(SlotHeader) + bytes;
    if (mapped && total >= MAPPED_FROM)
        return mapSlots(total);
    SlotHeader* h = static_cast<SlotHeader*>(malloc(total));
    if (h == nullptr)
        return nullptr;
    h->mappedBytes = 0;
    h->bytes = bytes;
    return slotsOf(h);
}

void* resizeSlots(void* buffer, size_t bytes, bool mapped) {
    if (buffer == nullptr)
        return takeSlots(bytes, mapped);
    if (bytes > SIZE_MAX / 2)
        return nullptr;
    SlotHeader* h = headerOf(buffer);
    size_t total = sizeof(SlotHeader) + bytes;
    if (h->mappedBytes == 0) {
        if (!mapped || total < MAPPED_FROM) {
            SlotHeader* grown = static_cast<SlotHeader*>(realloc(h, total));
            if (grown == nullptr)
                return nullptr;
            grown->bytes = bytes;
            return slotsOf(grown);
        }
        // The one copy of a buffer's life: small, on the way from malloc to a mapping.
        void* moved = mapSlots(total);
        if (moved == nullptr)
            return nullptr;
        memcpy(moved, buffer, h->bytes < bytes ? h->bytes : bytes);
        free(h);
        return moved;
    }
    if (total <= h->mappedBytes) {
        h->bytes = bytes;
        return buffer;
    }
    // A list that grows once grows again: a quarter more is reserved, so that the next few
    // growths are no call at all.
    size_t want = pagesFor(total + total / 4);
    void* grown = mremap(h, h->mappedBytes, want, MREMAP_MAYMOVE);
    if (grown == MAP_FAILED) {
        want = pagesFor(total);
        grown = mremap(h, h->mappedBytes, want, MREMAP_MAYMOVE);
        if (grown == MAP_FAILED)
            return nullptr;
    }
    madvise(grown, want, MADV_HUGEPAGE);
    SlotHeader* g = static_cast<SlotHeader*>(grown);
    g->mappedBytes = want;
    g->bytes = bytes;
    return slotsOf(g);
}

void giveSlots(void* buffer) {
    if (buffer == nullptr)
        return;
    SlotHeader* h = headerOf(buffer);
    if (h->mappedBytes == 0)
        free(h);
    else
        munmap(h, h->mappedBytes);
}
