/*
 * Turns the raw bytes of a palette file into text, and gives writers small helpers for building
 * output bytes. detect looks only at a leading byte-order mark. decode_palette_text uses it to
 * choose between decode_utf16 and a strict UTF-8 check by first_invalid_utf8, throwing
 * InvalidArgument with a byte offset. Its overload with notes falls back to Latin-1 when only the
 * UTF-8 check fails. palette_text_bytes_lenient decodes in the same way but hands the input back
 * when UTF-16 decoding fails. The last three functions size, append and format the bytes that
 * writers produce.
 */
#include "pacore/documents/palette_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "pacore/error.h"

namespace {

enum class Encoding
{
    Utf8,
    Utf8Bom,
    Utf16Le,
    Utf16Be
};

// Only the first bytes are looked at, and the three-byte UTF-8 mark is tested first. Input shorter
// than two bytes counts as Utf8.
Encoding detect(const QByteArray& bytes)
{
    const auto at = [&](int i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF)
        return Encoding::Utf8Bom;
    if (bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE)
        return Encoding::Utf16Le;
    if (bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF)
        return Encoding::Utf16Be;
    return Encoding::Utf8;
}

// UTF-16 code units after the two-byte mark; a trailing odd byte is refused with the rest.
QString decode_utf16(const QByteArray& bytes, bool little_endian)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    // Code units are counted after the two-byte mark. Seven bytes leave five, an odd count, so the
    // text is refused naming byte 6, its last byte.
    const qsizetype units = (bytes.size() - 2) / 2;
    if ((bytes.size() - 2) % 2 != 0)
        throw InvalidArgument("UTF-16 text ends in the middle of a character at byte " +
                              std::to_string(bytes.size() - 1) + ".");
    QString text;
    text.reserve(static_cast<int>(units));
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned char a = data[2 + 2 * i];
        const unsigned char b = data[3 + 2 * i];
        // Little-endian puts the second byte high: 0x41 0x00 gives U+0041.
        text.append(QChar(static_cast<char16_t>(little_endian ? (b << 8) | a : (a << 8) | b)));
    }
    // This second pass checks surrogates. A high surrogate followed by a low one is passed over as
    // a pair, and any other surrogate is refused. The offset counts the mark, so unit 3 is
    // reported as byte 8.
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        const bool paired =
            ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (paired) {
            ++i;
        } else if (ch.isSurrogate()) {
            throw InvalidArgument("text is not valid UTF-16: unpaired surrogate at byte " +
                                  std::to_string(2 + 2 * i) + ".");
        }
    }
    return text;
}

} // namespace

// Steps one sequence at a time. The lead byte fixes how many continuation bytes follow and narrows
// the range of the second byte. The result is where the bad sequence starts, not the bad
// continuation byte. C0, C1, F5 to FF and stray continuation bytes are refused as leads.
qsizetype first_invalid_utf8(const char* data, qsizetype size)
{
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0)
                low = 0xA0; // no overlong forms
            if (c == 0xED)
                high = 0x9F; // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0)
                low = 0x90;
            if (c == 0xF4)
                high = 0x8F; // nothing beyond U+10FFFF
        } else {
            return i;
        }
        // A sequence cut off by the end is refused. With size 5 and lead E2 at index 4, only one
        // byte is left for two extra bytes, so the result is 4.
        if (size - i <= extra)
            return i;
        if (s[i + 1] < low || s[i + 1] > high)
            return i;
        for (int k = 2; k <= extra; ++k) {
            if (s[i + k] < 0x80 || s[i + k] > 0xBF)
                return i;
        }
        i += extra + 1;
    }
    return -1;
}

QString decode_palette_text(const QByteArray& bytes)
{
    switch (detect(bytes)) {
    case Encoding::Utf16Le:
        return decode_utf16(bytes, true);
    case Encoding::Utf16Be:
        return decode_utf16(bytes, false);
    case Encoding::Utf8Bom:
    case Encoding::Utf8:
        break;
    }
    // detect is asked again to learn whether a mark must be skipped. Adding `skip` makes offsets
    // count from the start of the file: a bad byte at 2 after the mark is reported as byte 5.
    const qsizetype skip = detect(bytes) == Encoding::Utf8Bom ? 3 : 0;
    const qsizetype bad = first_invalid_utf8(bytes.constData() + skip, bytes.size() - skip);
    if (bad >= 0)
        throw InvalidArgument("text is not valid UTF-8 at byte " + std::to_string(skip + bad) +
                              ".");
    // No text file holds a 0 byte; UTF-16 without a byte-order mark is full of them.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        throw InvalidArgument("text holds a 0 byte at byte " + std::to_string(nul) +
                              " (UTF-16 text needs a byte-order mark).");
    return QString::fromUtf8(bytes.constData() + skip, static_cast<int>(bytes.size() - skip));
}

