#pragma once

// Readable failure messages for the core tests' value types. Inline: every test source is linked
// into one executable.

#include <ostream>

#include <QPoint>
#include <QString>

#include "pacore/color/transpt.h"

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QPoint& point, std::ostream* os)
{
    *os << "(" << point.x() << ", " << point.y() << ")";
}

inline void PrintTo(const Point& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}

inline void PrintTo(const Box& b, std::ostream* os)
{
    *os << "(" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << ")";
}
