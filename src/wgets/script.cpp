#include "wgets/script.h"

Script::Script(Args* args, QWidget* parent) : QWidget(parent), _args(args) {}
