#include "wgets/depot.h"

Depot::Depot(Args* args, QWidget* parent) : QWidget(parent), _args(args)
{
    setFocusPolicy(Qt::StrongFocus);
}

void Depot::initialize()
{
    emit ps_history_backup(true);
    update();
}

void Depot::update_index()
{
    update();
}

void Depot::update_all()
{
    update();
}

void Depot::home() {}

void Depot::move(int, int) {}

void Depot::zoom(double) {}

void Depot::import_set() {}

void Depot::attach_set() {}

void Depot::attach_set(const PaletteRecord&) {}

void Depot::export_set() {}

void Depot::detail_set() {}

void Depot::clean_up() {}

bool Depot::hide_detail()
{
    return false;
}
