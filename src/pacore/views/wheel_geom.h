#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include <QImage>

#include "pacore/color/color.h"
#include "pacore/color/grid.h"
#include "pacore/color/transpt.h"

// Geometry of the color wheel view: where colors and assistant points lie on screen and what a
// screen position means, in the four color spaces. All functions are pure; screen coordinates
// are widget pixels with y growing downwards, angles are degrees growing clockwise on screen
// from the 3 o'clock direction.

// An assistant point list holds at most this many entries per color.
inline constexpr std::size_t max_assit_points = 31;

// The color space of the wheel: color_sys 0 RGB, 1 Rev RGB, 2 RYB, 3 Rev RYB, 4 OKHSV,
// 5 Rev OKHSV.
struct WheelSpace
{
    bool radial_value = false; // the radius shows value (fades to black), else saturation
    bool ryb = false;          // angles are RYB hues on screen
    bool okhsv = false;        // angle, radius and bars show OKHSV's hue, S and V

    static WheelSpace from_color_sys(int color_sys)
    {
        return {color_sys % 2 == 1, color_sys / 2 == 1, color_sys / 2 == 2};
    }
    int radial_index() const { return radial_value ? 2 : 1; } // HSV index shown by the radius
    int bar_index() const { return radial_value ? 1 : 2; }    // HSV index shown by the bars
};

// The layout of the wheel at one widget size; every length in pixels.
struct WheelGeometry
{
    Point center;
    double radius = 0.0;        // wheel radius R
    double pt_radius = 0.0;     // radius of a color point
    double assit_radius = 0.0;  // radius of an assistant point, 2/3 of pt_radius
    double marker_radius = 0.0; // radius of a bar marker
    Box left_bar;
    Box right_bar;
};

// The geometry of a widget of width x height pixels; the ratios are the settings wheel_ratio,
// volum_ratio, s_tag_radius and v_tag_radius.
WheelGeometry wheel_geometry(int width, int height, double wheel_ratio, double volum_ratio,
                             double s_tag_radius, double v_tag_radius);

// RGB hue (degrees) to the screen angle of the space and back; both reduce to [0, 360).
double hue_to_angle(double rgb_hue, WheelSpace space);
double angle_to_hue(double angle, WheelSpace space);

// The screen angle of p seen from center, in [0, 360): straight below is 90, above 270.
double screen_angle(Point center, Point p);
// The point at distance d and screen angle (degrees) from center, not rounded.
Point polar_point(Point center, double distance, double angle);

// Where color hsv lies: distance trunc(radial x R), its hue's angle; coordinates truncated.
Point color_position(const WheelGeometry& geom, WheelSpace space, const Hsv& hsv);
// Where an assistant record of a color with HSV color_hsv lies (relative: offsets from the
// color; fixed: its own values). Not folded: it may lie outside the wheel.
Point assit_position(const WheelGeometry& geom, WheelSpace space, const Hsv& color_hsv,
                     const AssistRecord& record);

// What a screen position means on the wheel: the RGB hue (the OKHSV hue under the OKHSV layout)
// and the radial component |p - c| / R (not folded, may exceed 1).
struct WheelReading
{
    double hue = 0.0;
    double radial = 0.0;
};
WheelReading read_wheel(const WheelGeometry& geom, WheelSpace space, Point p);

// Whether p lies inside the wheel (squared distance below R squared).
bool inside_wheel(const WheelGeometry& geom, Point p);
// Whether p lies strictly inside the bar's rectangle.
bool inside_bar(const Box& bar, Point p);
// Whether p lies within a circle (squared distance below radius squared).
bool inside_circle(Point center, double radius, Point p);

// The bar component that screen row y means on a bar: (y - top) / height, not clamped.
double read_bar(const Box& bar, double y);
// The marker of a bar for bar component t: on the vertical centre line at top + height x t,
// truncated.
Point bar_marker(const Box& bar, double t);

// The order in which the five colors are painted: the activated one last (a+1, ..., 4, 0, ..., a).
// Hit tests use the reverse.
std::vector<int> color_visit_order(int activated_idx);
// The order in which n assistant points of a color are painted: k+1, ..., n-1, 0, ..., k when
// point k is activated, stored order otherwise (k = -1 or out of range).
std::vector<int> assit_visit_order(std::size_t count, int activated_assit_idx);

// Whether a color with `count` assistant points takes one more.
inline bool can_insert_assit(std::size_t count)
{
    return count < max_assit_points;
}
// A new relative assistant entry with the board offsets (0.1, 0.1).
AssistRecord new_assit_record(double delta_h, double delta_s, double delta_v);
// The offsets (dh, ds, dv) of a random insertion from three uniform numbers in [0, 1): u_sign
// picks the sign of dh = +-(15 + 15 u_h), and ds = 0.3 u_s - 0.15; dv = 0.
std::array<double, 3> random_assit_offsets(double u_h, double u_sign, double u_s);
// The offsets of a Ctrl + press insertion at p for a color with HSV color_hsv: the hue under p
// minus the color's, the radial reading minus the color's radial component, 0 for the bar.
std::array<double, 3> insert_offsets_at(const WheelGeometry& geom, WheelSpace space,
                                        const Hsv& color_hsv, Point p);

// The record with its relativity set; h, s and v change so that the point keeps its color
// (relative subtracts the color's HSV, fixed adds it; the hue is not reduced).
AssistRecord with_relativity(const AssistRecord& record, const Hsv& color_hsv, bool relativity);
// The record moved on the wheel to a reading (the bar component is kept).
AssistRecord assit_moved_on_wheel(const AssistRecord& record, WheelSpace space,
                                  const Hsv& color_hsv, const WheelReading& reading);
// The record moved on a bar to bar component t.
AssistRecord assit_moved_on_bar(const AssistRecord& record, WheelSpace space,
                                const Hsv& color_hsv, double t);

// The three components the wheel shows for a stored HSV: the HSV itself, or its OKHSV under the
// OKHSV layout (angle = [0], radius and bars = [1] and [2]).
std::array<double, 3> shown_components(WheelSpace space, const Hsv& hsv);
// Under the OKHSV layout, the stored HSV of a color moved on the wheel to a reading (OKHSV hue
// and radial component) or on a bar to bar component t, S and V folded by the overflow mode.
Triple okhsv_moved_on_wheel(WheelSpace space, const Hsv& base, const WheelReading& reading,
                            std::string_view overflow);
Triple okhsv_moved_on_bar(WheelSpace space, const Hsv& base, double t, std::string_view overflow);

// The disc of the OKHSV spaces, width x height pixels with the disc of the given radius around
// center, the rest transparent: OKHSV (angle, radius, 1), or (angle, 1, radius) when the radius
// shows value. Painted from a table of the OKHSV colors (made once per radial kind) with
// bilinear steps in between, so that a new size costs a pass over the pixels.
QImage okhsv_disc(int width, int height, Point center, double radius, bool radial_value);

// The h offset of a relative assistant point after its color's hue moved from h_old to h_new
// under the RYB layout, so that its offset stays the same in RYB degrees; of the equivalent
// offsets a whole turn apart, the one nearest the old offset.
double ryb_corrected_offset(double h_old, double h_new, double offset);
