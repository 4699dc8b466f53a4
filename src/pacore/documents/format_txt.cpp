#include "pacore/documents/format_txt.h"

#include <algorithm>
#include <optional>

#include <QList>

#include "pacore/documents/palette_text.h"

namespace {

bool is_hex_digit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The colors of a text whose every line, apart from blank lines and ";" comments, is one
// eight-digit AARRGGBB code; no value for any other text.
std::optional<NamedColors> argb_lines(const QByteArray& text)
{
    NamedColors result;
    for (QByteArray line : QByteArray(text).replace('\r', '\n').split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.size() != 8 || !std::all_of(line.cbegin(), line.cend(), is_hex_digit))
            return std::nullopt;
        result.colors.append(QString::fromLatin1(line.mid(2)).toUpper()); // the alpha is not kept
        result.names.append(QString());
    }
    if (result.colors.isEmpty())
        return std::nullopt;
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
