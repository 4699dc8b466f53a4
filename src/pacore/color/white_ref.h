#pragma once

#include <array>

// Reference whites of the CIE Lab conversions: twenty illuminants (rows, selected by the setting
// white_illuminant) for the 2-degree CIE 1931 and the 10-degree CIE 1964 observer (columns,
// selected by white_observer), each as X, Y, Z with Y = 100.
using WhitePoint = std::array<double, 3>;
using WhiteRefTable = std::array<std::array<WhitePoint, 2>, 20>;

extern const WhiteRefTable global_white_ref;

// The settings dialog's label of each row, in row order ("A (Incandescent/tungsten)", ...).
extern const std::array<const char*, 20> global_white_labels;
