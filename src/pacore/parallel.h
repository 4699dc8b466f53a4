#pragma once

#include <cstddef>
#include <exception>
#include <thread>

// Runs body(begin, end) over [0, count): small ranges on the calling thread, larger ones split in
// two halves with the second half on one extra thread (the machine this serves has two cores to
// share; the work items here are whole-image passes that split cleanly by rows or pixels). An
// exception thrown by either half reaches the caller after both halves have ended.
template <typename Body>
void run_split(std::size_t count, const Body& body, std::size_t min_split = 1 << 15)
{
    if (count < min_split) {
        body(std::size_t(0), count);
        return;
    }
    const std::size_t half = count / 2;
    std::exception_ptr second_error;
    std::thread second([&] {
        try {
            body(half, count);
        } catch (...) {
            second_error = std::current_exception();
        }
    });
    std::exception_ptr first_error;
    try {
        body(std::size_t(0), half);
    } catch (...) {
        first_error = std::current_exception();
    }
    second.join();
    if (first_error) {
        std::rethrow_exception(first_error);
    }
    if (second_error) {
        std::rethrow_exception(second_error);
    }
}
