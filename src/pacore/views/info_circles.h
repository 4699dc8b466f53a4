#pragma once

#include <array>
#include <vector>

#include "pacore/color/transpt.h"

class Args;

// How the wheel, the board and the image view draw the info circles of a hover result.

struct InfoCircleDrawing
{
    Box box;
    int pen_alpha = 100; // of the frame color, 0-255
    int fill_alpha = 0;  // 0: not filled
    // The icon: strokes of two points are lines, longer ones closed polygons.
    std::vector<std::vector<Point>> strokes;
};

struct InfoCirclesDrawing
{
    std::array<int, 3> frame{}; // RGB
    double pen_width = 1.0;
    std::vector<InfoCircleDrawing> circles;
};

// The frame is `positive_color` when the owner point is the activated color (its own point, or
// the activated assistant point), else `negative_color`; pen width `negative_wid` x 2 / 3. The
// circle under the cursor gets `under_pen_alpha` (the wheel 160, the others 255) and a fill at
// 120, the others a pen at 100 and no fill. The pin's diagonal (first stroke of circle 2) shows
// only while the owner assistant point is relative.
InfoCirclesDrawing info_circles_drawing(const OuterCircles& hover, const Args& args,
                                        int under_pen_alpha);
