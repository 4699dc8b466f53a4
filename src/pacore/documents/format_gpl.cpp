#include "pacore/documents/format_gpl.h"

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

// Items of a line separated by runs of white space.
QVector<QStringView> split_items(QStringView line)
{
    QVector<QStringView> items;
    int start = -1;
    for (int i = 0; i <= int(line.size()); ++i) {
        const bool space = i == line.size() || line[i].isSpace();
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

QByteArray export_gpl_colors(const ExportColorList& list)
{
    QString text = QStringLiteral("GIMP Palette\n");
    for (size_t i = 0; i < list.colors.size(); ++i) {
        const Rgb& rgb = list.colors[i].rgb();
        text += QString::number(rgb[0]).leftJustified(5, QLatin1Char(' '));
        text += QString::number(rgb[1]).leftJustified(5, QLatin1Char(' '));
        text += QString::number(rgb[2]);
        // One tab ends the blue value: readers keep everything after it as the name.
        const QString name = one_line(list.names.value(static_cast<int>(i)));
        if (!name.isEmpty())
            text += QLatin1Char('\t') + name;
        text += QLatin1Char('\n');
    }
    return text.toUtf8();
}

NamedColors import_gpl_colors(const QByteArray& bytes)
{
    NamedColors result;
    const QString text = decode_palette_text(bytes);
    int start = 0;
    while (start <= text.size()) {
        // Lines end at "\n", "\r\n" or "\r".
        int end = start;
        while (end < text.size() && text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r'))
            ++end;
        const QStringView line = QStringView(text).mid(start, end - start);
        const QVector<QStringView> items =
            is_header_or_comment(line) ? QVector<QStringView>() : split_items(line);
        if (items.size() >= 3) {
            const QString color_text = items[0].toString() + QStringLiteral(", ") +
                                       items[1].toString() + QStringLiteral(", ") + items[2].toString();
            const std::optional<Color> color = Color::stri2color(color_text.toStdString());
            result.colors.append(color ? QString::fromStdString(color->hec()) : QStringLiteral("FFFFFF"));
            QStringList name;
            for (int k = 3; k < items.size(); ++k)
                name.append(items[k].toString());
            result.names.append(name.join(QLatin1Char(' ')));
        }
        if (end < text.size() && text[end] == QLatin1Char('\r') && end + 1 < text.size() &&
            text[end + 1] == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    return result;
}
