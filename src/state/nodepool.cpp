#include "state/nodepool.hpp"

#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {
constexpr size_t HUGE_PAGE = size_t{2} << 20;
constexpr size_t BLOCK_SIZE = 4 * HUGE_PAGE;

// Loading a large folder fills hundreds of megabytes that the kernel must first find and clear,
// page by page, at each first write. Where the memory was handed back to a virtual machine's
// host, that is most of the load's time. Helper threads (one or two, where the process may run on
// more than one core) fault in the pages of a large buffer ahead of the loader: they take it a
// huge page at a time from its end, while the loader writes from its start, so a page is seldom
// done twice. Faulting in a page never changes what it holds, so the loader and the helpers need
// to agree on nothing but which mappings exist.
//
// A huge page costs the clearing of its 2 MB, a tenth of a millisecond or two, where the kernel
// has one at hand; where it has to be fetched back from the host or made by compaction it costs
// a millisecond or more, more than the 512 small pages it replaces. Once a few in a row have
// been that slow the rest will be too (free memory is handed out the recently freed first), so
// from then on the process asks for small pages. Which pages back the memory changes nothing of
// what it holds.
std::atomic<bool> hugePagesSlow{false};

int hugePageAdvice() {
    return hugePagesSlow.load(std::memory_order_relaxed) ? MADV_NOHUGEPAGE : MADV_HUGEPAGE;
}

#ifdef MADV_POPULATE_WRITE
constexpr size_t PREFAULT_FROM = 2 * HUGE_PAGE;  // a smaller range is left to its writer
constexpr int MAX_HELPERS = 2;
constexpr int MAX_PENDING = 16;
constexpr long SLOW_HUGE_PAGE_NS = 1000000;
constexpr int SLOW_IN_A_ROW = 3;

struct Range {
    char* from;
    char* to;
};

bool overlaps(const Range& r, const char* from, const char* to) {
    return r.from < to && from < r.to;
}

// A range to fault in, and the whole mapping it lies in.
struct Pending {
    Range left;
    Range mapping;
};

struct Prefaulter {
    pthread_mutex_t lock;
    pthread_cond_t work;  // a range is pending
    pthread_cond_t done;  // a helper finished a piece
    Pending pending[MAX_PENDING];
    int nPending;
    Range current[MAX_HELPERS];  // the mapping each helper works in now; empty when none
    int helpers;                 // -1 until the first range asks for them
    bool unsupported;            // the kernel has no MADV_POPULATE_WRITE
    int slowInARow;
};
// Never destroyed: the helpers may still be waiting when the process ends.
Prefaulter prefaulter = {PTHREAD_MUTEX_INITIALIZER,
                         PTHREAD_COND_INITIALIZER,
                         PTHREAD_COND_INITIALIZER,
                         {},
                         0,
                         {},
                         -1,
                         false,
                         0};

long nanosSince(const timespec& start) {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (t.tv_sec - start.tv_sec) * 1000000000L + (t.tv_nsec - start.tv_nsec);
}

// With the lock held: a huge page took `nanos`; after a few slow ones in a row, every mapping
// still pending is advised for small pages.
void noteHugePage(Prefaulter& p, long nanos) {
    p.slowInARow = nanos > SLOW_HUGE_PAGE_NS ? p.slowInARow + 1 : 0;
    if (p.slowInARow < SLOW_IN_A_ROW || hugePagesSlow.load(std::memory_order_relaxed))
        return;
    hugePagesSlow.store(true, std::memory_order_relaxed);
    for (int i = 0; i < p.nPending; i++) {
        const Range& m = p.pending[i].mapping;
        madvise(m.from, static_cast<size_t>(m.to - m.from), MADV_NOHUGEPAGE);
    }
}

void* prefaultPending(void* arg) {
    Prefaulter& p = prefaulter;
    int me = static_cast<int>(reinterpret_cast<intptr_t>(arg));
    pthread_mutex_lock(&p.lock);
    for (;;) {
        while (p.nPending == 0) pthread_cond_wait(&p.work, &p.lock);
        // The newest range first, from its end: the loader is at its start.
        Pending& r = p.pending[p.nPending - 1];
        char* piece = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(r.left.to) - 1) &
                                              ~(HUGE_PAGE - 1));
        char* from = piece > r.left.from ? piece : r.left.from;
        char* to = r.left.to;
        p.current[me] = r.mapping;
        r.left.to = from;
        if (r.left.to <= r.left.from)
            p.nPending--;
        bool whole = to - from == static_cast<ptrdiff_t>(HUGE_PAGE) &&
                     !hugePagesSlow.load(std::memory_order_relaxed);
        pthread_mutex_unlock(&p.lock);
        timespec start;
        clock_gettime(CLOCK_MONOTONIC, &start);
        int failed = madvise(from, static_cast<size_t>(to - from), MADV_POPULATE_WRITE);
        int error = errno;
        long nanos = nanosSince(start);
        pthread_mutex_lock(&p.lock);
        p.current[me] = Range{nullptr, nullptr};
        if (failed != 0 && error == EINVAL) {
            p.unsupported = true;
            p.nPending = 0;
        } else if (failed == 0 && whole) {
            noteHugePage(p, nanos);
        }
        pthread_cond_broadcast(&p.done);
    }
    return nullptr;
}

int helpersToStart() {
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof cpus, &cpus) != 0)
        return 0;
    int others = CPU_COUNT(&cpus) - 1;
    return others < MAX_HELPERS ? others : MAX_HELPERS;
}

