#include "wgets/transformation.h"

#include "pacore/state/args.h"

Transformation::Transformation(Args* args, QWidget* parent) : QWidget(parent), _args(args) {}

void Transformation::move_up()
{
    emit ps_move(0, -_args->move_step);
}

void Transformation::move_down()
{
    emit ps_move(0, _args->move_step);
}

void Transformation::move_left()
{
    emit ps_move(-_args->move_step, 0);
}

void Transformation::move_right()
{
    emit ps_move(_args->move_step, 0);
}

void Transformation::zoom_in()
{
    emit ps_zoom(_args->zoom_step);
}

void Transformation::zoom_out()
{
    emit ps_zoom(1.0 / _args->zoom_step);
}

void Transformation::reset_home()
{
    emit ps_home(true);
}
