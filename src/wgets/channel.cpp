#include "wgets/channel.h"

Channel::Channel(Args* args, QWidget* parent) : QWidget(parent), _args(args) {}

void Channel::reset() {}

void Channel::recover() {}
