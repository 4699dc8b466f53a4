#include "pacore/documents/format_gpl.h"

#include <charconv>

#include <QVector>

#include "pacore/documents/palette_text.h"

namespace {

QString one_line(QString name)
{
    for (QChar& ch : name) {
        if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r') || ch == QChar(0))
            ch = QLatin1Char(' ');
    }
    return name;
}

// Items of a line separated by runs of white space, at most `max_items`; the last item given
// then runs from its first character to the line's end, as written (spaces inside it kept,
// white space at its end dropped).
QVector<QStringView> split_items(QStringView line, int max_items)
{
    QVector<QStringView> items;
    int start = -1;
    for (int i = 0; i <= int(line.size()); ++i) {
        const bool space = i == line.size() || line[i].isSpace();
        if (!space && start < 0 && items.size() == max_items - 1) {
            items.append(line.mid(i).trimmed());
            break;
        }
        if (space && start >= 0) {
            items.append(line.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return items;
}

// Lines that hold no color: comments and the "Name:" and "Columns:" headers of the format.
bool is_header_or_comment(QStringView line)
{
    const QStringView text = line.trimmed();
    return text.startsWith(QLatin1Char('#')) || text.startsWith(QLatin1String("Name:")) ||
           text.startsWith(QLatin1String("Columns:"));
}

} // namespace

QByteArray export_gpl_colors(const ExportColorList& list, const QString& palette_name)
{
    QByteArray text = "GIMP Palette\n";
    const QString name = one_line(palette_name).trimmed();
    if (!name.isEmpty())
        text += "Name: " + name.toUtf8() + '\n';
    text.reserve(text.size() + export_bytes_bound(list, 24));
    const int names = list.names.size();
    for (size_t i = 0; i < list.colors.size(); ++i) {
        const Rgb& rgb = list.colors[i].rgb();
        char line[32];
        char* end = line;
        for (int channel = 0; channel < 3; ++channel) {
            char* const start = end;
            end = std::to_chars(end, line + 24, rgb[channel]).ptr;
            while (channel < 2 && end - start < 5)
                *end++ = ' ';
        }
        text.append(line, static_cast<int>(end - line));
        // One tab ends the blue value: readers keep everything after it as the name, which must
        // stay on its line. In UTF-8 line breaks and NUL are single bytes too.
        if (static_cast<int>(i) < names && !list.names[static_cast<int>(i)].isEmpty()) {
            text += '\t';
            const int name_start = text.size();
            append_utf8(text, list.names[static_cast<int>(i)]);
            char* const name_end = text.data() + text.size();
            for (char* byte = text.data() + name_start; byte != name_end; ++byte) {
                if (*byte == '\n' || *byte == '\r' || *byte == '\0')
                    *byte = ' ';
            }
        }
        text += '\n';
    }
    return text;
}

NamedColors import_gpl_colors(const QByteArray& bytes)
{
    NamedColors result;
    const QString text = decode_palette_text(bytes, result.notes);
    int start = 0;
    while (start <= text.size()) {
        // Lines end at "\n", "\r\n" or "\r".
        int end = start;
        while (end < text.size() && text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r'))
            ++end;
        const QStringView line = QStringView(text).mid(start, end - start);
        const QVector<QStringView> items =
            is_header_or_comment(line) ? QVector<QStringView>() : split_items(line, 4);
        if (items.size() >= 3) {
            const QString color_text = items[0].toString() + QStringLiteral(", ") +
                                       items[1].toString() + QStringLiteral(", ") + items[2].toString();
            const std::optional<Color> color = Color::stri2color(color_text.toStdString());
            result.colors.append(color ? QString::fromStdString(color->hec()) : QStringLiteral("FFFFFF"));
            result.names.append(items.size() > 3 ? items[3].toString() : QString());
        }
        if (end < text.size() && text[end] == QLatin1Char('\r') && end + 1 < text.size() &&
            text[end + 1] == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    return result;
}
