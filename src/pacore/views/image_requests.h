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

// The file name pattern proposed when saving the displayed image, filled with a date.
QString image_save_name(int year, int month, int day);
// Whether a file name's extension (after the last dot, any case) is an image the view opens;
// with_webp false leaves out WebP (the paste rule).
bool openable_image_path(const QString& path, bool with_webp = true);
