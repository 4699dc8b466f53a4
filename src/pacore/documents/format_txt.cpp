#include "pacore/documents/format_txt.h"

#include <algorithm>
#include <optional>

#include <QList>

#include "pacore/documents/palette_text.h"

namespace {

bool is_hex_char(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool is_argb_code(const QByteArray& line)
{
    return line.size() == 8 && std::all_of(line.cbegin(), line.cend(), is_hex_char);
}

// The colors of a text in the AARRGGBB layout: its first line that is not blank or a ";" comment
// is one eight-digit code, or such lines are at least as many as the other lines. The other lines
// are no colors: each is named in a note. No value for any other text.
std::optional<NamedColors> argb_lines(const QByteArray& text)
{
    NamedColors result;
    int others = 0;
    bool first_is_code = false;
    bool first = true;
    QStringList skipped;
    const QList<QByteArray> lines = QByteArray(text).replace("\r\n", "\n").replace('\r', '\n').split('\n');
    for (int number = 0; number < lines.size(); ++number) {
        const QByteArray line = lines[number].trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        const bool code = is_argb_code(line);
        if (first)
            first_is_code = code;
        first = false;
        if (code) {
            result.colors.append(QString::fromLatin1(line.mid(2)).toUpper()); // the alpha is not kept
            result.names.append(QString());
            continue;
        }
        ++others;
        if (skipped.size() < 10)
            skipped.append(QString::number(number + 1));
    }
    if (result.colors.isEmpty() || (!first_is_code && others > result.colors.size()))
        return std::nullopt;
    if (others > 0) {
        QString where = skipped.join(QStringLiteral(", "));
        if (others > skipped.size())
            where += QStringLiteral(" and %1 more").arg(others - skipped.size());
        result.notes.append(
            QStringLiteral("%1 line(s) of this AARRGGBB palette hold no eight-digit color code and "
                           "were not read: line %2.")
                .arg(others)
                .arg(where));
    }
    return result;
}

} // namespace

NamedColors import_txt_colors(const QByteArray& bytes)
{
    const QByteArray text = palette_text_bytes_lenient(bytes);
    if (std::optional<NamedColors> argb = argb_lines(text))
        return *argb;
    NamedColors result;
    for (const std::string& hec : Color::findall_hec_lst(
             std::string_view(text.constData(), static_cast<size_t>(text.size())))) {
        result.colors.append(QString::fromStdString(hec));
        result.names.append(QString());
    }
    return result;
}
