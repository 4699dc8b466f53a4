#include "pacore/documents/format_aco.h"

#include <string>

#include "pacore/documents/big_endian.h"
#include "pacore/error.h"

namespace {

constexpr int kRecordBytes = 10; // space number and four components

// Reads without ever passing the end of the input: a short file is an error, not a crash.
class AcoReader
{
public:
    explicit AcoReader(const QByteArray& bytes) : _bytes(bytes) {}

    bool has(qsizetype pos, qsizetype count) const
    {
        return pos >= 0 && count >= 0 && pos <= _bytes.size() && count <= _bytes.size() - pos;
    }

    std::uint16_t at16(qsizetype pos) const
    {
        if (!has(pos, 2))
            throw InvalidArgument("unexpected end of swatch file at byte " + std::to_string(pos) + ".");
        const auto* data = reinterpret_cast<const unsigned char*>(_bytes.constData());
        return static_cast<std::uint16_t>((data[pos] << 8) | data[pos + 1]);
    }

    qsizetype size() const { return _bytes.size(); }

private:
    const QByteArray& _bytes;
};

// Unpaired surrogates (a damaged name) become U+FFFD, so that the name is text that every later
// step can encode.
QString valid_utf16(QString name)
{
    for (int i = 0; i < name.size(); ++i) {
        const QChar ch = name.at(i);
        if (ch.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            ++i;
        else if (ch.isSurrogate())
            name[i] = QChar(QChar::ReplacementCharacter);
    }
    return name;
}

void put_section(BigEndianOut& out, const std::vector<AcoSwatch>& swatches, bool with_names)
{
    out.put16(with_names ? 2 : 1);
    out.put16(static_cast<std::uint16_t>(swatches.size()));
    for (const AcoSwatch& swatch : swatches) {
        out.put16(swatch.space);
        for (std::uint16_t comp : swatch.comps)
            out.put16(comp);
        if (!with_names)
            continue;
        out.put16(0);
        out.put16(static_cast<std::uint16_t>(swatch.name.size() + 1));
        for (QChar ch : swatch.name)
            out.put16(ch.unicode());
        out.put16(0);
    }
}

} // namespace

QByteArray write_aco(const std::vector<AcoSwatch>& swatches)
{
    if (swatches.size() > 0xFFFF)
        throw InvalidArgument("a swatch file holds at most 65535 colors: " +
                              std::to_string(swatches.size()) + ".");
    qsizetype name_units = 0;
    for (const AcoSwatch& swatch : swatches) {
        // Names are UTF-16: characters beyond 16 bits take a surrogate pair, as in the QString.
        // Names too long for the 16-bit length field cannot be written.
        if (swatch.name.size() >= 0xFFFF)
            throw InvalidArgument("swatch name is too long: " +
                                  std::to_string(swatch.name.size()) + " characters.");
        name_units += swatch.name.size();
    }
    // Each section: version and count; each swatch: space and four components, and in the
    // second section a zero, the name's length, its units and their terminator.
    constexpr qsizetype plain_swatch = 10;
    constexpr qsizetype named_swatch = plain_swatch + 6;
    const auto count = static_cast<qsizetype>(swatches.size());
    BigEndianOut out(8 + (plain_swatch + named_swatch) * count + 2 * name_units);
    put_section(out, swatches, false);
    put_section(out, swatches, true);
    return out.take();
}

std::vector<AcoSwatch> read_aco(const QByteArray& bytes)
{
    const AcoReader in(bytes);
    const std::uint16_t version = in.at16(0);
    qsizetype count = in.at16(2);
    qsizetype pos = 4;
    bool named = version == 2;
    if (version == 1 && in.size() > kRecordBytes * count + 6 && in.at16(kRecordBytes * count + 4) == 2) {
        named = true;
        pos = kRecordBytes * count + 8;
        count = in.at16(kRecordBytes * count + 6);
    }

    std::vector<AcoSwatch> swatches;
    // The count is checked against the bytes left before anything is reserved.
    if (!in.has(pos, kRecordBytes * count))
        throw InvalidArgument("swatch file declares " + std::to_string(count) +
                              " colors but is only " + std::to_string(in.size()) + " bytes long.");
    swatches.reserve(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        AcoSwatch swatch;
        swatch.space = in.at16(pos);
        for (int c = 0; c < 4; ++c)
            swatch.comps[static_cast<size_t>(c)] = in.at16(pos + 2 + 2 * c);
        pos += kRecordBytes;
        if (named && in.at16(pos) == 0) {
            // The length counts the name's code units with the closing 0; some programs count
            // them without it and write no 0. Either way the field covers `units` code units.
            const qsizetype units = in.at16(pos + 2);
            const qsizetype begin = pos + 4;
            if (units > 0 && !in.has(begin, 2 * units))
                throw InvalidArgument("unexpected end of swatch file at byte " +
                                      std::to_string(in.size()) + ".");
            swatch.name.reserve(units);
            for (qsizetype k = 0; k < units; ++k) {
                const char16_t code = in.at16(begin + 2 * k);
                if (code == 0)
                    break; // the closing 0 (or an early one)
                swatch.name.append(QChar(code));
            }
            swatch.name = valid_utf16(swatch.name);
            pos = begin + 2 * units;
        }
        swatches.push_back(std::move(swatch));
    }
    return swatches;
}

namespace {

// Truncation toward zero into a 16-bit field; values outside it are cut at its ends.
std::uint16_t trunc16(double value)
{
    if (!(value > 0))
        return 0;
    return value >= 65535 ? 65535 : static_cast<std::uint16_t>(value);
}

// Truncation toward zero into a signed 16-bit field, stored as its two's complement.
std::uint16_t trunc16_signed(double value)
{
    const double cut = value < -32768 ? -32768 : (value > 32767 ? 32767 : value);
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(cut));
}

double gray_of(const Rgb& rgb)
{
    return 0.2125 * rgb[0] + 0.7154 * rgb[1] + 0.0721 * rgb[2];
}

constexpr double kHueScale = 182.04167;        // 65535 / 360, as other programs write it
constexpr double kGrayScale = 39.2156862745098; // 10000 / 255

AcoSwatch encode(const Color& color, const QString& ctp, const WhiteRef& white_ref)
{
    AcoSwatch swatch;
    const Rgb& rgb = color.rgb();
    if (ctp == QLatin1String("hsv")) {
        const Hsv& hsv = color.hsv();
        swatch.space = 1;
        swatch.comps = {trunc16(double(hsv[0]) * kHueScale), trunc16(double(hsv[1]) * 65535),
                        trunc16(double(hsv[2]) * 65535), 0};
    } else if (ctp == QLatin1String("cmyk")) {
        const Cmyk cmyk = Color::rgb2cmyk(rgb);
        swatch.space = 2;
        for (size_t i = 0; i < 4; ++i)
            swatch.comps[i] = trunc16((1 - double(cmyk[i])) * 65535);
    } else if (ctp == QLatin1String("lab")) {
        const Lab lab = Color::rgb2lab(rgb, white_ref);
        swatch.space = 7;
        swatch.comps = {trunc16(double(lab[0]) * 100), trunc16_signed(double(lab[1]) * 100),
                        trunc16_signed(double(lab[2]) * 100), 0};
    } else if (ctp == QLatin1String("gray")) {
        swatch.space = 8;
        swatch.comps = {trunc16((255 - gray_of(rgb)) * kGrayScale), 0, 0, 0};
    } else {
        swatch.space = 0;
        swatch.comps = {static_cast<std::uint16_t>(rgb[0] * 257), static_cast<std::uint16_t>(rgb[1] * 257),
                        static_cast<std::uint16_t>(rgb[2] * 257), 0};
    }
    return swatch;
}

std::string decode(const AcoSwatch& swatch, const WhiteRef& white_ref)
{
    const auto& c = swatch.comps;
    switch (swatch.space) {
    case 0: return Color::rgb2hec(Color::fmt_rgb({c[0] / 257.0, c[1] / 257.0, c[2] / 257.0}));
    case 1: return Color::hsv2hec({c[0] / kHueScale, c[1] / 65535.0, c[2] / 65535.0});
    case 2:
        return Color::rgb2hec(Color::cmyk2rgb(
            {1 - c[0] / 65535.0, 1 - c[1] / 65535.0, 1 - c[2] / 65535.0, 1 - c[3] / 65535.0}));
    case 7: {
        const double a = static_cast<std::int16_t>(c[1]);
        const double b = static_cast<std::int16_t>(c[2]);
        return Color::rgb2hec(Color::lab2rgb({c[0] / 100.0, a / 100.0, b / 100.0}, white_ref));
    }
    case 8: {
        const double gray = 255 - c[0] / kGrayScale;
        return Color::rgb2hec(Color::fmt_rgb({gray, gray, gray}));
    }
    default: return "FFFFFF";
    }
}

} // namespace

QByteArray export_aco_colors(const ExportColorList& list, const QString& ctp, const WhiteRef& white_ref)
{
    std::vector<AcoSwatch> swatches;
    swatches.reserve(list.colors.size());
    for (size_t i = 0; i < list.colors.size(); ++i) {
        AcoSwatch swatch = encode(list.colors[i], ctp, white_ref);
        swatch.name = list.names.value(static_cast<int>(i));
        swatches.push_back(std::move(swatch));
    }
    return write_aco(swatches);
}

NamedColors import_aco_colors(const QByteArray& bytes, const WhiteRef& white_ref)
{
    NamedColors result;
    for (const AcoSwatch& swatch : read_aco(bytes)) {
        result.colors.append(QString::fromStdString(decode(swatch, white_ref)));
        result.names.append(swatch.name);
    }
    return result;
}
