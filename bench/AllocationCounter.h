#pragma once
// Counts every heap allocation of the process, so benchmarks can show that a steady frame
// allocates nothing: global operator new, and malloc, calloc and realloc, which the libraries
// (Bullet's aligned allocator among them) call directly. Include in exactly one source file of a
// benchmark binary. The counting versions hand over to glibc's own allocator.
#include <atomic>
#include <cstddef>
#include <new>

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

void* operator new(std::size_t size) {
    bench::CountAllocation();
    if (void* memory = __libc_malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { __libc_free(memory); }
void operator delete[](void* memory) noexcept { __libc_free(memory); }
void operator delete(void* memory, std::size_t) noexcept { __libc_free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { __libc_free(memory); }
