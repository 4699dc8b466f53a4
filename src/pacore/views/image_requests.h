#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "pacore/color/color.h"

// The requests that the image control docks send to the image view, and the small rules that
// label their controls. All functions are pure.

// A display transformation: "enhance_rgb", "enhance_hsv", "inverse_rgb", "inverse_hsv",
// "cover_rgb" or "cover_hsv" with its arguments. Channels are 0, 1, 2 for R, G, B or H, S, V.
struct TransformRequest
{
    std::string command;
    std::vector<int> channels;
    std::vector<double> separations; // enhance only: one per channel
    double factor = 0.0;             // enhance only, [0, 1]
    bool reserve = false;            // work on the current result instead of the loaded image
    double width = 1.0;              // enhance only, [0, 1]
    QString cover_path;              // cover only: added by the image view after its dialog

    bool hsv() const { return command.size() > 4 && command.substr(command.size() - 4) == "_hsv"; }
    friend bool operator==(const TransformRequest& a, const TransformRequest& b)
    {
        return a.command == b.command && a.channels == b.channels &&
               a.separations == b.separations && a.factor == b.factor && a.reserve == b.reserve &&
               a.width == b.width && a.cover_path == b.cover_path;
    }
};

// The Enhance button: letters is the selection of the channel boxes ("rgb", "sv", ...); the three
// slider values are in 0-100. With use_result_color each separation is that component of
// `activated` (RGB 0-255, H degrees, S and V 0-1); otherwise space / 100 x 255 for RGB, x 360 for
// H and / 100 for S and V. No request for an empty selection.
std::optional<TransformRequest> enhance_request(std::string_view letters, bool use_result_color,
                                                const Color& activated, double space, double factor,
                                                double width, bool reserve);
// The Inverse and Cover buttons; kind is "inverse" or "cover". No request for an empty selection.
std::optional<TransformRequest> channel_request(std::string_view kind, std::string_view letters,
                                                bool reserve);

// The Script dock's zoom button: 0 "Zoom" at exactly 1, 1 "Zoom In" above, 2 "Zoom Out" below.
int zoom_button_kind(double ratio);

// Whether the channel buttons carry the HSV names for a category (4-7) or the RGB ones (0-3).
inline bool hsv_category(int category)
{
    return category >= 4;
}

// The value with one decimal, as the status bar's percentages show it: the value the double holds
// exactly, rounded to the nearest tenth with halves to even (6.25 gives "6.2", 6.35 "6.3" since
// its double lies below 6.35); a negative value keeps its sign ("-0.0" for -0.04).
QString one_decimal_text(double value);

// The file name pattern proposed when saving the displayed image, filled with a date.
QString image_save_name(int year, int month, int day);
// Whether a file name's extension (after the last dot, any case) is an image the view opens (PNG,
// BMP, JPEG, TIFF, WebP, and GIF, whose first frame is taken); with_webp false leaves out WebP
// (the paste rule).
bool openable_image_path(const QString& path, bool with_webp = true);

// The path a picture is saved to: the chosen path when its extension names a format the program
// writes (png, bmp, jpg, jpeg, tif, tiff, webp, any case); otherwise the path with the first
// extension of the chosen file filter appended ("Name (*.jpg *.jpeg)" gives ".jpg"), or ".png"
// when the filter names none of those. "photo" with the JPG filter gives "photo.jpg", "a.gif"
// with the filter of all images "a.gif.png".
QString image_save_path(const QString& path, const QString& selected_filter);
