#include "pacore/documents/doc_version.h"

#include <QRegularExpression>
#include <QString>

namespace {

using Json = nlohmann::ordered_json;

QString version_text(const Json& version)
{
    return version.is_string() ? QString::fromStdString(version.get_ref<const std::string&>())
                               : QString();
}

// The digits captured by `pattern` at the start of the version text; 1 for the old unnumbered
// v2.1 and v2.2 texts, 0 for anything else.
int version_number(const Json& version, const QRegularExpression& pattern)
{
    const QString text = version_text(version);
    const QRegularExpressionMatch match =
        pattern.match(text, 0, QRegularExpression::NormalMatch,
                      QRegularExpression::AnchoredMatchOption);
    if (match.hasMatch()) {
        bool ok = false;
        const int number = match.captured(1).toInt(&ok);
        // More digits than an int holds is no format this program knows.
        return ok ? number : 0;
    }
    if (text.startsWith(QLatin1String("v2.1")) || text.startsWith(QLatin1String("v2.2")))
        return 1;
    return 0;
}

} // namespace

int check_version_x(const Json& version)
{
    static const QRegularExpression pattern(QStringLiteral("^v.+?-x(\\d+)d.+?s.+-.*"));
    return version_number(version, pattern);
}

int check_version_d(const Json& version)
{
    static const QRegularExpression pattern(QStringLiteral("^v.+?-x.+?d(\\d+)s.+-.*"));
    return version_number(version, pattern);
}

int check_version_s(const Json& version)
{
    static const QRegularExpression pattern(QStringLiteral("^v.+?-x.+?d.+?s(\\d+).*-.*"));
    return version_number(version, pattern);
}
