#pragma once

#include <QString>
#include <QStringList>

// `format` with each "{}" replaced by the next value in order; places beyond the values stay.
// The one way texts with places (translated messages, file filters, the about text) are filled.
QString fill_places(const QString& format, const QStringList& values);
