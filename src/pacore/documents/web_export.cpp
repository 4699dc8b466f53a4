#include "pacore/documents/web_export.h"

#include <QSet>
#include <QVector>

#include <nlohmann/json.hpp>

#include "pacore/check.h"
#include "pacore/color/grid.h"
#include "pacore/json_writer.h"

namespace {

QString web_hex(const Color& color)
{
    return QLatin1Char('#') + QString::fromStdString(color.hec()).toLower();
}

// Steps 1-3 of the identifier rule.
QString plain_identifier(const QString& name)
{
    const QVector<uint> points = name.normalized(QString::NormalizationForm_C).toLower().toUcs4();
    QString text;
    bool pending_dash = false;
    for (const uint point : points) {
        if (QChar::isLetterOrNumber(point)) {
            if (pending_dash && !text.isEmpty())
                text += QLatin1Char('-');
            pending_dash = false;
            text += QString::fromUcs4(&point, 1);
        } else {
            pending_dash = true;
        }
    }
    if (text.isEmpty())
        return QStringLiteral("color");
    if (QChar::isDigit(text.toUcs4().front()))
        return QStringLiteral("color-") + text;
    return text;
}

// "name k-j" or "name k-j-a", as the exchange formats name the colors of a set.
QString color_label(const QString& name, int k, int j, int a = 0)
{
    QString text = name + QLatin1Char(' ') + QString::number(k) + QLatin1Char('-') + QString::number(j);
    if (a > 0)
        text += QLatin1Char('-') + QString::number(a);
    return text;
}

} // namespace

QStringList web_identifiers(const QStringList& names)
{
    QStringList identifiers;
    QSet<QString> given;
    for (const QString& name : names) {
        const QString plain = plain_identifier(name);
        QString identifier = plain;
        for (int suffix = 2; given.contains(identifier); ++suffix)
            identifier = plain + QLatin1Char('-') + QString::number(suffix);
        given.insert(identifier);
        identifiers.append(identifier);
    }
    return identifiers;
}

ExportColorList web_color_list(const std::vector<PaletteRecord>& records, bool grid)
{
    if (grid)
        return get_export_color_list(records, true);
    ExportColorList list;
    for (size_t r = 0; r < records.size(); ++r) {
        const PaletteRecord& record = records[r];
        const QString name = fmt_name(record.name);
        const int k = static_cast<int>(r) + 1;
        for (const int index : display_order) {
            const Color& main = record.colors[static_cast<size_t>(index)];
            list.colors.push_back(main);
            list.names.append(color_label(name, k, index + 1));
            int a = 0;
            for (const AssistRecord& assist : record.grid_assitlocs[static_cast<size_t>(index)]) {
                list.colors.push_back(gen_assit_color(main, assist.h, assist.s, assist.v, assist.relativity));
                list.names.append(color_label(name, k, index + 1, ++a));
            }
        }
    }
    return list;
}

QByteArray export_css(const ExportColorList& list)
{
    const QStringList identifiers = web_identifiers(list.names);
    QString text = QStringLiteral(":root {\n");
    for (size_t i = 0; i < list.colors.size(); ++i)
        text += QStringLiteral("    --") + identifiers[int(i)] + QStringLiteral(": ") + web_hex(list.colors[i]) +
                QStringLiteral(";\n");
    text += QStringLiteral("}\n");
    return text.toUtf8();
}

QByteArray export_scss(const ExportColorList& list)
{
    const QStringList identifiers = web_identifiers(list.names);
    QString text;
    for (size_t i = 0; i < list.colors.size(); ++i)
        text += QLatin1Char('$') + identifiers[int(i)] + QStringLiteral(": ") + web_hex(list.colors[i]) +
                QStringLiteral(";\n");
    return text.toUtf8();
}

QByteArray export_design_tokens(const ExportColorList& list)
{
    const QStringList identifiers = web_identifiers(list.names);
    nlohmann::ordered_json tokens = nlohmann::ordered_json::object();
    for (size_t i = 0; i < list.colors.size(); ++i) {
        nlohmann::ordered_json token = nlohmann::ordered_json::object();
        token["$type"] = "color";
        token["$value"] = web_hex(list.colors[i]).toStdString();
        if (!list.names.value(int(i)).isEmpty())
            token["$description"] = list.names.value(int(i)).toStdString();
        // The identifiers are unique: appended without the ordered object's linear key search.
        tokens.get_ref<nlohmann::ordered_json::object_t&>().emplace_back(identifiers[int(i)].toStdString(),
                                                                         std::move(token));
    }
    return QByteArray::fromStdString(write_json(tokens, 4) + "\n");
}
