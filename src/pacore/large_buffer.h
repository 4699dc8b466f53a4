#pragma once

#include <cstddef>

// Buffers of whole pictures. A fresh buffer of tens of megabytes costs a page fault for every
// 4 KiB page when it is first written, and on virtual machines those faults can take longer than
// the work done in the buffer (a 48 MB picture: about 240 ms of faults against 3 ms of copying).
// Large buffers are therefore mapped on their own and asked for in transparent huge pages
// (2 MiB), which systems set to "madvise" give to those who ask; small ones come from the heap.

// Bytes from which a buffer is mapped on its own.
constexpr std::size_t large_buffer_bytes = std::size_t(2) << 20;

// Memory for `bytes` bytes, not initialised (a fresh mapping reads as zeros); throws
// std::bad_alloc when there is none. Freed with free_large and the same size.
void* allocate_large(std::size_t bytes);
// The same, but a large buffer freed a moment ago with the same mapped size is taken again when
// there is one, with whatever it held: for buffers that are written whole before they are read.
// Its pages are already in memory, so the first writes cost no page faults. A few freed large
// buffers (at most recycled_large_bytes together) are kept for this; the oldest go first.
void* allocate_recycled(std::size_t bytes);
void free_large(void* memory, std::size_t bytes);
// Gives the kept freed buffers back to the system.
void release_recycled();
// Makes sure that a kept freed buffer of `bytes` waits for allocate_recycled with its pages in
// memory: for idle time before work that is sure to ask for one. Nothing happens for a small size,
// when such a buffer already waits, or when there is no memory for one.
void prepare_recycled(std::size_t bytes);

constexpr std::size_t recycled_large_bytes = std::size_t(256) << 20;

// For a program that builds all its data on the heap and then ends (pallisto-convert): grows the
// heap once by about `bytes` in huge pages, lets blocks of up to 32 MiB come from the heap rather
// than from mappings of their own, and keeps freed heap memory for reuse rather than giving it
// back. The thousands of small blocks of a large document then cost a few faults of 2 MiB each
// instead of one for every 4 KiB. Only a hint: where the C library or the system does not allow
// it, nothing changes.
void reserve_heap_in_huge_pages(std::size_t bytes);

// The allocator of containers that hold whole pictures.
template <typename T> struct LargeAllocator
{
    using value_type = T;

    LargeAllocator() = default;
    template <typename U> LargeAllocator(const LargeAllocator<U>&) {}

    // Containers initialise their elements, so a recycled buffer is as good as a fresh one.
    T* allocate(std::size_t n) { return static_cast<T*>(allocate_recycled(n * sizeof(T))); }
    void deallocate(T* memory, std::size_t n) { free_large(memory, n * sizeof(T)); }

    template <typename U> bool operator==(const LargeAllocator<U>&) const { return true; }
    template <typename U> bool operator!=(const LargeAllocator<U>&) const { return false; }
};

// One buffer of fixed size, owned alone (a file read whole, for one). A recycled one holds
// leftovers of an earlier buffer until it is written.
class LargeBuffer
{
public:
    enum Source
    {
        Fresh,
        Recycled
    };
    explicit LargeBuffer(std::size_t bytes, Source source = Fresh)
        : _data(static_cast<char*>(source == Recycled ? allocate_recycled(bytes)
                                                      : allocate_large(bytes))),
          _size(bytes)
    {
    }
    ~LargeBuffer() { free_large(_data, _size); }
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;

    char* data() { return _data; }
    const char* data() const { return _data; }
    std::size_t size() const { return _size; }

private:
    char* _data;
    std::size_t _size;
};
