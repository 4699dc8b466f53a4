/*
 * Turns a hover result's info circles into drawing instructions shared by the views: one frame
 * color and pen width, plus per-circle box, alphas and icon strokes. The owner point's match with
 * the activated indexes picks the frame color, and the owner assistant point's relativity decides
 * whether circle 2's first stroke is kept.
 */
#include "pacore/views/info_circles.h"

#include "pacore/state/args.h"

InfoCirclesDrawing info_circles_drawing(const OuterCircles& hover, const Args& args,
                                        int under_pen_alpha)
{
    InfoCirclesDrawing drawing;
    // An assist_idx of -1 means the hover belongs to a main point, so only the main index has to
    // match.
    const bool on = hover.main_idx == args.sys_activated_idx &&
                    (hover.assit_idx == -1 || hover.assit_idx == args.sys_activated_assit_idx);
    drawing.frame = on ? args.positive_color : args.negative_color;
    // negative_wid 3 gives a pen width of 2.
    drawing.pen_width = args.negative_wid * 2.0 / 3.0;
    // Defaults to true, keeping the pin's diagonal, when there is no assistant point or its record
    // cannot be found.
    bool relative = true;
    if (hover.assit_idx >= 0 && hover.main_idx >= 0 && hover.main_idx < 5) {
        const auto& records = args.sys_grid_assitlocs[std::size_t(hover.main_idx)];
        if (hover.assit_idx < int(records.size()))
            relative = records[std::size_t(hover.assit_idx)].relativity;
    }
    for (std::size_t j = 0; j < hover.circles.size(); ++j) {
        const InfoCircle& circle = hover.circles[j];
        const bool under = int(j) == hover.info_idx;
        InfoCircleDrawing& drawn = drawing.circles.emplace_back();
        drawn.box = circle.box;
        drawn.pen_alpha = under ? under_pen_alpha : 100;
        drawn.fill_alpha = under ? 120 : 0;
        drawn.strokes = circle.strokes;
        if (j == 2 && !relative && !drawn.strokes.empty())
            drawn.strokes.erase(drawn.strokes.begin()); // the pin's diagonal: a relative point
    }
    return drawing;
}
