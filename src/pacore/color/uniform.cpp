/*
 * Gives uniform doubles in [0, 1) from a process-wide replaceable source held under a mutex, or
 * else from a per-thread 64-bit Mersenne Twister seeded once from random_device; the ranged
 * overload scales that draw.
 */
#include "pacore/color/uniform.h"

#include <mutex>
#include <random>

namespace {

std::mutex g_source_mutex;
UniformSource g_source;

double default_draw()
{
    thread_local std::mt19937_64 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

} // namespace

double uniform()
{
    {
        std::lock_guard<std::mutex> lock(g_source_mutex);
        if (g_source)
            return g_source();
    }
    return default_draw();
}

double uniform(double low, double high)
{
    return low + (high - low) * uniform();
}

void set_uniform_source(UniformSource source)
{
    std::lock_guard<std::mutex> lock(g_source_mutex);
    g_source = std::move(source);
}
