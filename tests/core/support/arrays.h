#pragma once

// The elements of an image array as a plain vector, to compare with a list written out in a test.

#include <vector>

#include "pacore/color/color_array.h"

template <typename T> std::vector<T> plain_values(const Array3<T>& array)
{
    return {array.data.begin(), array.data.end()};
}
