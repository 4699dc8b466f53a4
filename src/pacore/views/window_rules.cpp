/*
 * Turns a view's status values into translated status bar texts and answers the main window's
 * questions that need no screen: which dock bits a mask sets, where a window must go to stay
 * reachable, how an input file is opened, which keys a view or a control keeps, and what the
 * clipboard carries. Color names join a shade word and a hue word taken from two ten-entry tables.
 * Every table entry and template is looked up under one translation context. Templates carry "{}"
 * places that fill_places fills in order. The clipboard helpers all judge a path through
 * first_local_path and accepted_color_file, so a pasted file and a refused one are told apart by
 * the same test.
 */
#include "pacore/views/window_rules.h"

#include <algorithm>
#include <array>

#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "pacore/documents/export.h"
#include "pacore/fill_places.h"

namespace window_rules {

namespace {

// Must match the context given to QT_TRANSLATE_NOOP in both tables; with any other context the
// lookup finds nothing and the English source text is shown.
const char* const status_context = "Pallisto";

// Shade words carry their trailing space so that translations may join the words differently.
const std::array<const char*, 10> shade_words = {
    QT_TRANSLATE_NOOP("Pallisto", "Deep "),  QT_TRANSLATE_NOOP("Pallisto", "Snow "),
    QT_TRANSLATE_NOOP("Pallisto", "Heavy "), QT_TRANSLATE_NOOP("Pallisto", "Dull "),
    QT_TRANSLATE_NOOP("Pallisto", "Grey "),  QT_TRANSLATE_NOOP("Pallisto", "Pale "),
    QT_TRANSLATE_NOOP("Pallisto", "Light "), QT_TRANSLATE_NOOP("Pallisto", "Bright "),
    QT_TRANSLATE_NOOP("Pallisto", "Dark "),  QT_TRANSLATE_NOOP("Pallisto", "Vivid "),
};
// Indexed by the hue class and appended to a shade word, so (9, 2) gives "Vivid " + "Red".
const std::array<const char*, 10> hue_words = {
    QT_TRANSLATE_NOOP("Pallisto", "Black"),  QT_TRANSLATE_NOOP("Pallisto", "White"),
    QT_TRANSLATE_NOOP("Pallisto", "Red"),    QT_TRANSLATE_NOOP("Pallisto", "Yellow"),
    QT_TRANSLATE_NOOP("Pallisto", "Green"),  QT_TRANSLATE_NOOP("Pallisto", "Cyan"),
    QT_TRANSLATE_NOOP("Pallisto", "Blue"),   QT_TRANSLATE_NOOP("Pallisto", "Magenta"),
    QT_TRANSLATE_NOOP("Pallisto", "Orange"), QT_TRANSLATE_NOOP("Pallisto", "Pink"),
};

// The tables hold only marked source texts; the lookup happens at each call, so a language change
// shows from the next status text on.
QString translated(const char* text)
{
    return QCoreApplication::translate(status_context, text);
}

// Converts `count` entries of value, starting at index `from`, into texts for "{}" places. It does
// no bounds check, so callers test the size first: board value (0, 8, 8, 40, 3) with from 1 and
// count 3 gives "8", "8", "40".
QStringList numbers(const QVector<int>& value, int from, int count)
{
    QStringList out;
    for (int i = from; i < from + count; ++i)
        out << QString::number(value[i]);
    return out;
}

} // namespace

QString color_name(int shade_class, int hue_class)
{
    // Rejecting both classes outside 0-9 keeps the size_t casts below inside the ten-entry tables;
    // a negative class would otherwise wrap to a huge index.
    if (shade_class < 0 || shade_class > 9 || hue_class < 0 || hue_class > 9)
        return QString();
    return translated(shade_words[size_t(shade_class)]) + translated(hue_words[size_t(hue_class)]);
}

std::optional<QString> status_message(View view, const QVector<int>& value)
{
    // Each case tests the shape of value before it reads any entry; only the board case has a text
    // for every shape.
    switch (view) {
    case WheelView:
        if (value.size() != 2)
            return std::nullopt;
        return fill_places(QCoreApplication::translate("Pallisto", "Current Color: {}."),
                           {color_name(value[0], value[1])});
    case ImageView: {
        // The integers become texts so both of the image view's entry points share the templates
        // of image_status_message, which reads shade and hue back with toInt.
        QStringList texts;
        for (int v : value)
            texts << QString::number(v);
        return image_status_message(texts);
    }
    case BoardView:
        // The board sends its index counted from 0 and the text counts from 1: (0, 8, 8, 40, 3)
        // reads "Row 8, Col 8; Total 40, Index 4.", and a selection of -1 shows as Index 0.
        if (value.size() == 5 && value[0] == 0)
            return fill_places(QCoreApplication::translate(
                                   "Pallisto", "Board Volume: Row {}, Col {}; Total {}, Index {}."),
                               numbers(value, 1, 3) << QString::number(value[4] + 1));
        if (value.size() == 2 && value[0] == 1)
            return fill_places(
                QCoreApplication::translate(
                    "Pallisto", "Assistant Points Count for Current Control Points: {}."),
                numbers(value, 1, 1));
        // Any other board value, such as the (2) a board sends while its points are hidden, gets
        // this hint.
        return QCoreApplication::translate("Pallisto",
                                           "Hide Control Points (Press Space to Show).");
    case DepotView:
        if (value.size() != 4)
            return std::nullopt;
        // The depot's index is already counted from 1 and is shown as it comes.
        return fill_places(QCoreApplication::translate(
                               "Pallisto", "Depot Volume: Row {}, Col {}; Total {}, Index {}."),
                           numbers(value, 0, 4));
    }
    // Reached only for a view outside the enum, since every case returns.
    return std::nullopt;
}

std::optional<QString> image_status_message(const QStringList& value)
{
    if (value.size() == 2)
        return fill_places(QCoreApplication::translate("Pallisto", "Image Size: {} x {}."), value);
    if (value.size() == 4)
        return fill_places(
            QCoreApplication::translate("Pallisto", "Image Size: {} x {}. Position: {} %, {} %."),
            value);
    // Six entries keep the four formatted texts and replace the two class numbers by one color
    // name, so five "{}" places are filled.
    if (value.size() == 6)
        return fill_places(
            QCoreApplication::translate(
                "Pallisto", "Image Size: {} x {}. Position: {} %, {} %. Current Color: {}."),
            value.mid(0, 4) << color_name(value[4].toInt(), value[5].toInt()));
    return std::nullopt;
}

bool dock_bit_set(int mask, int bit)
{
    // A bit position outside 0-6 is refused before any shift, so no shift by a negative or too
    // large count takes place.
    return bit >= 0 && bit < 7 && (mask >> bit) & 1;
}

std::optional<QPoint> reachable_position(const QPoint& top_left, const QSize& size,
                                         const std::vector<QRect>& available)
{
    if (available.empty())
        return std::nullopt;
    for (const QRect& area : available) {
        // Strictly inside: a corner on an edge counts as outside. QRect's right() is left + width
        // - 1.
        const int right = area.x() + area.width();
        const int bottom = area.y() + area.height();
        if (top_left.x() > area.x() && top_left.x() < right && top_left.y() > area.y() &&
            top_left.y() < bottom)
            return std::nullopt;
    }
    // Example: a corner at (-50, 10) lies in no area of a single 1920 x 1080 screen at (0, 0), so
    // an 800 x 600 window gets (560, 240); a window larger than the area gets 0 on that axis.
    const QRect& first = available.front();
    // Floor division of a non-negative difference; negative differences become 0.
    const int x = std::max(0, first.width() - size.width()) / 2;
    const int y = std::max(0, first.height() - size.height()) / 2;
    return QPoint(x, y);
}

InputKind input_kind(const QString& path)
{
    static const QStringList image_extensions = {"png", "bmp",  "jpg",  "jpeg",
                                                 "tif", "tiff", "webp", "gif"};
    // Only the file name is searched for the dot, so a dot in a folder name is never read as an
    // extension; a name without a dot has an empty extension, which is no image one and so opens
    // as a Document.
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    return image_extensions.contains(extension) ? InputKind::Image : InputKind::Document;
}

int held_key_state(int qt_key, bool with_space)
{
    switch (qt_key) {
    case Qt::Key_Shift:
        return 1;
    case Qt::Key_Control:
        return 2;
    case Qt::Key_Space:
        // The board passes false, so Space yields 0 there and the board ignores the key, leaving
        // it to the window.
        return with_space ? 3 : 0;
    case Qt::Key_Alt:
        return 4;
    default:
        return 0;
    }
}

bool control_keeps_key(int qt_key, int modifiers)
{
    // Any modifier other than the keypad flag makes the key a shortcut combination, which the
    // control does not keep; masking out the keypad flag lets keypad arrows count as plain arrows.
    if ((modifiers & ~int(Qt::KeypadModifier)) != 0)
        return false;
    switch (qt_key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

bool accepted_color_file(const QString& path)
{
    static const QStringList extensions = {"zts", "json", "txt", "aco", "ase", "gpl", "xml"};
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // The extension after the last dot is lowercased before the test, so "Set.JSON" and "set.json"
    // are both accepted.
    return dot >= 0 && extensions.contains(path.mid(dot + 1).toLower());
}

QString first_local_path(const QMimeData* mime)
{
    // Both checks run before first(), which must not be called on an empty list; toLocalFile gives
    // an empty string for a URL that is not a local file, and callers treat that as no file.
    if (!mime || !mime->hasUrls() || mime->urls().isEmpty())
        return QString();
    return mime->urls().first().toLocalFile();
}

QString refused_color_file(const QMimeData* mime)
{
    const QString path = first_local_path(mime);
    // Nothing is reported when no file is named, when the file is accepted (pasted_colors takes it
    // instead), or when the path is no regular file, such as a folder.
    if (path.isEmpty() || accepted_color_file(path) || !QFileInfo(path).isFile())
        return QString();
    return path;
}

std::optional<DocSource> pasted_colors(const QMimeData* mime)
{
    if (!mime)
        return std::nullopt;
    // Once URLs are present the text is never tried, even when the named file is refused; only a
    // clipboard without URLs falls through to parsing its text.
    if (mime->hasUrls() && !mime->urls().isEmpty()) {
        const QString path = first_local_path(mime);
        if (path.isEmpty() || !accepted_color_file(path) || !QFileInfo::exists(path))
            return std::nullopt;
        return DocSource::file(path);
    }
    const std::optional<nlohmann::ordered_json> document = pasted_document(mime->text());
    // The text must parse as a document whose "type" is "set"; a depot document or any other JSON
    // yields no value.
    if (!document || (*document)["type"] != "set")
        return std::nullopt;
    return DocSource::parsed(*document);
}

} // namespace window_rules
