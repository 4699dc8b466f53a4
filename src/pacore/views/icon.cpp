/*
 * Builds themed icons from a fixed table of SVG bodies. svg_text looks a name up, fills its color,
 * stroke and opacity placeholders and wraps the body in a complete SVG document whose view box
 * matches the template's size. write_svg writes that text to a file, and get_icon writes it into a
 * temporary folder and loads a QIcon from the file. Each name maps to one file name in that
 * folder, so a later call for the same name with other colors rewrites the same file.
 */
#include "pacore/views/icon.h"

#include <array>

#include <QDir>
#include <QFileInfo>
#include <QFile>

namespace icon {

namespace {

// One icon of the table. Both pointers refer to string literals, so every entry lives for the
// whole run and find can return its address.
struct Template
{
    // Lookup key, compared with the requested name exactly, letter case included.
    const char* name;
    int size; // side of the view box
    // Inner SVG markup only; svg_text adds the XML declaration, the opening svg element with the
    // view box, and the closing tag.
    const char* body;
};

// The artwork. {forecolor} and {backcolor} are hex digits after a "#"; {stroke} is the outline
// width of the 100-unit icons and {opacity} the light fill. The 24-unit icons draw thin lines of
// their own so that they stay crisp at 16 pixels.
const std::array<Template, 19> templates = {{
    {"wheel", 100, R"svg(  <g stroke-linejoin="round">
    <g fill="#{backcolor}" stroke="none">
      <path d="M50,50 L87,65.3 L65.3,87 Z" fill-opacity="0.5"/>
      <path d="M50,50 L65.3,87 L34.7,87 Z" fill-opacity="0.3"/>
      <path d="M50,50 L34.7,87 L13,65.3 Z" fill-opacity="0.5"/>
      <path d="M50,50 L13,65.3 L13,34.7 Z" fill-opacity="0.3"/>
      <path d="M50,50 L13,34.7 L34.7,13 Z" fill-opacity="0.5"/>
      <path d="M50,50 L34.7,13 L65.3,13 Z" fill-opacity="0.3"/>
      <path d="M50,50 L65.3,13 L87,34.7 Z" fill-opacity="0.5"/>
      <path d="M50,50 L87,34.7 L87,65.3 Z" fill-opacity="0.3"/>
    </g>
    <path d="M87,65.3 L65.3,87 L34.7,87 L13,65.3 L13,34.7 L34.7,13 L65.3,13 L87,34.7 Z" fill="none" stroke="#{forecolor}" stroke-width="{stroke}"/>
    <path d="M50,46 L40,24 L60,24 Z" fill="#{backcolor}" stroke="#{forecolor}" stroke-width="{stroke}"/>
  </g>
)svg"},
    {"image", 100, R"svg(  <g stroke="#{forecolor}" stroke-width="{stroke}" stroke-linejoin="round">
    <rect x="8" y="16" width="84" height="68" rx="4" fill="#{backcolor}" fill-opacity="{opacity}"/>
    <circle cx="32" cy="36" r="8" fill="#{backcolor}" fill-opacity="{opacity}"/>
    <path d="M12,80 L38,48 L58,72" fill="#{backcolor}" fill-opacity="{opacity}"/>
    <path d="M36,80 L64,42 L88,80 Z" fill="#{backcolor}"/>
  </g>
)svg"},
    {"board", 100, R"svg(  <g fill="#{backcolor}" stroke="none">
    <rect x="10" y="10" width="26.7" height="26.7" fill-opacity="0.3"/>
    <rect x="10" y="36.7" width="26.7" height="26.6" fill-opacity="0.5"/>
    <rect x="10" y="63.3" width="26.7" height="26.7" fill-opacity="0.8"/>
    <rect x="36.7" y="10" width="26.6" height="26.7" fill-opacity="0.9"/>
    <rect x="36.7" y="36.7" width="26.6" height="26.6" fill-opacity="0.4"/>
    <rect x="36.7" y="63.3" width="26.6" height="26.7" fill-opacity="0.6"/>
    <rect x="63.3" y="10" width="26.7" height="26.7" fill-opacity="0.5"/>
    <rect x="63.3" y="36.7" width="26.7" height="26.6" fill-opacity="0.8"/>
    <rect x="63.3" y="63.3" width="26.7" height="26.7" fill-opacity="1"/>
  </g>
  <g fill="none" stroke="#{forecolor}" stroke-width="{stroke}" stroke-linejoin="round">
    <rect x="10" y="10" width="80" height="80"/>
    <path d="M36.7,10 V90 M63.3,10 V90 M10,36.7 H90 M10,63.3 H90"/>
  </g>
)svg"},
    {"depot", 100, R"svg(  <g fill="#{backcolor}" fill-opacity="{opacity}" stroke="#{forecolor}" stroke-width="{stroke}" stroke-linejoin="round">
    <path d="M16,8 H38 A6,6 0 0 1 44,14 V30 A14,14 0 0 0 30,44 H14 A6,6 0 0 1 8,38 V16 A6,6 0 0 1 16,8 Z"/>
    <path d="M16,8 H38 A6,6 0 0 1 44,14 V30 A14,14 0 0 0 30,44 H14 A6,6 0 0 1 8,38 V16 A6,6 0 0 1 16,8 Z" transform="rotate(90 50 50)"/>
    <path d="M16,8 H38 A6,6 0 0 1 44,14 V30 A14,14 0 0 0 30,44 H14 A6,6 0 0 1 8,38 V16 A6,6 0 0 1 16,8 Z" transform="rotate(180 50 50)"/>
    <path d="M16,8 H38 A6,6 0 0 1 44,14 V30 A14,14 0 0 0 30,44 H14 A6,6 0 0 1 8,38 V16 A6,6 0 0 1 16,8 Z" transform="rotate(270 50 50)"/>
  </g>
)svg"},
    {"about", 100, R"svg(  <circle cx="50" cy="50" r="40" fill="#{backcolor}" fill-opacity="{opacity}" stroke="#{forecolor}" stroke-width="{stroke}"/>
  <g fill="#{forecolor}">
    <circle cx="50" cy="29" r="6"/>
    <rect x="44" y="41" width="12" height="34" rx="3"/>
  </g>
)svg"},
    {"info", 24, R"svg(  <path d="M12,20.5 C12,20.5 3.5,14.8 3.5,9.2 C3.5,6.4 5.6,4.5 8,4.5 C9.7,4.5 11.2,5.4 12,6.9 C12.8,5.4 14.3,4.5 16,4.5 C18.4,4.5 20.5,6.4 20.5,9.2 C20.5,14.8 12,20.5 12,20.5 Z" fill="none" stroke="#{forecolor}" stroke-width="2" stroke-linejoin="round"/>
)svg"},
    {"settings", 100, R"svg(  <g stroke="#{forecolor}" stroke-width="{stroke}" stroke-linejoin="round">
    <path d="M81.2,42.8 L92.6,44 L92.6,56 L81.2,57.2 L77.1,67 L84.3,75.9 L75.9,84.3 L67,77.1 L57.2,81.2 L56,92.6 L44,92.6 L42.8,81.2 L33,77.1 L24.1,84.3 L15.7,75.9 L22.9,67 L18.8,57.2 L7.4,56 L7.4,44 L18.8,42.8 L22.9,33 L15.7,24.1 L24.1,15.7 L33,22.9 L42.8,18.8 L44,7.4 L56,7.4 L57.2,18.8 L67,22.9 L75.9,15.7 L84.3,24.1 L77.1,33 Z" fill="#{backcolor}" fill-opacity="{opacity}"/>
    <circle cx="50" cy="50" r="13" fill="#{backcolor}" fill-opacity="0.8"/>
  </g>
)svg"},
    {"save", 100, R"svg(  <g fill="#{forecolor}" fill-opacity="0.8" fill-rule="evenodd">
    <path d="M10,16 A6,6 0 0 1 16,10 H74 L90,26 V84 A6,6 0 0 1 84,90 H16 A6,6 0 0 1 10,84 Z M28,18 V38 H66 V18 Z M24,54 V82 H76 V54 Z"/>
    <rect x="54" y="22" width="7" height="12"/>
  </g>
)svg"},
    {"open", 100, R"svg(  <g fill="#{forecolor}" fill-opacity="0.8">
    <path d="M8,22 A6,6 0 0 1 14,16 H36 L44,24 H78 A6,6 0 0 1 84,30 V38 H28 A6,6 0 0 0 22.5,41.6 L8,74 Z"/>
    <path d="M28.5,46 H92 A3,3 0 0 1 94.7,50.3 L78.6,84 H9.5 Z"/>
  </g>
)svg"},
    {"quit", 100, R"svg(  <g fill="#{forecolor}" fill-opacity="0.8">
    <path d="M14,12 H60 V34 H52 V20 H22 V80 H52 V66 H60 V88 H14 Z"/>
    <path d="M34,44 H66 V30 L90,50 L66,70 V56 H34 Z"/>
  </g>
)svg"},
    {"home", 100, R"svg(  <path d="M50,12 L90,48 H78 V88 H58 V64 H42 V88 H22 V48 H10 Z" fill="#{backcolor}" fill-opacity="{opacity}" stroke="#{forecolor}" stroke-width="{stroke}" stroke-linejoin="round"/>
)svg"},
    {"update", 100, R"svg(  <g fill="#{forecolor}" fill-opacity="0.8">
    <path d="M13.3,40.2 A38,38 0 0 1 74.4,20.9 L79.6,14.8 L79.7,38 L61.6,36.2 L66.7,30.1 A26,26 0 0 0 24.9,43.3 Z"/>
    <path d="M86.7,59.8 A38,38 0 0 1 25.6,79.1 L20.4,85.2 L20.3,62 L38.4,63.8 L33.3,69.9 A26,26 0 0 0 75.1,56.7 Z"/>
  </g>
)svg"},
    {"up", 24, R"svg(  <path d="M6,15 L12,9 L18,15" fill="none" stroke="#{forecolor}" stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round"/>
)svg"},
    {"down", 24, R"svg(  <path d="M6,9 L12,15 L18,9" fill="none" stroke="#{forecolor}" stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round"/>
)svg"},
    {"left", 24, R"svg(  <path d="M15,6 L9,12 L15,18" fill="none" stroke="#{forecolor}" stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round"/>
)svg"},
    {"right", 24, R"svg(  <path d="M9,6 L15,12 L9,18" fill="none" stroke="#{forecolor}" stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round"/>
)svg"},
    {"reset", 24, R"svg(  <g fill="#{forecolor}" transform="scale(0.24)">
    <path d="M13.3,40.2 A38,38 0 0 1 74.4,20.9 L79.6,14.8 L79.7,38 L61.6,36.2 L66.7,30.1 A26,26 0 0 0 24.9,43.3 Z"/>
    <path d="M86.7,59.8 A38,38 0 0 1 25.6,79.1 L20.4,85.2 L20.3,62 L38.4,63.8 L33.3,69.9 A26,26 0 0 0 75.1,56.7 Z"/>
  </g>
)svg"},
    {"zoom_in", 24, R"svg(  <g fill="none" stroke="#{forecolor}" stroke-linecap="round">
    <circle cx="10" cy="10" r="6.5" stroke-width="2"/>
    <path d="M15,15 L20.5,20.5" stroke-width="3"/>
    <path d="M7,10 H13 M10,7 V13" stroke-width="2"/>
  </g>
)svg"},
    {"zoom_out", 24, R"svg(  <g fill="none" stroke="#{forecolor}" stroke-linecap="round">
    <circle cx="10" cy="10" r="6.5" stroke-width="2"/>
    <path d="M15,15 L20.5,20.5" stroke-width="3"/>
    <path d="M7,10 H13" stroke-width="2"/>
  </g>
)svg"},
}};

// Linear search over the table; returns the entry with exactly that name, or null when none
// matches.
const Template* find(const QString& name)
{
    for (const Template& entry : templates)
        if (name == QLatin1String(entry.name))
            return &entry;
    return nullptr;
}

} // namespace

const QStringList& names()
{
    // A function-local static is built once, on the first call, and C++ makes that initialization
    // thread-safe. Every later call returns the same list, in the table's order.
    static const QStringList all = [] {
        QStringList out;
        for (const Template& entry : templates)
            out << QString::fromLatin1(entry.name);
        return out;
    }();
    return all;
}

// The color strings go into the SVG text as given; the templates already put the "#" in front of
// them.
std::optional<QString> svg_text(const QString& name, const QString& forecolor,
                                const QString& backcolor)
{
    const Template* entry = find(name);
    if (!entry)
        return std::nullopt;
    // QString::replace changes every occurrence, so a placeholder used several times in one
    // template gets the same value at each place.
    QString body = QString::fromUtf8(entry->body);
    body.replace(QLatin1String("{forecolor}"), forecolor);
    body.replace(QLatin1String("{backcolor}"), backcolor);
    // Fixed values for all icons: stroke width 6 and fill opacity 0.3. The 24-unit templates
    // contain neither {stroke} nor {opacity}, so these two replacements leave them unchanged.
    body.replace(QLatin1String("{stroke}"), QLatin1String("6"));
    body.replace(QLatin1String("{opacity}"), QLatin1String("0.3"));
    // QString::arg fills every %1 with the same number, so a 24-unit template gets viewBox "0 0 24
    // 24". Width and height stay 100mm for all icons, so the two template sizes draw at the same
    // physical size.
    const QString size = QString::number(entry->size);
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                          "<svg width=\"100mm\" height=\"100mm\" viewBox=\"0 0 %1 %1\" "
                          "version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\">\n")
               .arg(size) +
           body + QStringLiteral("</svg>\n");
}

