// The program's operator new and delete on Windows: every thread allocates
// from a heap of its own, so that threads that allocate at once do not queue
// on one lock. The text mode makes a string for every piece on every worker;
// through the C runtime's single heap, under Wine (whose waits for a
// contended lock spin), 45 threads took 20 s for what one thread does in 1 s.
//
// A block begins 16 bytes before the address handed out (the alignment the
// heap keeps), where the heap it came from is noted: a block may be freed on
// any thread. A thread's heap goes when its thread has ended and its last
// block is freed, whichever comes last. Where a heap of its own cannot be
// had, a thread allocates from the process heap.
#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace {

struct ThreadHeap {
    HANDLE heap;
    // The blocks not yet freed, and one while the thread runs.
    std::atomic<std::size_t> holds;
};

constexpr std::size_t HEADER = 16;
static_assert(sizeof(ThreadHeap*) <= HEADER && HEADER % alignof(std::max_align_t) == 0);

void release(ThreadHeap* h) {
    if (h->holds.fetch_sub(1, std::memory_order_acq_rel) == 1) HeapDestroy(h->heap);
}

// Called by the system when a thread ends, with the thread's heap.
void WINAPI thread_ended(void* heap) {
    if (heap) release(static_cast<ThreadHeap*>(heap));
}

// The fiber-local slot of the thread's heap, made at the first allocation.
// (Not a thread_local of the compiler's: where those are emulated, their
// storage is itself allocated, and freed at a thread's end in an order of
// its own.)
DWORD heap_slot() {
    static std::atomic<DWORD> slot{FLS_OUT_OF_INDEXES};
    DWORD s = slot.load(std::memory_order_acquire);
    if (s != FLS_OUT_OF_INDEXES) return s;
    const DWORD made = FlsAlloc(thread_ended);
    if (made == FLS_OUT_OF_INDEXES) return made;
    if (!slot.compare_exchange_strong(s, made, std::memory_order_acq_rel)) {
        FlsFree(made);
        return s;
    }
    return made;
}

// The calling thread's heap; nullptr for the process heap.
ThreadHeap* own_heap() {
    const DWORD slot = heap_slot();
    if (slot == FLS_OUT_OF_INDEXES) return nullptr;
    if (auto* h = static_cast<ThreadHeap*>(FlsGetValue(slot))) return h;
    const HANDLE heap = HeapCreate(0, 0, 0);
    if (!heap) return nullptr;
    void* at = HeapAlloc(heap, 0, sizeof(ThreadHeap));
    if (!at) {
        HeapDestroy(heap);
        return nullptr;
    }
    auto* h = new (at) ThreadHeap{heap, 1};
    if (!FlsSetValue(slot, h)) {
        HeapDestroy(heap);
        return nullptr;
    }
    return h;
}

void* allocate(std::size_t size) {
    if (size > SIZE_MAX - HEADER) return nullptr;
    ThreadHeap* h = own_heap();
    void* block = HeapAlloc(h ? h->heap : GetProcessHeap(), 0, size + HEADER);
    if (!block) return nullptr;
    if (h) h->holds.fetch_add(1, std::memory_order_relaxed);
    *static_cast<ThreadHeap**>(block) = h;
    return static_cast<char*>(block) + HEADER;
}

}  // namespace

void* operator new(std::size_t size) {
    for (;;) {
        if (void* p = allocate(size == 0 ? 1 : size)) return p;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void operator delete(void* p) noexcept {
    if (!p) return;
    void* block = static_cast<char*>(p) - HEADER;
    ThreadHeap* h = *static_cast<ThreadHeap**>(block);
    if (!h) {
        HeapFree(GetProcessHeap(), 0, block);
        return;
    }
    HeapFree(h->heap, 0, block);
    release(h);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
