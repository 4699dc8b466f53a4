#pragma once

#include <QCoreApplication>
#include <QString>

// tr_in(context, text) is a short form of QCoreApplication::translate that lupdate reads
// (scripts/update-translations names it), for texts translated outside a QObject.
inline QString tr_in(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}