void startHelpers(Prefaulter& p) {
    p.helpers = 0;
    int wanted = helpersToStart();
    // The helpers take no signal: Ctrl-C and Ctrl-Z are the main thread's.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    for (int i = 0; i < wanted; i++) {
        pthread_t helper;
        if (pthread_create(&helper, nullptr, prefaultPending,
                           reinterpret_cast<void*>(static_cast<intptr_t>(p.helpers))) != 0)
            break;
        pthread_detach(helper);
        p.helpers++;
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

// Asks the helpers to fault in [from, to) of the mapping [base, base + span), which is about to
// be written.
void prefault(char* base, size_t span, char* from, char* to) {
    if (to - from < static_cast<ptrdiff_t>(PREFAULT_FROM))
        return;
    Prefaulter& p = prefaulter;
    pthread_mutex_lock(&p.lock);
    if (p.helpers < 0)
        startHelpers(p);
    if (p.helpers > 0 && !p.unsupported && p.nPending < MAX_PENDING) {
        p.pending[p.nPending++] = Pending{Range{from, to}, Range{base, base + span}};
        pthread_cond_broadcast(&p.work);
    }
    pthread_mutex_unlock(&p.lock);
}

// Whether helpers fault in pages ahead (or may, once asked). A helper may be setting
// `unsupported` just now: it is read under the lock.
bool prefaulting() {
    Prefaulter& p = prefaulter;
    pthread_mutex_lock(&p.lock);
    bool on = p.helpers != 0 && !p.unsupported;
    pthread_mutex_unlock(&p.lock);
    return on;
}

// Before the mapping [base, base + span) is unmapped or moved: nothing of it is pending any more,
// and no helper is inside it when this returns.
void forgetPrefault(char* base, size_t span) {
    Prefaulter& p = prefaulter;
    char* end = base + span;
    pthread_mutex_lock(&p.lock);
    int kept = 0;
    for (int i = 0; i < p.nPending; i++)
        if (!overlaps(p.pending[i].mapping, base, end))
            p.pending[kept++] = p.pending[i];
    p.nPending = kept;
    for (;;) {
        bool busy = false;
        for (int i = 0; i < p.helpers; i++) busy = busy || overlaps(p.current[i], base, end);
        if (!busy)
            break;
        pthread_cond_wait(&p.done, &p.lock);
    }
    pthread_mutex_unlock(&p.lock);
}
#else
void prefault(char*, size_t, char*, char*) {}
bool prefaulting() {
    return false;
}
void forgetPrefault(char*, size_t) {}
#endif

// A block aligned to a huge page: a larger mapping whose unaligned head and tail are returned.
char* mapBlock(size_t bytes) {
    size_t span = bytes + HUGE_PAGE;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    uintptr_t aligned = (start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    uintptr_t tail = aligned + bytes;
    if (start + span > tail)
        munmap(reinterpret_cast<void*>(tail), start + span - tail);
    char* block = reinterpret_cast<char*>(aligned);
    madvise(block, bytes, hugePageAdvice());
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
        char* block = ahead_ != nullptr ? ahead_ : mapBlock(BLOCK_SIZE);
        size_t bytes = ahead_ != nullptr ? aheadBytes_ : BLOCK_SIZE;
        ahead_ = nullptr;
        // Where a whole block cannot be mapped (a tight address-space limit) a node still fits
        // in a malloc of its own; given back, it joins the free list like any other.
        if (block == nullptr)
            return malloc(size_);
        next_ = block;
        end_ = block + bytes;
        used_ += bytes;
        // A pool that goes on to a second block is being filled by a load: the next block is
        // mapped now and faulted in by the helpers while this one fills. The more the pool
        // holds, the larger the next block, up to twice, so that the helpers keep ahead while
        // what is left over at the end stays a small part of the whole (four times cost 3% more
        // peak memory at 800 MB and made the load no faster).
        if (used_ > BLOCK_SIZE && prefaulting()) {
            size_t times = used_ / (8 * BLOCK_SIZE);
            aheadBytes_ = BLOCK_SIZE * (times < 1 ? 1 : times > 2 ? 2 : times);
            ahead_ = mapBlock(aheadBytes_);
            if (ahead_ != nullptr)
                prefault(ahead_, aheadBytes_, ahead_, ahead_ + aheadBytes_);
        }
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
    madvise(raw, span, hugePageAdvice());
    // Slots are asked for to be filled: a list made or grown for a load.
    prefault(static_cast<char*>(raw), span, static_cast<char*>(raw),
             static_cast<char*>(raw) + total);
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
    size_t had = sizeof(SlotHeader) + h->bytes;
    forgetPrefault(reinterpret_cast<char*>(h), h->mappedBytes);
    void* grown = mremap(h, h->mappedBytes, want, MREMAP_MAYMOVE);
    if (grown == MAP_FAILED) {
        want = pagesFor(total);
        grown = mremap(h, h->mappedBytes, want, MREMAP_MAYMOVE);
        if (grown == MAP_FAILED)
            return nullptr;
    }
    madvise(grown, want, hugePageAdvice());
    prefault(static_cast<char*>(grown), want, static_cast<char*>(grown) + had,
             static_cast<char*>(grown) + total);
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
    else {
        forgetPrefault(reinterpret_cast<char*>(h), h->mappedBytes);
        munmap(h, h->mappedBytes);
    }
}
