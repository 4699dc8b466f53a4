#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "pacore/views/vision_check.h"

class Args;
class QLabel;
class QTableWidget;
class VisionFilter;

// The Contrast dock: the WCAG 2 ratios and APCA Lc of the five colors against each other and
// against white and black, with the levels they pass, the same for the simulated colors while a
// simulation is on, and the pairs that look alike under some deficiency. It shows what
// vision_check computes and edits nothing.
class Contrast : public QWidget
{
    Q_OBJECT

public:
    Contrast(Args* args, QWidget* parent = nullptr);

    void set_vision(const VisionFilter* filter);
    // Reads the current colors again.
    void update_color();

    void _func_tr_();
    void update_text();

    QTableWidget* table() const { return _table; }
    QLabel* summary() const { return _summary; }
    QLabel* conflicts() const { return _conflicts; }
    const vision_check::Table& shown() const { return _shown; }

private:
    void _fill();

    Args* _args;
    const VisionFilter* _vision = nullptr;
    vision_check::Table _shown;
    QLabel* _summary = nullptr;
    QTableWidget* _table = nullptr;
    QLabel* _conflicts = nullptr;
    QLabel* _legend = nullptr;
    QStringList _descs;
};
