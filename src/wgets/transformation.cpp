#include "wgets/transformation.h"

Transformation::Transformation(Args* args, QWidget* parent) : QWidget(parent), _args(args) {}
