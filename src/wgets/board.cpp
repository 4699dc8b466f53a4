#include "wgets/board.h"

Board::Board(Args* args, QWidget* parent) : QWidget(parent), _args(args)
{
    setFocusPolicy(Qt::StrongFocus);
}

void Board::update_index()
{
    update();
}

void Board::home() {}

void Board::move(int, int) {}

void Board::zoom(double) {}

void Board::save_image() {}

void Board::freeze_image() {}

void Board::reset_locations() {}

void Board::clear_or_gen_grid_list() {}

void Board::clear_or_gen_assit_color_list() {}

bool Board::hide_detail()
{
    return false;
}