QString decode_palette_text(const QByteArray& bytes, QStringList& notes)
{
    const Encoding encoding = detect(bytes);
    if (encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be)
        return decode_palette_text(bytes);
    const qsizetype skip = encoding == Encoding::Utf8Bom ? 3 : 0;
    const qsizetype bad = first_invalid_utf8(bytes.constData() + skip, bytes.size() - skip);
    // In both of these cases the strict overload gives the same text or throws the same error, so
    // it is reused.
    if (bad < 0 || bytes.indexOf('\0') >= 0)
        return decode_palette_text(bytes); // valid UTF-8, or refused for its 0 byte
    notes.append(QStringLiteral("the text is not valid UTF-8 (first at byte %1); it was read as "
                                "Latin-1.")
                     .arg(skip + bad));
    // Latin-1 maps each byte to one character, so this step cannot fail.
    return QString::fromLatin1(bytes.constData() + skip, static_cast<int>(bytes.size() - skip));
}

QByteArray palette_text_bytes_lenient(const QByteArray& bytes)
{
    switch (detect(bytes)) {
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        // Broken UTF-16 is handed back whole, mark included.
        try {
            return decode_palette_text(bytes).toUtf8();
        } catch (const InvalidArgument&) {
            return bytes;
        }
    case Encoding::Utf8Bom:
        // The mark is dropped without checking the bytes that follow.
        return bytes.mid(3);
    case Encoding::Utf8:
        break;
    }
    return bytes;
}

int export_bytes_bound(const ExportColorList& list, int line_bytes)
{
    qint64 bytes = qint64(line_bytes) * qint64(list.colors.size());
    // Three bytes per UTF-16 unit covers any BMP character. A surrogate pair is counted as six
    // bytes, more than its four.
    for (const QString& name : list.names)
        bytes += 3 * qint64(name.size());
    // The cap keeps the int cast from overflowing. For example, 1000 colors at 40 bytes with names
    // of 500 units in all give 40000 + 1500 = 41500.
    return int(std::min<qint64>(bytes, qint64(1) << 30));
}

void append_utf8(QByteArray& out, const QString& text)
{
    const QChar* const chars = text.constData();
    const int size = text.size();
    // One unit of 0x80 or above sends the whole text through toUtf8.
    for (int i = 0; i < size; ++i) {
        if (chars[i].unicode() >= 0x80) {
            out += text.toUtf8();
            return;
        }
    }
    // An ASCII UTF-16 unit equals its UTF-8 byte, so each unit's low byte is copied into the grown
    // array.
    const int start = out.size();
    out.resize(start + size);
    char* const bytes = out.data() + start;
    for (int i = 0; i < size; ++i)
        bytes[i] = char(chars[i].unicode());
}

void append_fixed3(QByteArray& out, double value)
{
    // Qt rounds an exact half up, where to_chars rounds it to even. A double is a half at the
    // third decimal only when it is an odd number of sixteenths; those, zero, negative and
    // non-finite values go through Qt.
    const double sixteenths = value * 16;
    // 2.3125 is 37 sixteenths, an odd whole number, so it goes through Qt. 2.25 is 36 sixteenths
    // and goes through to_chars.
    const bool half = sixteenths == std::floor(sixteenths) && std::fmod(sixteenths, 2.0) != 0;
    char digits[64];
    if (value > 0 && std::isfinite(value) && !half) {
        const auto result =
            std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 3);
        // to_chars fails when the 64-character buffer is too small, as for very large values
        // written in fixed form; Qt then writes the value.
        if (result.ec == std::errc()) {
            out.append(digits, static_cast<int>(result.ptr - digits));
            return;
        }
    }
    out += QByteArray::number(value, 'f', 3);
}
