// Large buffers: a freed one is taken again by the next recycled allocation of its size, within a
// bound on what is kept; a prepared one waits with its pages in memory.
#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "pacore/large_buffer.h"

TEST(LargeBuffer, RecyclesFreedBuffersOfTheSameSizeWithinTheBound)
{
    release_recycled();
    const std::size_t four = std::size_t(4) << 20;
    void* first = allocate_large(four);
    std::memset(first, 7, four);
    free_large(first, four);
    // Another size does not take it; the same mapped size (rounded to 2 MiB) does, as it was.
    void* other = allocate_recycled(std::size_t(8) << 20);
    EXPECT_NE(other, first);
    void* again = allocate_recycled(four - 100);
    EXPECT_EQ(again, first);
    EXPECT_EQ(static_cast<unsigned char*>(again)[four - 101], 7);
    free_large(again, four - 100);
    free_large(other, std::size_t(8) << 20);

    // Three buffers of 100 MiB exceed the bound of 256 MiB: the oldest is given back.
    release_recycled();
    const std::size_t big = std::size_t(100) << 20;
    void* b[3];
    for (void*& p : b)
        p = allocate_large(big);
    for (void* p : b)
        free_large(p, big);
    void* x = allocate_recycled(big);
    void* y = allocate_recycled(big);
    EXPECT_EQ(x, b[2]);
    EXPECT_EQ(y, b[1]);
    free_large(x, big);
    free_large(y, big);
    release_recycled();
    // Small buffers come from the heap and are never kept.
    void* small = allocate_recycled(100);
    free_large(small, 100);
}

// A prepared buffer waits with every page in memory, once per size.
TEST(LargeBuffer, PreparedBufferWaitsWithItsPagesInMemory)
{
    release_recycled();
    const std::size_t six = std::size_t(6) << 20;
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    const auto resident_pages = [&](void* memory) {
        std::vector<unsigned char> flags(six / page);
        EXPECT_EQ(mincore(memory, six, flags.data()), 0);
        return std::count_if(flags.begin(), flags.end(), [](unsigned char f) { return f & 1; });
    };
    prepare_recycled(six);
    prepare_recycled(six); // one waits already
    void* prepared = allocate_recycled(six);
    EXPECT_EQ(resident_pages(prepared), std::ptrdiff_t(six / page));
    void* fresh = allocate_recycled(six);
    EXPECT_NE(fresh, prepared);
    EXPECT_EQ(resident_pages(fresh), 0);
    free_large(prepared, six);
    free_large(fresh, six);
    release_recycled();
}
