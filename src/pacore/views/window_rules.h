#pragma once

#include <optional>
#include <vector>

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include "pacore/documents/doc_source.h"

class QMimeData;

// The main window's rules that need no screen: status bar texts, the dock mask of the command
// line, where a window must go to stay reachable, and how an input file is opened.
namespace window_rules {

// The view shown in the central work area.
enum View
{
    WheelView = 0,
    ImageView = 1,
    BoardView = 2,
    DepotView = 3,
};

// "Vivid Red": the shade word (with its trailing space) and the hue word of a (shade class, hue
// class) pair, both 0-9, in the status bar's language (context "Pallisto"). Empty for indices
// outside 0-9.
QString color_name(int shade_class, int hue_class);

// The status bar text for a view's status value, translated in the context "Pallisto":
//   wheel (shade, hue); image (w, h), (w, h, x %, y %) or (w, h, x %, y %, shade, hue);
//   board (0, rows, cols, total, index from 0), (1, points) or anything else;
//   depot (rows, cols, total, index from 1).
// No value when a wheel, image or depot value has another shape.
std::optional<QString> status_message(View view, const QVector<int>& value);
// The image view's status as texts: (w, h), (w, h, x %, y %) with the percentages already
// formatted, or those four followed by the shade and hue classes.
std::optional<QString> image_status_message(const QStringList& value);

// Bit of each dock in the -w/-e mask, by dock: Result 0, Transformation 1, Mode 2, Script 3,
// Operation 4, Channel 5, Rule 6. Bits 7 and up are ignored.
bool dock_bit_set(int mask, int bit);

// The top-left corner that keeps a window of `size` reachable: no value when `top_left` lies
// strictly inside one of the screens' available areas; otherwise centered on the first area,
// raised to 0 when negative. Also no value when there is no screen.
std::optional<QPoint> reachable_position(const QPoint& top_left, const QSize& size,
                                         const std::vector<QRect>& available);

// How the input file of the command line is opened.
enum class InputKind
{
    Image,    // png, bmp, jpg, jpeg, tif, tiff, webp, gif (any letter case): the image view
    Document, // anything else: read as a JSON set or depot document
};
InputKind input_kind(const QString& path);

// Whether the wheel and the board take a dropped file as colors: set documents and the palette
// formats, by extension (any letter case).
bool accepted_color_file(const QString& path);

// The first file the clipboard names when it is a regular file that the wheel and the board do
// not take (so the user can be told); empty otherwise.
QString refused_color_file(const QMimeData* mime);

// The local file of the first URL a drag or the clipboard carries; empty when there is none.
QString first_local_path(const QMimeData* mime);

// What the wheel and the board take from the clipboard: the first file it names, when that is an
// accepted color file that exists; otherwise its text, when that is a set document. No value for
// anything else (a depot document included).
std::optional<DocSource> pasted_colors(const QMimeData* mime);

// The key held down that changes what a click does in the wheel, the board and the depot, from
// the Qt key code of a key press: Shift 1, Ctrl 2, Space 3 (only `with_space`, the depot's hand),
// Alt 4; any other key 0, which leaves the key to the window.
int held_key_state(int qt_key, bool with_space);

// Whether a focused slider or number box keeps key `qt_key` with `modifiers` (Qt values) for
// itself rather than letting a window shortcut on that key act: the arrows, Page Up and Page
// Down, Home and End, pressed alone (the keypad's included). A user who has put the focus on a
// control means to adjust it.
bool control_keeps_key(int qt_key, int modifiers);

} // namespace window_rules
