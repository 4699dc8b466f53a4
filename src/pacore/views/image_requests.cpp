#include "pacore/views/image_requests.h"

#include <QStringList>

namespace {

// Channel indexes of a one-line selection and whether it is the HSV line; the letters are in
// canonical order ("rgbhsv").
std::vector<int> channel_indexes(std::string_view letters, bool& hsv)
{
    static constexpr std::string_view rgb = "rgb";
    static constexpr std::string_view hsv_letters = "hsv";
    std::vector<int> channels;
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
    bool hsv = false;
    const std::vector<int> channels = channel_indexes(letters, hsv);
    if (channels.empty())
        return std::nullopt;
    TransformRequest request;
    request.command = hsv ? "enhance_hsv" : "enhance_rgb";
    request.channels = channels;
    for (int k : channels) {
        double separation = 0.0;
        if (use_result_color)
            separation = hsv ? double(activated.hsv()[std::size_t(k)])
                             : double(activated.rgb()[std::size_t(k)]);
        else if (!hsv)
            separation = space / 100.0 * 255.0;
        else
            separation = k == 0 ? space / 100.0 * 360.0 : space / 100.0;
        request.separations.push_back(separation);
    }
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
    request.command = std::string(kind) + (hsv ? "_hsv" : "_rgb");
    request.channels = channels;
    request.reserve = reserve;
    return request;
}

int zoom_button_kind(double ratio)
{
    if (ratio == 1.0)
        return 0;
    return ratio > 1.0 ? 1 : 2;
}

QString image_save_name(int year, int month, int day)
{
    return QStringLiteral("Pallisto_Image_%1_%2_%3.png")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

bool openable_image_path(const QString& path, bool with_webp)
{
    static const QStringList extensions = {"png", "bmp", "jpg", "jpeg", "tif", "tiff"};
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString extension = path.mid(dot + 1).toLower();
    return extensions.contains(extension) || (with_webp && extension == QLatin1String("webp"));
}
