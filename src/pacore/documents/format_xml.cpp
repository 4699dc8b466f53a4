#include "pacore/documents/format_xml.h"

#include <array>
#include <charconv>
#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QRegularExpression>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include "pacore/documents/palette_text.h"
#include "pacore/error.h"

namespace {

bool allowed_in_xml(char32_t code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// The name as an attribute's UTF-8 text: markup characters escaped, characters that XML does not
// allow made spaces.
void append_escaped_name(QByteArray& out, const QString& name)
{
    const auto append_code = [&out](char32_t code) {
        switch (code) {
        case '&': out += "&amp;"; return;
        case '<': out += "&lt;"; return;
        case '\'': out += "&#39;"; return;
        default: break;
        }
        if (!allowed_in_xml(code)) {
            out += ' ';
        } else if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    };
    bool ascii = true;
    bool plain = true; // printable ASCII without markup characters: goes in as it stands
    for (const QChar c : name) {
        const ushort code = c.unicode();
        ascii = ascii && code < 0x80;
        plain = plain && code < 0x80 && code >= 0x20 && code != '&' && code != '<' && code != '\'';
    }
    if (plain) {
        append_utf8(out, name);
        return;
    }
    if (ascii) {
        for (const QChar c : name)
            append_code(c.unicode());
        return;
    }
    for (const char32_t code : name.toUcs4())
        append_code(code);
}

// A channel in quotes, padded to the width of three digits.
void append_padded(QByteArray& out, int channel)
{
    char text[16] = {'\''};
    char* end = std::to_chars(text + 1, text + 8, channel).ptr;
    *end++ = '\'';
    while (end - text < 5)
        *end++ = ' ';
    out.append(text, static_cast<int>(end - text));
}

struct DocFree
{
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// The attributes of an element by (lower-case) name; the first of a repeated name counts.
std::map<std::string, QString> attributes(xmlNode* node)
{
    std::map<std::string, QString> result;
    for (xmlAttr* attr = node->properties; attr; attr = attr->next) {
        const std::string key = QString::fromUtf8(reinterpret_cast<const char*>(attr->name)).toLower().toStdString();
        if (result.count(key))
            continue;
        xmlChar* value = xmlNodeListGetString(node->doc, attr->children, 1);
        result[key] = value ? QString::fromUtf8(reinterpret_cast<const char*>(value)) : QString();
        xmlFree(value);
    }
    return result;
}

// Elements with the given lower-case name in document order, without recursion (deeply nested
// input cannot exhaust the stack).
void collect(xmlNode* root, const char* name, std::vector<xmlNode*>& out)
{
    xmlNode* node = root;
    while (node) {
        if (node->type == XML_ELEMENT_NODE && node->name &&
            QString::fromUtf8(reinterpret_cast<const char*>(node->name)).toLower() == QLatin1String(name))
            out.push_back(node);
        if (node->children && node->type == XML_ELEMENT_NODE) {
            node = node->children;
            continue;
        }
        while (node && !node->next && node != root)
            node = node->parent;
        if (!node || node == root)
            break;
        node = node->next;
    }
}

const QString* find(const std::map<std::string, QString>& attrs, const char* long_name, const char* short_name)
{
    auto it = attrs.find(long_name);
    if (it == attrs.end() && short_name)
        it = attrs.find(short_name);
    return it == attrs.end() ? nullptr : &it->second;
}

int hex_digit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// A "#CCMMYYKK" text (the "#" may be left out): four two-digit hex values of 0 to 255 for cyan,
// magenta, yellow and black.
std::optional<Color> cmyk_color(const QString& text)
{
    QStringView digits = QStringView(text).trimmed();
    if (digits.startsWith(QLatin1Char('#')))
        digits = digits.mid(1);
    if (digits.size() != 8)
        return std::nullopt;
    std::array<double, 4> cmyk{};
    for (int i = 0; i < 8; ++i) {
        const int digit = hex_digit(digits[i]);
        if (digit < 0)
            return std::nullopt;
        cmyk[static_cast<size_t>(i / 2)] += (i % 2 == 0 ? 16 : 1) * digit / 255.0;
    }
    return Color(Triple(Color::cmyk2rgb(cmyk)), "rgb");
}

// Why the text stops before its document ends, or no value: a tag left open at the end (the last
// "<" after the last ">"), or a root element without its end tag. A cut file would otherwise give
// its first colors as if they were all. Names compare in any letter case.
std::optional<std::string> cut_off(const QString& text)
{
    const int last_open = text.lastIndexOf(QLatin1Char('<'));
    if (last_open > text.lastIndexOf(QLatin1Char('>')))
        return "the text ends inside a tag.";
    // The root element: the first tag whose name begins with a letter.
    static const QRegularExpression first_tag(QStringLiteral("<([A-Za-z][^\\s/>]*)([^>]*)>"));
    const QRegularExpressionMatch root = first_tag.match(text);
    if (!root.hasMatch() || root.captured(2).trimmed().endsWith(QLatin1Char('/')))
        return std::nullopt;
    const QRegularExpression end_tag(
        QStringLiteral("</\\s*") + QRegularExpression::escape(root.captured(1)) + QStringLiteral("\\s*>"),
        QRegularExpression::CaseInsensitiveOption);
    if (!end_tag.match(text, root.capturedEnd()).hasMatch())
        return "the text ends before the end tag of its <" + root.captured(1).toStdString() +
               "> element: the file is cut off.";
    return std::nullopt;
}

} // namespace

QByteArray export_xml_colors(const ExportColorList& list)
{
    QByteArray text = "<!DOCTYPE PencilPalette>\n<palette>\n";
    text.reserve(text.size() + export_bytes_bound(list, 80) + 16);
    for (size_t i = 0; i < list.colors.size(); ++i) {
        const Rgb& rgb = list.colors[i].rgb();
        text += "    <colour red=";
        append_padded(text, rgb[0]);
        text += " green=";
        append_padded(text, rgb[1]);
        text += " blue=";
        append_padded(text, rgb[2]);
        text += " alpha='255' name='";
        append_escaped_name(text, list.names.value(static_cast<int>(i)));
        text += "'/>\n";
    }
    text += "</palette>\n";
    return text;
}

NamedColors import_xml_colors(const QByteArray& bytes)
{
    NamedColors result;
    // UTF-16 with a byte-order mark becomes UTF-8, and so does text in Latin-1.
    const QString decoded = decode_palette_text(bytes, result.notes);
    if (decoded.trimmed().isEmpty())
        return result;
    if (const std::optional<std::string> problem = cut_off(decoded))
        throw InvalidArgument(*problem);
    const QByteArray text = decoded.toUtf8();
    const int options = HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING;
    std::unique_ptr<xmlDoc, DocFree> doc(
        htmlReadMemory(text.constData(), text.size(), nullptr, "UTF-8", options));
    if (!doc)
        throw InvalidArgument("palette text cannot be parsed.");
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root)
        return result;

    std::vector<xmlNode*> elements;
    collect(root, "colour", elements);
    collect(root, "color", elements);
    for (xmlNode* element : elements) {
        const auto attrs = attributes(element);
        const QString* red = find(attrs, "red", "r");
        const QString* green = find(attrs, "green", "g");
        const QString* blue = find(attrs, "blue", "b");
        const QString* hue = find(attrs, "hue", "h");
        const QString* sat = find(attrs, "saturation", "s");
        const QString* val = find(attrs, "value", "v");
        const QString* rgb = find(attrs, "rgb", nullptr);
        const QString* cmyk = find(attrs, "cmyk", nullptr);
        std::optional<Color> color;
        if (red && green && blue)
            color = Color::stri2color(
                (*red + QStringLiteral(", ") + *green + QStringLiteral(", ") + *blue)
                    .toStdString());
        else if (hue && sat && val)
            color = Color::stri2color(
                (*hue + QStringLiteral(", ") + *sat + QStringLiteral(", ") + *val).toStdString());
        else if (rgb)
            color = Color::stri2color(rgb->toStdString());
        else if (cmyk)
            color = cmyk_color(*cmyk); // swatch lists that give a color in CMYK only
        else
            continue;
        result.colors.append(color ? QString::fromStdString(color->hec()) : QStringLiteral("FFFFFF"));
        const QString* name = find(attrs, "name", nullptr);
        result.names.append(name ? *name : QString());
    }
    return result;
}
