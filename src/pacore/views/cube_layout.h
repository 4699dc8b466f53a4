#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "pacore/color/color.h"
#include "pacore/color/transpt.h"

// The geometry and refresh rules of the result table: one color square per color index with its
// assistant boxes, the sliders of its controls and the narrow-table rule. All functions are pure;
// sizes are in widget pixels.

// Left to right, the color indexes of the five cubes: the main color stands in the middle.
inline constexpr std::array<int, 5> cube_display_order{2, 1, 0, 3, 4};

// Below this table width (pixels) the numeric boxes are hidden, above it shown.
inline constexpr int cube_narrow_width = 650;

// The painted color rectangle of a w x h square covering `ratio` (0-1) of each side, centred.
Box cube_color_rect(double w, double h, double ratio);

// The n assistant boxes of a color rectangle, by assistant index: each 1/(n+1) of the width wide
// and a quarter of the height high along the bottom edge, box i in slot i + 1 (slot 0 keeps
// showing the main color).
std::vector<Box> cube_assist_boxes(const Box& rect, int n);

// The assistant indexes in drawing order: 0..n-1 rotated to start just after the activated
// assistant index (when it is 0..n-1), so the activated box is drawn last and lies on top.
std::vector<int> cube_assist_order(int n, int activated_assit_idx);

// Where the dot of an absolute assistant record sits: a fifth of the box's size from its top left.
Point cube_assist_dot(const Box& box);

// The box that the link tag fills: the top-left third of the color rectangle.
Box cube_link_box(const Box& rect);

// The square of the mark that the color looks alike to another one for some eye: in the top-right
// corner of the color rectangle, a fifth of its smaller side, a quarter of that from the edges.
Box cube_conflict_box(const Box& rect);

// True when pt lies strictly inside the box (edges excluded).
bool strictly_inside(const Box& box, Point pt);
// True when pt lies inside the box or on its edges.
bool inside_or_on(const Box& box, Point pt);

// The assistant index whose box, tested in drawing order, first contains pt; -1 when none.
// `boxes` is indexed by assistant index, `order` as cube_assist_order gives it.
int cube_hit_assist(const std::vector<Box>& boxes, const std::vector<int>& order, Point pt);

// The tallest a cube's color area grows (pixels): in a wide window the swatches stop growing, so
// that the hex field and the channel sliders below them stay in sight.
inline constexpr int cube_area_max_height = 60;

// The height of a cube's color area for its width: 0.72 of it in whole pixels, at most
// cube_area_max_height.
int cube_area_height(int width);

// The width in pixels of the widest text a numeric box can show: `int_digits` digits, then for
// `decimals` > 0 a dot and that many digits, each digit as wide as the widest of the font's ten
// (`digit_advances`, by digit).
int cube_number_text_width(const std::array<int, 10>& digit_advances, int dot_advance,
                           int int_digits, int decimals);

// Whether the numeric boxes show at this table width: hidden below cube_narrow_width, shown
// above it, unchanged (`shown`) at exactly that width.
bool cube_numeric_boxes_shown(int table_width, bool shown);

// An H, S or V component (hue in degrees [0, 360), S and V in [0, 1]) as its slider position:
// 1000 times the value in the single precision the color keeps, cut toward zero and clamped to
// the slider's range (hue 0-359999, S and V 0-1000).
int cube_hsv_slider_pos(int component, double value);

// Refresh skip rule: a cube whose hex field already shows `hec_shown` need not be refreshed when
// that is the color's hex code and the color is clearly chromatic (S above 0.01, V strictly
// between 0.01 and 0.99). Grey, near-black and near-white colors are always refreshed.
bool cube_can_skip_refresh(std::string_view hec_shown, const Color& color);
