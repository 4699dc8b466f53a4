/*
 * Parses and answers the service's request protocol: a verb of service_verb_bytes bytes, followed
 * by an argument of none, one or service_argument_bytes bytes depending on the verb.
 * service_receive_size and service_request_progress tell the reader how much more to read and when
 * a request is whole. parse_service_verb and parse_service_request turn the bytes into a
 * ServiceRequest; they refuse text that is not valid UTF-8 and paths that fail path_accepted. The
 * last three functions build replies, and service_framed_reply puts a 10-character length in
 * front.
 */
#include "pacore/service/server_req.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <QFileInfo>
#include <QStringList>
#include <QTextCodec>

namespace {

// Strict decoding: an invalid sequence, or one cut off at the end (remainingChars), gives no value
// instead of replacement characters.
std::optional<QString> utf8_text(const QByteArray& bytes)
{
    QTextCodec* codec = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state;
    QString text = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0 || state.remainingChars > 0)
        return std::nullopt;
    return text;
}

// Python-like dirname: everything before the last "/", trailing slashes dropped unless that is all.
QString directory_part(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    // Examples: "/a/b/c.zts" gives "/a/b", "/c.zts" gives "/", "/a//c.zts" gives "/a", and "c.zts"
    // gives an empty string.
    QString head = path.left(slash + 1);
    while (head.size() > 1 && head.endsWith(QLatin1Char('/')))
        head.chop(1);
    return head;
}

bool path_accepted(ServiceVerb verb, const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    switch (verb) {
    case ServiceVerb::Iset:
        // Input files must already exist as regular files; the ending test is case-sensitive.
        return path.endsWith(QLatin1String(".zts")) && QFileInfo(path).isFile();
    case ServiceVerb::Idpt:
        return path.endsWith(QLatin1String(".ztc")) && QFileInfo(path).isFile();
    case ServiceVerb::Oset:
    case ServiceVerb::Odpt: {
        const QString ending =
            verb == ServiceVerb::Oset ? QStringLiteral(".zts") : QStringLiteral(".ztc");
        const QString dir = directory_part(path);
        // An output path needs an existing directory part, so a bare name without any "/" is
        // refused.
        return path.endsWith(ending) && !dir.isEmpty() && QFileInfo(dir).isDir();
    }
    default:
        return false;
    }
}

std::optional<ServiceRequest> color_request(const QString& argument)
{
    // For example, "2; 0.5 0.25 1" gives index 2 and hsv {0.5, 0.25, 1}. Parts after the second
    // are ignored.
    const QStringList parts = argument.split(QStringLiteral("; "));
    if (parts.size() < 2 || parts[1].isEmpty())
        return std::nullopt;
    const QStringList pieces = parts[1].split(QLatin1Char(' '));
    if (pieces.size() != 3)
        return std::nullopt;
    ServiceRequest request;
    request.verb = ServiceVerb::Cidx;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const double value = pieces[i].trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(value)) // a color can only be made of real numbers
            return std::nullopt;
        request.hsv[static_cast<std::size_t>(i)] = value;
    }
    static const QStringList indices = {"0", "1", "2", "3", "4"};
    // The index keeps its default unless the first part is exactly one of these digits, such as
    // "2" but not " 2" or "5"; the color is accepted either way.
    if (indices.contains(parts[0]))
        request.index = parts[0].toInt();
    return request;
}

} // namespace

std::optional<ServiceVerb> parse_service_verb(const QByteArray& bytes)
{
    const std::optional<QString> text = utf8_text(bytes);
    if (!text)
        return std::nullopt;
    static const std::pair<const char*, ServiceVerb> verbs[] = {
        {"cidx", ServiceVerb::Cidx}, {"star", ServiceVerb::Star}, {"stat", ServiceVerb::Stat},
        {"iset", ServiceVerb::Iset}, {"oset", ServiceVerb::Oset}, {"idpt", ServiceVerb::Idpt},
        {"odpt", ServiceVerb::Odpt}, {"data", ServiceVerb::Data}, {"exit", ServiceVerb::Exit},
    };
    for (const auto& [name, verb] : verbs) {
        // Only an exact, case-sensitive match of the whole verb is accepted, so "CIDX" or "cid "
        // gives no value.
        if (*text == QLatin1String(name))
            return verb;
    }
    return std::nullopt;
}

