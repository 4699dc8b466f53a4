#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pacore/error.h"
#include "pacore/large_buffer.h"

// A height x width x 3 array of numbers in one contiguous buffer, row by row, the three channels
// of a pixel side by side: the form in which whole images and color grids are converted.
template <typename T> struct Array3
{
    int height = 0;
    int width = 0;
    using Buffer = std::vector<T, LargeAllocator<T>>;
    Buffer data; // height * width * 3 elements

    Array3() = default;
    Array3(int h, int w) : height(h), width(w), data(element_count(h, w)) {}
    Array3(int h, int w, std::vector<T> values)
        : height(h), width(w), data(values.begin(), values.end())
    {
        check_shape();
    }

    std::size_t pixel_count() const { return static_cast<std::size_t>(height) * width; }
    bool empty() const { return data.empty(); }

    // Gives the array another shape, keeping its buffer when it is large enough: reusing one
    // array for images of the same size allocates (and page-faults) nothing. New elements are
    // zero; the old values are left as they were.
    void reshape(int h, int w)
    {
        data.resize(element_count(h, w));
        height = h;
        width = w;
    }
    // Empty shape 0 x 0, keeping the buffer's capacity for the next reshape.
    void clear()
    {
        data.clear();
        height = 0;
        width = 0;
    }

    T& at(int y, int x, int c) { return data[(static_cast<std::size_t>(y) * width + x) * 3 + c]; }
    const T& at(int y, int x, int c) const
    {
        return data[(static_cast<std::size_t>(y) * width + x) * 3 + c];
    }

    // Throws InvalidArgument unless the buffer holds exactly height * width * 3 elements.
    void check_shape() const
    {
        if (height < 0 || width < 0 || data.size() != element_count(height, width)) {
            throw InvalidArgument("expect an array of shape height x width x 3, got " +
                                  std::to_string(height) + " x " + std::to_string(width) +
                                  " with " + std::to_string(data.size()) + " elements.");
        }
    }

    static std::size_t element_count(int h, int w)
    {
        if (h < 0 || w < 0) {
            throw InvalidArgument("array dimensions must not be negative: " + std::to_string(h) +
                                  " x " + std::to_string(w) + ".");
        }
        return static_cast<std::size_t>(h) * static_cast<std::size_t>(w) * 3;
    }

    friend bool operator==(const Array3& a, const Array3& b)
    {
        return a.height == b.height && a.width == b.width && a.data == b.data;
    }
    friend bool operator!=(const Array3& a, const Array3& b) { return !(a == b); }
};

using RgbArray = Array3<std::uint8_t>; // 8-bit channels 0..255
using HsvArray = Array3<float>;        // H in degrees [0, 360), S and V in [0, 1]
