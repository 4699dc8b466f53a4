/*
 * Builds the image view's display-transformation requests from a control dock's channel selection
 * and slider values, and computes the small texts and paths around loading and saving images. The
 * shared helper turns channel letters into indexes and reports whether the HSV line was chosen.
 * Both request builders rely on it and return nothing for an empty selection. The number,
 * file-name and path helpers are independent pure functions.
 */
#include "pacore/views/image_requests.h"

#include <cmath>
#include <cstdint>

#include <QStringList>

namespace {

// Channel indexes of a one-line selection and whether it is the HSV line; the letters are in
// canonical order ("rgbhsv").
std::vector<int> channel_indexes(std::string_view letters, bool& hsv)
{
    // A letter's position in its line is its channel index, so "r" and "h" both give 0 and only
    // the flag tells the lines apart.
    static constexpr std::string_view rgb = "rgb";
    static constexpr std::string_view hsv_letters = "hsv";
    std::vector<int> channels;
    // Reset first so the caller's flag reflects only this selection; letters outside both lines
    // are skipped.
    hsv = false;
    for (char c : letters) {
        if (const auto i = rgb.find(c); i != std::string_view::npos) {
            channels.push_back(int(i));
        } else if (const auto k = hsv_letters.find(c); k != std::string_view::npos) {
            channels.push_back(int(k));
            hsv = true;
        }
    }
    return channels;
}

} // namespace

std::optional<TransformRequest> enhance_request(std::string_view letters, bool use_result_color,
                                                const Color& activated, double space, double factor,
                                                double width, bool reserve)
{
    // With letters "sv", channels come back as {1, 2} and hsv is true, so the command is
    // "enhance_hsv".
    bool hsv = false;
    const std::vector<int> channels = channel_indexes(letters, hsv);
    if (channels.empty())
        return std::nullopt;
    TransformRequest request;
    request.command = hsv ? "enhance_hsv" : "enhance_rgb";
    request.channels = channels;
    for (int k : channels) {
        double separation = 0.0;
        // Slider case, worked: space 50 gives 127.5 for each RGB channel, 180 degrees for H and
        // 0.5 for S or V, matching the ranges of the activated color's components.
        if (use_result_color)
            separation = hsv ? double(activated.hsv()[std::size_t(k)])
                             : double(activated.rgb()[std::size_t(k)]);
        else if (!hsv)
            separation = space / 100.0 * 255.0;
        else
            separation = k == 0 ? space / 100.0 * 360.0 : space / 100.0;
        request.separations.push_back(separation);
    }
    // Sliders arrive in 0-100; factor 80 becomes 0.8, and width is scaled the same way.
    request.factor = factor / 100.0;
    request.reserve = reserve;
    request.width = width / 100.0;
    return request;
}

std::optional<TransformRequest> channel_request(std::string_view kind, std::string_view letters,
                                                bool reserve)
{
    bool hsv = false;
    const std::vector<int> channels = channel_indexes(letters, hsv);
    if (channels.empty())
        return std::nullopt;
    TransformRequest request;
    // kind "inverse" with letters "hs" gives "inverse_hsv" and channels {0, 1}; separations,
    // factor and width keep their defaults.
    request.command = std::string(kind) + (hsv ? "_hsv" : "_rgb");
    request.channels = channels;
    request.reserve = reserve;
    return request;
}

int zoom_button_kind(double ratio)
{
    // Exact comparison: any ratio even slightly off 1 selects zoom in or zoom out.
    if (ratio == 1.0)
        return 0;
    return ratio > 1.0 ? 1 : 2;
}

QString one_decimal_text(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // value = m * 2^e with a whole m below 2^53; ten times it is m * 10 * 2^e, rounded exactly.
    int e = 0;
    // frexp gives a fraction in [0.5, 1), so m = fraction x 2^53 is a whole number of at most 53
    // bits and value = m x 2^(e-53) holds exactly.
    const double fraction = std::frexp(std::fabs(value), &e);
    const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    e -= 53;
    std::uint64_t tenths = 0;
    if (e >= 0) {
        // Whole values this large print through the ordinary path; they never occur as percents.
        return QString::number(value, 'f', 1);
    }
    // shift is at least 1 here, so half below is well defined. Worked: 6.25 gives shift 50 and
    // scaled = 62.5 x 2^50, so tenths 62 and rest exactly half; 62 is even, so the result stays
    // "6.2".
    const int shift = -e;
    const std::uint64_t scaled = m * 10; // below 2^57
    // At shift 64 or more the value is below 2^-11, so tenths stays 0 and the text is "0.0" with
    // the sign.
    if (shift < 64) {
        tenths = scaled >> shift;
        const std::uint64_t rest = scaled & ((std::uint64_t(1) << shift) - 1);
        const std::uint64_t half = std::uint64_t(1) << (shift - 1);
        if (rest > half || (rest == half && (tenths & 1)))
            ++tenths;
    }
    // signbit rather than a comparison, so -0.04 and -0.0 keep their minus sign although tenths is
    // 0.
    const bool negative = std::signbit(value);
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(tenths / 10)
        .arg(tenths % 10);
}

QString image_save_name(int year, int month, int day)
{
    // Each field is zero-padded in base 10 to 4, 2 and 2 digits: year 7, month 3, day 9 fill in
    // "0007", "03" and "09".
    return QStringLiteral("Pallisto_Image_%1_%2_%3.png")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

bool openable_image_path(const QString& path, bool with_webp)
{
    static const QStringList extensions = {"png", "bmp", "jpg", "jpeg", "tif", "tiff", "gif"};
    // The last dot of the whole path is used, so a dot only in a directory name yields an
    // extension containing '/' that matches nothing.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString extension = path.mid(dot + 1).toLower();
    return extensions.contains(extension) || (with_webp && extension == QLatin1String("webp"));
}

QString image_save_path(const QString& path, const QString& selected_filter)
{
    static const QStringList writable = {"png", "bmp", "jpg", "jpeg", "tif", "tiff", "webp"};
    // Only the part after the last '/' is searched for a dot, so a dot in a directory never counts
    // as an extension.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && writable.contains(name.mid(dot + 1).toLower()))
        return path;
    QString extension = QStringLiteral("png");
    // The filter's first pattern is read up to the first non-alphanumeric character: "JPEG (*.jpg
    // *.jpeg)" gives "jpg". A filter without "(*.", such as "All (*)", or one whose first
    // extension is not writable keeps "png".
    const int open = selected_filter.indexOf(QLatin1String("(*."));
    if (open >= 0) {
        const int start = open + 3;
        int end = start;
        while (end < selected_filter.size() && selected_filter[end].isLetterOrNumber())
            ++end;
        const QString first = selected_filter.mid(start, end - start).toLower();
        if (writable.contains(first))
            extension = first;
    }
    QString result = path;
    // A trailing dot is dropped so "photo." becomes "photo.png", not "photo..png".
    if (result.endsWith(QLatin1Char('.')))
        result.chop(1);
    return result + QLatin1Char('.') + extension;
}
