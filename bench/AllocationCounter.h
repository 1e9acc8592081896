#pragma once
// Counts every heap allocation of the process, so benchmarks can show that a steady frame
// allocates nothing: global operator new, and malloc, calloc and realloc, which the libraries
// (Bullet's aligned allocator among them) call directly. Include in exactly one source file of a
// benchmark binary. The counting versions hand over to glibc's own allocator; under the address
// sanitizer, which brings its own allocator, only operator new is counted.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QS_COUNT_MALLOC 0
#define QS_RAW_MALLOC std::malloc
#define QS_RAW_FREE std::free
#else
#define QS_COUNT_MALLOC 1
#define QS_RAW_MALLOC __libc_malloc
#define QS_RAW_FREE __libc_free
#endif

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void __libc_free(void* memory);
}

namespace bench {
inline std::atomic<long long> g_allocations{0};
inline void CountAllocation() { g_allocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace bench

#if QS_COUNT_MALLOC
extern "C" {
void* malloc(std::size_t size) noexcept {
    bench::CountAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    bench::CountAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* memory, std::size_t size) noexcept {
    bench::CountAllocation();
    return __libc_realloc(memory, size);
}
void free(void* memory) noexcept { __libc_free(memory); }
}
#endif

void* operator new(std::size_t size) {
    bench::CountAllocation();
    if (void* memory = QS_RAW_MALLOC(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { QS_RAW_FREE(memory); }
void operator delete[](void* memory) noexcept { QS_RAW_FREE(memory); }
void operator delete(void* memory, std::size_t) noexcept { QS_RAW_FREE(memory); }
void operator delete[](void* memory, std::size_t) noexcept { QS_RAW_FREE(memory); }
