#include "wgets/wheel.h"

#include <QPainter>

Wheel::Wheel(Args* args, QWidget* parent) : QWidget(parent), _args(args)
{
    setFocusPolicy(Qt::StrongFocus);
}

bool Wheel::insert_assit_point(double, double, double)
{
    return false;
}

void Wheel::change_assit_point(bool) {}

void Wheel::reset_assit_point() {}

void Wheel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
}
