/*
 * Builds web palettes from a list of colors and names. web_color_list flattens palette records
 * into an ExportColorList. It either takes get_export_color_list's grid form or walks each
 * record's colors in display_order, placing each color's assist colors directly after it and
 * labelling them like the exchange formats. export_css, export_scss and export_design_tokens each
 * run web_identifiers over the whole name list, so a color gets the same identifier in all three
 * outputs. Colors are written as "#" followed by the lower-cased text of color.hec().
 */
#include "pacore/documents/web_export.h"

#include <QSet>
#include <QVector>

#include "pacore/check.h"
#include "pacore/color/grid.h"
#include "pacore/json_writer.h"

namespace {

// Gives the same text as append_web_hex, but as a QString, because the JSON writer takes one.
QString web_hex(const Color& color)
{
    return QLatin1Char('#') + QString::fromStdString(color.hec()).toLower();
}

// The same appended to UTF-8 text.
void append_web_hex(QByteArray& out, const Color& color)
{
    out += '#';
    // Only ASCII A-Z is lowered, byte by byte, so no QString is built for each color.
    for (const char c : color.hec())
        out += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool is_ascii(const QString& text)
{
    // Any code unit of 0x80 or more, including either half of a surrogate pair, sends the name
    // down the slower Unicode path.
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Steps 1-3 of the identifier rule.
QString plain_identifier(const QString& name)
{
    QString text;
    text.reserve(name.size());
    // pending_dash records that a separator run was seen. One dash is written only when a later
    // kept character arrives and text is not empty, which collapses runs and drops leading and
    // trailing dashes: "__a  b_" gives "a-b".
    bool pending_dash = false;
    const auto add = [&text, &pending_dash](uint point) {
        if (pending_dash && !text.isEmpty())
            text += QLatin1Char('-');
        pending_dash = false;
        // toUcs4 below yields whole code points, so points above U+FFFF are stored back as a
        // surrogate pair.
        if (QChar::requiresSurrogates(point)) {
            text += QChar(QChar::highSurrogate(point));
            text += QChar(QChar::lowSurrogate(point));
        } else {
            text += QChar(static_cast<char16_t>(point));
        }
    };
    if (is_ascii(name)) {
        // Most names: the normal form and the lower case of ASCII are plain to compute.
        for (const QChar c : name) {
            const char16_t u = c.unicode();
            // Everything outside a-z, A-Z and 0-9, "-" and "_" included, counts as a separator
            // here.
            if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
                add(u);
            else if (u >= 'A' && u <= 'Z')
                add(u - 'A' + 'a');
            else
                pending_dash = true;
        }
    } else {
        // Normalising before lower-casing makes composed and decomposed spellings of a name give
        // one identifier; QChar::isLetterOrNumber decides what stays, in any script.
        for (const uint point : name.normalized(QString::NormalizationForm_C).toLower().toUcs4()) {
            if (QChar::isLetterOrNumber(point))
                add(point);
            else
                pending_dash = true;
        }
    }
    // An empty name, or one made only of separators, ends here.
    if (text.isEmpty())
        return QStringLiteral("color");
    // A leading surrogate pair is joined back into one code point, so a digit outside the BMP is
    // tested as a single character; "3D" has first '3' and gives "color-3d".
    const uint first = text.size() > 1 && text.at(0).isHighSurrogate() ? QChar::surrogateToUcs4(text.at(0), text.at(1))
                                                                          : text.at(0).unicode();
    if (QChar::isDigit(first))
        return QStringLiteral("color-") + text;
    return text;
}

// "name k-j" or "name k-j-a", as the exchange formats name the colors of a set.
QString color_label(const QString& name, int k, int j, int a = 0)
{
    // Name "Sea", k 2, j 5, a 2 gives "Sea 2-5-2"; a of 0 leaves the last part off.
    QString text = name + QLatin1Char(' ') + QString::number(k) + QLatin1Char('-') + QString::number(j);
    if (a > 0)
        text += QLatin1Char('-') + QString::number(a);
    return text;
}

} // namespace

QStringList web_identifiers(const QStringList& names)
{
    QStringList identifiers;
    identifiers.reserve(names.size());
    // given holds every identifier already handed out, suffixed ones included, so a later name
    // whose plain form equals an earlier suffixed result is moved on too.
    QSet<QString> given;
    given.reserve(names.size());
    for (const QString& name : names) {
        const QString plain = plain_identifier(name);
        QString identifier = plain;
        // With "a" and "a-2" already taken, a third "a" tries "a-2", then settles on "a-3".
        for (int suffix = 2; given.contains(identifier); ++suffix)
            identifier = plain + QLatin1Char('-') + QString::number(suffix);
        given.insert(identifier);
        identifiers.append(identifier);
    }
    return identifiers;
}

ExportColorList web_color_list(const std::vector<PaletteRecord>& records, bool grid)
{
    // In the grid form the whole list comes from get_export_color_list, and none of the labelling
    // below applies.
    if (grid)
        return get_export_color_list(records, true);
    ExportColorList list;
    for (size_t r = 0; r < records.size(); ++r) {
        const PaletteRecord& record = records[r];
        const QString name = fmt_name(record.name);
        // k numbers records from 1 in their order in records. The j part of a label is index + 1,
        // the color's stored position, even though colors are emitted in display_order.
        const int k = static_cast<int>(r) + 1;
        for (const int index : display_order) {
            const Color& main = record.colors[static_cast<size_t>(index)];
            list.colors.push_back(main);
            list.names.append(color_label(name, k, index + 1));
            // a restarts for each main color and counts its assist colors in the order
            // grid_assitlocs holds them, starting at 1.
            int a = 0;
            for (const AssistRecord& assist : record.grid_assitlocs[static_cast<size_t>(index)]) {
                // Each assist color is made from its main color and the record's h, s, v and
                // relativity values.
                list.colors.push_back(gen_assit_color(main, assist.h, assist.s, assist.v, assist.relativity));
                list.names.append(color_label(name, k, index + 1, ++a));
            }
        }
    }
    return list;
}

namespace {

// One "<before><identifier>: #rrggbb;" line per color: the body of both CSS and SCSS.
void append_variables(QByteArray& text, const ExportColorList& list, const char* before)
{
    // Identifiers are worked out over all names at once so duplicates get their suffixes; names is
    // read by color position, so it needs an entry for every color.
    const QStringList identifiers = web_identifiers(list.names);
    for (size_t i = 0; i < list.colors.size(); ++i) {
        text += before;
        text += identifiers[int(i)].toUtf8();
        text += ": ";
        append_web_hex(text, list.colors[i]);
        text += ";\n";
    }
}

} // namespace

QByteArray export_css(const ExportColorList& list)
{
    // CSS wraps custom properties, prefixed "--", in one :root block; the SCSS form below uses "$"
    // lines with no wrapper.
    QByteArray text = ":root {\n";
    append_variables(text, list, "    --");
    text += "}\n";
    return text;
}

QByteArray export_scss(const ExportColorList& list)
{
    QByteArray text;
    append_variables(text, list, "$");
    return text;
}

QByteArray export_design_tokens(const ExportColorList& list)
{
    const QStringList identifiers = web_identifiers(list.names);
    std::string text;
    JsonTextWriter json(text, 4);
    json.begin_object();
    for (size_t i = 0; i < list.colors.size(); ++i) {
        // The identifiers are unique, so the object has no repeated key.
        json.key(identifiers[int(i)].toStdString());
        json.begin_object();
        json.key("$type");
        json.value("color");
        json.key("$value");
        json.value(web_hex(list.colors[i]));
        // value() gives an empty text for an index past the end of names, and an empty name leaves
        // $description out of the token.
        const QString name = list.names.value(int(i));
        if (!name.isEmpty()) {
            json.key("$description");
            json.value(name);
        }
        json.end_object();
    }
    json.end_object();
    // The file ends with a newline after the closing brace.
    text += '\n';
    return QByteArray::fromStdString(text);
}
