/*
 * Validates and normalises values that come from files, settings and the user: shortcut key names,
 * file-name text, digit strings, name lists, image descriptions, palette color names, and
 * created/modified times. The JSON and char* overloads turn their input into a QString (value_text
 * or UTF-8) and hand it to the QString form, so each rule is written once; the JSON check_key
 * first rejects anything that is not text. check_image_desc splits a description on "::", keeps
 * the first img item that names an existing image file, and then takes locations from the first
 * loc item that yields any, through read_locations. The time helpers take up to two numbers from
 * JSON and clip them against a given time or the current time.
 */
#include "pacore/check.h"

#include <chrono>
#include <cmath>
#include <string>

#include <QFileInfo>

#include "pacore/json_writer.h"

namespace {

using Json = nlohmann::ordered_json;

// One printable ASCII character from the space to "~", not a lower-case letter.
bool is_key_char(const QString& piece)
{
    // A key must be exactly one character. Lower-case letters are excluded, so "R" passes and "r"
    // does not.
    if (piece.size() != 1)
        return false;
    const ushort c = piece.at(0).unicode();
    return c >= 0x20 && c <= 0x7e && !(c >= 'a' && c <= 'z');
}

bool is_plain_key(const QString& piece)
{
    static const QStringList names = {"Space", "Tab",    "Esc",  "Up",  "Down",   "Left", "Right",
                                      "PgUp",  "PgDown", "Home", "End", "Insert", "Del"};
    if (is_key_char(piece) || names.contains(piece))
        return true;
    // Accepts the function keys F1 to F12 only; "F0" and "F13" fail.
    for (int i = 1; i <= 12; ++i) {
        if (piece == QStringLiteral("F%1").arg(i))
            return true;
    }
    return false;
}

bool is_modified_key(const QString& modifier, const QString& key)
{
    static const QStringList modifiers = {"Shift", "Alt", "Ctrl"};
    static const QStringList names = {"Space", "Tab", "Del", "Insert"};
    // The names allowed after a modifier are a shorter list than for plain keys: "Shift+Tab"
    // passes, "Shift+Up" and "Shift+r" do not.
    return modifiers.contains(modifier) && (is_key_char(key) || names.contains(key));
}

bool is_ascii_digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Digits with at most one ".", and at least one digit, so that it reads as a real.
std::optional<double> read_fraction(const QString& text)
{
    int digits = 0;
    int dots = 0;
    for (QChar c : text) {
        if (is_ascii_digit(c))
            ++digits;
        else if (c == QLatin1Char('.'))
            ++dots;
        else
            return std::nullopt;
    }
    // "0.5" gives 0.5. "." has no digit, "1.2.3" has two dots, and an empty text has no digit, so
    // each gives no value.
    if (digits == 0 || dots > 1)
        return std::nullopt;
    return text.toDouble();
}

// The text between the first and the second "=" of an item (or to its end), trimmed.
QString item_value(const QString& item)
{
    // "img = a.png" gives "a.png", and "loc=1=2" gives "1"; an item with no "=" gives an empty
    // text.
    return item.section(QLatin1Char('='), 1, 1).trimmed();
}

bool is_image_file(const QString& path)
{
    static const QStringList extensions = {"png", "bmp", "jpg", "jpeg", "tif", "tiff", "webp"};
    // The extension must match the list exactly, so "a.PNG" is rejected; only the text after the
    // last dot counts.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // A NUL character cannot name a file (and would make Qt print a warning).
    if (dot < 0 || !extensions.contains(path.mid(dot + 1)) || path.contains(QChar(0)))
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

enum class LocParse
{
    Done,      // the item was read (the lists may still be empty)
    WrongForm, // a piece of the wrong form: the whole description gives no locations
};

// Reads one "loc" value into five lists (left empty when it does not have exactly five parts).
LocParse read_locations(const QString& text, std::vector<std::vector<ImageLocation>>& lists)
{
    // The lists are cleared first, so a later loc item starts from nothing and never adds to an
    // earlier item's results.
    for (auto& list : lists)
        list.clear();
    const QStringList parts = text.split(QStringLiteral(";;"));
    // A value with the wrong number of parts is not an error: the lists stay empty and the caller
    // moves on to the next loc item.
    if (parts.size() != 5)
        return LocParse::Done;
    for (int i = 0; i < 5; ++i) {
        // "0.5,0.25;N" gives the point (0.5, 0.25) followed by an empty entry. An empty part
        // splits to one empty piece, which has no comma and so gives WrongForm.
        for (const QString& piece : parts[i].split(QLatin1Char(';'))) {
            if (piece == QLatin1String("N")) {
                lists[i].push_back(std::nullopt);
                continue;
            }
            const QStringList xy = piece.split(QLatin1Char(','));
            if (xy.size() != 2)
                return LocParse::WrongForm;
            const auto x = read_fraction(xy[0]);
            const auto y = read_fraction(xy[1]);
            if (!x || !y)
                return LocParse::WrongForm;
            // A point outside [0, 1] is dropped rather than kept as "N", so the entries that
            // follow it move up one position.
            if (*x >= 0.0 && *x <= 1.0 && *y >= 0.0 && *y <= 1.0)
                lists[i].push_back(QPointF(*x, *y));
        }
    }
    return LocParse::Done;
}

// A real from a JSON number; booleans are flags, not times, and give no value.
std::optional<double> time_number(const Json& value)
{
    if (!value.is_number())
        return std::nullopt;
    return value.get<double>();
}

} // namespace

std::optional<QString> check_key(const Json& name)
{
    if (!name.is_string())
        return std::nullopt;
    return check_key(value_text(name));
}

std::optional<QString> check_key(const char* name)
{
    return check_key(QString::fromUtf8(name));
}

std::optional<QString> check_key(const QString& name)
{
    // A lone "+" would split into two empty pieces, so it is accepted before the split.
    if (name == QLatin1String("+"))
        return name;
    // Three or more pieces, such as "Ctrl+Shift+R", match neither case and give no value.
    const QStringList pieces = name.split(QLatin1Char('+'));
    bool valid = false;
    if (pieces.size() == 1)
        valid = is_plain_key(pieces[0]);
    else if (pieces.size() == 2)
        valid = is_modified_key(pieces[0], pieces[1]);
    if (!valid)
        return std::nullopt;
    return name;
}

QString check_file_name(const Json& name)
{
    return check_file_name(value_text(name));
}

QString check_file_name(const char* name)
{
    return check_file_name(QString::fromUtf8(name));
}

QString check_file_name(const QString& name)
{
    static const QString allowed = QStringLiteral("()[]_-+=., ");
    QString kept;
    kept.reserve(name.size());
    for (QChar c : name) {
        const ushort u = c.unicode();
        const bool alnum =
            (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
        if (alnum || allowed.contains(c))
            kept.append(c);
    }
    // Spaces are trimmed after filtering, so a tab that sat next to a space has already been
    // removed and no longer shields it.
    int begin = 0;
    int end = kept.size();
    while (begin < end && kept.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && kept.at(end - 1) == QLatin1Char(' '))
        --end;
    return kept.mid(begin, end - begin);
}

bool check_is_num(const Json& num_str, int length, const QString& scope)
{
    return check_is_num(value_text(num_str), length, scope);
}

bool check_is_num(const char* num_str, int length, const QString& scope)
{
    return check_is_num(QString::fromUtf8(num_str), length, scope);
}

bool check_is_num(const QString& num_str, int length, const QString& scope)
{
    // A length of 0 or less sets no limit. A text that is too long fails before any character is
    // checked.
    if (length > 0 && num_str.size() > length)
        return false;
    for (QChar c : num_str) {
        if (!scope.contains(c))
            return false;
    }
    return true;
}

QStringList check_nonempt_str_lst(const Json& value)
{
    QStringList result;
    if (!value.is_array())
        return result;
    for (const Json& item : value) {
        // Only texts and numbers name something: null, true or a nested list would otherwise
        // come back as the words "null", "true" or "[1,2]".
        if (!item.is_string() && !item.is_number())
            continue;
        const QString name = check_file_name(item);
        if (!name.isEmpty())
            result.append(name);
    }
    return result;
}

ImageDesc check_image_desc(const QString& desc, bool parse_full_locs)
{
    ImageDesc result;
    // Without "::" the description is not split at all, so a lone "img=..." item gives an empty
    // result.
    if (!desc.contains(QStringLiteral("::")))
        return result;
    const QStringList items = desc.split(QStringLiteral("::"));

    for (const QString& item : items) {
        // The first img item whose value is an existing image file wins, and every later one is
        // ignored.
        if (!item.startsWith(QLatin1String("img")) || !item.contains(QLatin1Char('=')))
            continue;
        const QString path = item_value(item);
        if (is_image_file(path)) {
            result.path = path;
            break;
        }
    }
    if (result.path.isEmpty() || !parse_full_locs)
        return result;

    std::vector<std::vector<ImageLocation>> lists(5);
    static const QString loc_chars = QStringLiteral("0123456789.,;N");
    for (const QString& item : items) {
        if (!item.startsWith(QLatin1String("loc")) || !item.contains(QLatin1Char('=')))
            continue;
        const QString text = item_value(item);
        // A loc value with any character outside loc_chars is skipped quietly, not treated as
        // WrongForm.
        if (!check_is_num(text, 0, loc_chars))
            continue;
        // On WrongForm the result keeps the path but its locs stay empty, and any lists read from
        // earlier items are discarded.
        if (read_locations(text, lists) == LocParse::WrongForm)
            return result;
        bool found = false;
        for (const auto& list : lists)
            found = found || !list.empty();
        // The loop stops at the first item that gives any location. An item that gives none is
        // replaced by the next one, because read_locations clears the lists first.
        if (found)
            break;
    }
    // This point is reached only with a path and parse_full_locs, so locs always holds five lists,
    // possibly all empty.
    result.locs = std::move(lists);
    return result;
}

QString fmt_name(const Json& name)
{
    return fmt_name(value_text(name));
}

QString fmt_name(const char* name)
{
    return fmt_name(QString::fromUtf8(name));
}

QString fmt_name(const QString& name)
{
    static const QStringList prefixes = {"Pallisto ", "Pallisto-", "Pallisto:"};
    QString text = name.trimmed();
    auto has_prefix = [&text] {
        for (const QString& prefix : prefixes) {
            if (text.startsWith(prefix))
                return true;
        }
        return false;
    };
    // Every prefix is 9 characters long. The loop repeats, so "Pallisto Pallisto- Red" becomes
    // "Red" once the spaces after each prefix are skipped.
    while (text.size() >= 9 && has_prefix()) {
        int i = 9;
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        text.remove(0, i);
    }
    // "Red 12" becomes "Red". A name made only of digits, such as "123", empties the text, and
    // "Pallisto" is returned instead.
    while (!text.isEmpty()) {
        const QChar last = text.back();
        if (!is_ascii_digit(last) && last != QLatin1Char('-') && last != QLatin1Char(':') &&
            last != QLatin1Char(' '))
            break;
        text.chop(1);
    }
    return text.isEmpty() ? QStringLiteral("Pallisto") : text;
}

namespace {

std::pair<double, double> clipped_times(std::optional<double> created, std::optional<double> modified, double now)
{
    // Not-a-number and negative times are unknown (0); later than now is clipped to now.
    auto clip = [now](std::optional<double> t) {
        if (!t || std::isnan(*t) || *t < 0.0)
            return 0.0;
        return *t > now ? now : *t;
    };
    const double c = clip(created);
    const double m = clip(modified);
    // With now 50, created 100 and modified 20 become (50, 50). With created -1 and modified 30
    // the result is (0, 30).
    return {c, m < c ? c : m};
}

double seconds_now()
{
    // The result is seconds since the system clock's epoch, as a double that keeps fractions of a
    // second.
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

} // namespace

std::pair<std::optional<double>, std::optional<double>> im_time_numbers(const Json& value)
{
    // A single number is used as the created time only. Clipping then turns the missing modified
    // time into 0, which is raised to the created time.
    if (!value.is_array())
        return {time_number(value), std::nullopt};
    // An empty array gives two missing values, which clipped_times turns into (0, 0); any elements
    // after the second are ignored.
    return {value.empty() ? std::nullopt : time_number(value[0]),
            value.size() >= 2 ? time_number(value[1]) : std::nullopt};
}

std::pair<double, double> fmt_im_time(const Json& value, double now)
{
    const auto numbers = im_time_numbers(value);
    return clipped_times(numbers.first, numbers.second, now);
}

std::pair<double, double> fmt_im_time(const Json& value)
{
    return fmt_im_time(value, seconds_now());
}

std::pair<double, double> fmt_im_time(std::optional<double> created, std::optional<double> modified)
{
    return clipped_times(created, modified, seconds_now());
}
