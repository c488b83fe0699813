// Memory for the many small records of the state (the nodes of the reply trees): one pool per
// node size, carved from large blocks that the kernel may back with huge pages, so a node costs
// its own bytes and no allocator header, and loading a large folder takes a few hundred page
// faults instead of tens of thousands. Under the address sanitizer every node is a malloc of its
// own, so the leak checker and the checks of freed memory still see each one.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
constexpr bool ADDRESS_SANITIZED_BUILD = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool ADDRESS_SANITIZED_BUILD = true;
#else
constexpr bool ADDRESS_SANITIZED_BUILD = false;
#endif
#else
constexpr bool ADDRESS_SANITIZED_BUILD = false;
#endif

class NodePool {
  public:
    // pooled false: every node is a malloc of its own (the sanitizer build's choice).
    explicit constexpr NodePool(size_t nodeSize, bool pooled = !ADDRESS_SANITIZED_BUILD)
        : size_(nodeSize < sizeof(void*) ? sizeof(void*) : (nodeSize + 7) / 8 * 8),
          pooled_(pooled) {}
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    // Room for one node, uninitialised; null when no memory is left.
    void* take();
    // Gives back a node that take() handed out; null is ignored. The memory is kept for the next
    // take(): blocks go back to the system only when the process ends.
    void give(void* node);

  private:
    size_t size_;
    bool pooled_;
    void* free_ = nullptr;  // nodes given back, linked through their first bytes
    char* next_ = nullptr;  // the unused rest of the newest block
    char* end_ = nullptr;
    char* ahead_ = nullptr;  // the block after the newest, mapped while that one fills
    size_t aheadBytes_ = 0;
    size_t used_ = 0;  // the bytes of every block so far
};

// Buffers of the large lists (the tweet list, the reply table), which grow a few slots at a time
// for as long as the program runs. A large one is a mapping of its own, advised whole for huge
// pages and grown with mremap: the kernel moves its pages instead of copying them, and room
// reserved beyond the asked size costs nothing until it is written. A small one (and, with
// mapped false, every one: the sanitizer build's choice) is a malloc block.
// Room for `bytes`, uninitialised; null when no memory is left.
void* takeSlots(size_t bytes, bool mapped = !ADDRESS_SANITIZED_BUILD);
// The buffer (null: none yet) with room for `bytes`, its contents kept up to the smaller size;
// null when no memory is left, and the buffer is then as it was.
void* resizeSlots(void* buffer, size_t bytes, bool mapped = !ADDRESS_SANITIZED_BUILD);
// Releases a buffer of takeSlots or resizeSlots; null is ignored.
void giveSlots(void* buffer);
