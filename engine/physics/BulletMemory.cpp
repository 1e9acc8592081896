#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace engine {
namespace {

// Size classes of 64 B << k; a larger block is the system's, marked as such.
constexpr int kClasses = 15;
constexpr size_t kSmallest = 64;
constexpr uint32_t kSystemBlock = 0xFFu;
// Blocks each free list holds after Reserve: many small ones (pairs, algorithms' arrays), a few
// large ones (the pair array and its hash table as they double).
constexpr std::array<int, kClasses> kReserve{64, 64, 64, 64, 64, 16, 16, 16, 16, 4, 4, 2, 2, 0, 0};

/// Before every block, keeping the block 16-byte aligned.
struct alignas(16) Header {
    uint32_t sizeClass;
    uint32_t unused;
    Header* next;  // in a free list
};

struct Heap {
    std::mutex mutex;
    std::array<Header*, kClasses> free{};
    std::array<int, kClasses> freeCount{};
    size_t held = 0;
};

Heap& TheHeap() {
    static Heap* heap = new Heap;  // never destroyed: Bullet objects may outlive static destruction
    return *heap;
}

constexpr size_t BlockSize(int sizeClass) { return kSmallest << sizeClass; }

int ClassOf(size_t size) {
    for (int k = 0; k < kClasses; ++k)
        if (size <= BlockSize(k)) return k;
    return -1;
}

Header* NewBlock(int sizeClass, size_t size) {
    const size_t bytes = sizeof(Header) + (sizeClass >= 0 ? BlockSize(sizeClass) : size);
    auto* header = static_cast<Header*>(std::malloc(bytes));
    if (!header) throw std::bad_alloc();
    header->sizeClass = sizeClass >= 0 ? static_cast<uint32_t>(sizeClass) : kSystemBlock;
    header->next = nullptr;
    return header;
}

void* Allocate(size_t size) {
    const int sizeClass = ClassOf(size);
    Heap& heap = TheHeap();
    Header* header = nullptr;
    {
        std::lock_guard lock(heap.mutex);
        if (sizeClass >= 0 && heap.free[sizeClass]) {
            header = heap.free[sizeClass];
            heap.free[sizeClass] = header->next;
            --heap.freeCount[sizeClass];
        }
    }
    if (!header) {
        header = NewBlock(sizeClass, size);
        std::lock_guard lock(heap.mutex);
        heap.held += sizeClass >= 0 ? BlockSize(sizeClass) : size;
    }
    return header + 1;
}

void Free(void* memory) {
    if (!memory) return;
    Header* header = static_cast<Header*>(memory) - 1;
    if (header->sizeClass == kSystemBlock) {
        std::free(header);  // its size is not kept: `held` keeps counting it, an upper bound
        return;
    }
    Heap& heap = TheHeap();
    std::lock_guard lock(heap.mutex);
    header->next = heap.free[header->sizeClass];
    heap.free[header->sizeClass] = header;
    ++heap.freeCount[header->sizeClass];
}

// Installed while the program starts, before anything can make a Bullet object.
const bool g_installed = (BulletMemory::Install(), true);

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // the sanitizer checks Bullet's memory through its own allocator
#else
constexpr bool kPooled = true;
#endif

void BulletMemory::Install() {
    if (!kPooled) return;
    static std::once_flag once;
    std::call_once(once, [] { btAlignedAllocSetCustom(&Allocate, &Free); });
}

void BulletMemory::Reserve() {
    if (!kPooled) return;
    Heap& heap = TheHeap();
    for (int k = 0; k < kClasses; ++k) {
        for (;;) {
            {
                std::lock_guard lock(heap.mutex);
                if (heap.freeCount[k] >= kReserve[k]) break;
            }
            Header* header = NewBlock(k, 0);
            std::lock_guard lock(heap.mutex);
            heap.held += BlockSize(k);
            header->next = heap.free[k];
            heap.free[k] = header;
            ++heap.freeCount[k];
        }
    }
}

size_t BulletMemory::heldBytes() {
    std::lock_guard lock(TheHeap().mutex);
    return TheHeap().held;
}

}  // namespace engine
