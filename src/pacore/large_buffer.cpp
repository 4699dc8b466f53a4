#include "pacore/large_buffer.h"

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <new>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr std::size_t huge_page = std::size_t(2) << 20;

std::size_t mapped_size(std::size_t bytes)
{
    return (bytes + huge_page - 1) / huge_page * huge_page;
}

// Freed large buffers kept for allocate_recycled, oldest first: (address, mapped size).
struct Recycled
{
    std::mutex mutex;
    std::deque<std::pair<void*, std::size_t>> buffers;
    std::size_t bytes = 0;
};

Recycled& recycled()
{
    static Recycled* kept = new Recycled; // never destroyed: buffers may be freed at exit
    return *kept;
}

} // namespace

void* allocate_recycled(std::size_t bytes)
{
    if (bytes >= large_buffer_bytes) {
        const std::size_t size = mapped_size(bytes);
        Recycled& r = recycled();
        const std::lock_guard<std::mutex> lock(r.mutex);
        for (auto it = r.buffers.end(); it != r.buffers.begin();) {
            --it;
            if (it->second == size) {
                void* memory = it->first;
                r.bytes -= size;
                r.buffers.erase(it);
                return memory;
            }
        }
    }
    return allocate_large(bytes);
}

void prepare_recycled(std::size_t bytes)
{
    if (bytes < large_buffer_bytes)
        return;
    const std::size_t size = mapped_size(bytes);
    {
        Recycled& r = recycled();
        const std::lock_guard<std::mutex> lock(r.mutex);
        for (const auto& buffer : r.buffers) {
            if (buffer.second == size)
                return;
        }
    }
    void* memory = nullptr;
    try {
        memory = allocate_large(bytes);
    } catch (const std::bad_alloc&) {
        return;
    }
    // One write per page makes the system provide each page (a huge page where it can) now.
    auto* bytes_in = static_cast<volatile unsigned char*>(memory);
    for (std::size_t at = 0; at < size; at += 4096)
        bytes_in[at] = 0;
    free_large(memory, bytes);
}

void release_recycled()
{
    Recycled& r = recycled();
    std::deque<std::pair<void*, std::size_t>> buffers;
    {
        const std::lock_guard<std::mutex> lock(r.mutex);
        buffers.swap(r.buffers);
        r.bytes = 0;
    }
    for (const auto& [memory, size] : buffers)
        ::munmap(memory, size);
}

void* allocate_large(std::size_t bytes)
{
    if (bytes < large_buffer_bytes)
        return ::operator new(bytes == 0 ? 1 : bytes);
    const std::size_t size = mapped_size(bytes);
    if (size < bytes)
        throw std::bad_alloc();
    // One huge page more than needed, so that the buffer can start on a huge-page boundary; the
    // spare head and tail are given back at once.
    void* mapped = ::mmap(nullptr, size + huge_page, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + huge_page - 1) & ~std::uintptr_t(huge_page - 1);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (const std::size_t tail = huge_page - (aligned - start))
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    void* memory = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    ::madvise(memory, size, MADV_HUGEPAGE); // a hint: without huge pages it works as before
#endif
    return memory;
}

void free_large(void* memory, std::size_t bytes)
{
    if (!memory)
        return;
    if (bytes < large_buffer_bytes) {
        ::operator delete(memory);
        return;
    }
    const std::size_t size = mapped_size(bytes);
    if (size <= recycled_large_bytes) {
        std::deque<std::pair<void*, std::size_t>> dropped;
        {
            Recycled& r = recycled();
            const std::lock_guard<std::mutex> lock(r.mutex);
            r.buffers.emplace_back(memory, size);
            r.bytes += size;
            while (r.bytes > recycled_large_bytes) {
                dropped.push_back(r.buffers.front());
                r.bytes -= r.buffers.front().second;
                r.buffers.pop_front();
            }
        }
        for (const auto& [old, old_size] : dropped)
            ::munmap(old, old_size);
        return;
    }
    ::munmap(memory, size);
}

void reserve_heap_in_huge_pages(std::size_t bytes)
{
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    constexpr int largest_heap_block = 32 << 20; // the C library's upper bound for this setting
    constexpr int default_top_pad = 128 << 10;
    if (bytes > (std::size_t(1) << 30))
        bytes = std::size_t(1) << 30;
    mallopt(M_MMAP_THRESHOLD, largest_heap_block);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // One block larger than what the heap has free makes it grow by the block and the padding.
    mallopt(M_TOP_PAD, static_cast<int>(bytes));
    void* block = std::malloc(std::size_t(1) << 20);
    mallopt(M_TOP_PAD, default_top_pad);
    if (!block)
        return;
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    std::free(block);
    const auto start = (address + huge_page - 1) & ~std::uintptr_t(huge_page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(::sbrk(0)) & ~std::uintptr_t(huge_page - 1);
    // The block came from the heap only if it lies below the heap's end.
    if (start < end && address < end && end - start <= bytes + huge_page)
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    (void)bytes;
#endif
}