int service_argument_size(ServiceVerb verb)
{
    switch (verb) {
    case ServiceVerb::Stat:
    case ServiceVerb::Data:
        return 0;
    case ServiceVerb::Exit:
        return 1;
    default:
        return service_argument_bytes;
    }
}

int service_receive_size(const QByteArray& received)
{
    // While the verb is incomplete, asks for exactly the missing bytes. After that, asks for the
    // argument size but never less than 1, so an unknown verb or a verb without an argument still
    // asks for one byte.
    if (received.size() < service_verb_bytes)
        return service_verb_bytes - received.size();
    const std::optional<ServiceVerb> verb = parse_service_verb(received.left(service_verb_bytes));
    return verb ? std::max(1, service_argument_size(*verb)) : 1;
}

RequestProgress service_request_progress(const QByteArray& received, bool ended)
{
    if (received.size() < service_verb_bytes)
        return ended ? RequestProgress::Refused : RequestProgress::Incomplete;
    const std::optional<ServiceVerb> verb = parse_service_verb(received.left(service_verb_bytes));
    if (!verb)
        return RequestProgress::Refused;
    // A request is Complete at once for verbs without an argument, or as soon as any byte follows
    // the verb, or when the peer has ended. An unknown verb, or an end before the verb is whole,
    // is Refused.
    if (service_argument_size(*verb) == 0 || received.size() > service_verb_bytes || ended)
        return RequestProgress::Complete;
    return RequestProgress::Incomplete;
}

std::optional<ServiceRequest> parse_service_request(ServiceVerb verb, const QByteArray& argument)
{
    const std::optional<QString> text = utf8_text(argument);
    if (!text)
        return std::nullopt;
    ServiceRequest request;
    request.verb = verb;
    switch (verb) {
    case ServiceVerb::Stat:
    case ServiceVerb::Data:
        return request;
    case ServiceVerb::Exit:
        // Only exactly "T" or "1" asks for saving; any other byte means false.
        request.save = *text == QLatin1String("T") || *text == QLatin1String("1");
        return request;
    case ServiceVerb::Cidx:
        return color_request(*text);
    case ServiceVerb::Star:
        request.text = text->trimmed();
        if (request.text.isEmpty())
            return std::nullopt;
        return request;
    default:
        // The remaining verbs carry paths. They are trimmed before path_accepted, so surrounding
        // whitespace does not refuse them.
        request.text = text->trimmed();
        if (!path_accepted(verb, request.text))
            return std::nullopt;
        return request;
    }
}

QByteArray service_stat_reply(bool pending)
{
    return pending ? QByteArray("1") : QByteArray("0");
}

// Fields are joined by "; ": the rule with only its first letter capitalised ("hsv" becomes
// "Hsv"), the index, the hex codes, the column count, the second list's hex codes, and then quoted
// names only when grid_list has colors; otherwise the text ends with "; ".
QString service_data_text(const PaletteRecord& record, int activated_idx)
{
    const auto hex_codes = [](const ExportColorList& list) {
        QStringList codes;
        for (const Color& color : list.colors)
            codes.append(QString::fromStdString(color.hec()));
        return codes.join(QLatin1Char(' '));
    };
    const std::vector<PaletteRecord> records{record};
    // The one record is passed twice, first with false and then with true; the first result fills
    // the third field, and the second fills the fifth field and the names.
    const ExportColorList colors = get_export_color_list(records, false, 65535);
    const ExportColorList grid = get_export_color_list(records, true, 65535);
    QString text =
        record.rule.left(1).toUpper() + record.rule.mid(1).toLower() + QStringLiteral("; ");
    text += QString::number(activated_idx) + QStringLiteral("; ");
    text += hex_codes(colors) + QStringLiteral("; ");
    text += QString::number(record.grid_values.col) + QStringLiteral("; ");
    text += hex_codes(grid) + QStringLiteral("; ");
    if (!record.grid_list.colors.empty()) {
        QStringList names;
        for (const QString& name : grid.names)
            names.append(QLatin1Char('"') + name +
                         QLatin1Char('"')); // quotes inside are already single
        text += names.join(QLatin1Char(' '));
    }
    return text;
}

QByteArray service_framed_reply(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // The prefix counts UTF-8 bytes, not characters, right-aligned in 10 places: "é" gives nine
    // spaces, "2", then its two bytes.
    return QByteArray::number(bytes.size()).rightJustified(10, ' ') + bytes;
}
