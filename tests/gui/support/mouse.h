#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPointF>
#include <QTest>
#include <QWidget>

#include "pacore/color/transpt.h"

// Pointer events for the views' widget tests.

// The widget pixel nearest to a point of the core's geometry.
inline QPoint pixel_at(Point p)
{
    return QPointF(p.x, p.y).toPoint();
}

// A mouse move with the buttons held (QTest::mouseMove carries no buttons to widgets in Qt 5).
inline void move(QWidget* w, QPoint to, Qt::MouseButtons buttons = Qt::LeftButton,
                 Qt::KeyboardModifiers mods = {})
{
    QMouseEvent event(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, buttons, mods);
    QApplication::sendEvent(w, &event);
}

// A left-button drag through the middle of the way.
inline void drag(QWidget* w, QPoint from, QPoint to, Qt::KeyboardModifiers mods = {})
{
    QTest::mousePress(w, Qt::LeftButton, mods, from);
    move(w, (from + to) / 2, Qt::LeftButton, mods);
    move(w, to, Qt::LeftButton, mods);
    QTest::mouseRelease(w, Qt::LeftButton, mods, to);
}