// An empty or non-folder temp_dir is refused before anything is written. On every failure the
// caller's fallback comes back, so the caller always receives an icon object.
QIcon get_icon(const QString& name, const QString& forecolor, const QString& backcolor,
               const QString& temp_dir, const QIcon& fallback)
{
    if (temp_dir.isEmpty() || !QFileInfo(temp_dir).isDir())
        return fallback;
    // The file is named after the icon, for example wheel.svg inside temp_dir.
    const QString path = QDir(temp_dir).filePath(name + QStringLiteral(".svg"));
    // The QIcon is made from the path only after write_svg reports success.
    return write_svg(name, forecolor, backcolor, path) ? QIcon(path) : fallback;
}

bool write_svg(const QString& name, const QString& forecolor, const QString& backcolor,
               const QString& path)
{
    // svg_text runs first, so an unknown name fails without opening or creating any file.
    const std::optional<QString> text = svg_text(name, forecolor, backcolor);
    if (!text)
        return false;
    // A plain write: the file is a throw-away copy in the run's temporary folder, and a safe
    // save's flush to disk would cost more than the whole theme change.
    QFile file(path);
    // Truncate discards the tail of a longer earlier file, so a shorter new SVG leaves no old
    // bytes at its end.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = text->toUtf8();
    // A short write or a failed flush returns false. The partly written file stays on disk, and
    // QFile closes it when the object goes out of scope.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.close();
    return true;
}

} // namespace icon
