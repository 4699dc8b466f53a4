/*
 * Walks format once, putting each value in turn into the next "{}"; "{} of {}" with the one value
 * "3" gives "3 of {}".
 */
#include "pacore/fill_places.h"

QString fill_places(const QString& format, const QStringList& values)
{
    QString out;
    int from = 0;
    for (const QString& value : values) {
        const int at = format.indexOf(QLatin1String("{}"), from);
        if (at < 0)
            break;
        out += format.midRef(from, at - from);
        out += value;
        from = at + 2;
    }
    out += format.midRef(from);
    return out;
}
