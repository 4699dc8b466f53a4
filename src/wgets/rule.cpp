/*
 * Builds the Rule dock: two exclusive groups of radio buttons, one for the harmony rule and one
 * for the color set's synchronization mode, inside a scroll area. A click writes the chosen index
 * straight into the shared Args, and only a rule click is announced; update_rule pushes the state
 * back into the buttons without a signal. The groups are stacked by default and stand side by side
 * once the dock is wide enough, which resizeEvent checks on each resize. Button labels come from
 * _func_tr_, which must run before update_text.
 */
#include "wgets/rule.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>

#include "pacore/state/args.h"
#include "wgets/general.h"

namespace {

// A group box with one radio button per row in column 0 and the spacers below them; the rows sit
// close together, so that every rule and mode is in sight in a dock of the first window's height.
template <std::size_t N>
QGroupBox* build_group(QWidget* parent, std::array<QRadioButton*, N>& buttons, QButtonGroup* group,
                       const char* name_prefix)
{
    auto* box = new QGroupBox(parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(3, 6, 3, 6);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(0);
    // Each button's id in the group is its row index, which is the index the click handlers
    // receive; names run rbtn_rule_0, rbtn_rule_1 and so on.
    for (std::size_t i = 0; i < N; ++i) {
        buttons[i] = new QRadioButton(box);
        buttons[i]->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name_prefix)).arg(i));
        group->addButton(buttons[i], int(i));
        grid->addWidget(buttons[i], int(i), 0);
    }
    // Row N takes the spare height and column 1 the spare width, so the buttons keep to the top
    // left of the box.
    grid->addItem(new QSpacerItem(5, 5, QSizePolicy::Minimum, QSizePolicy::Expanding), int(N), 0);
    grid->addItem(new QSpacerItem(5, 5, QSizePolicy::Expanding, QSizePolicy::Minimum), int(N), 1);
    return box;
}

} // namespace

Rule::Rule(Args* args, QWidget* parent) : QWidget(parent), _args(args)
{
    setAttribute(Qt::WA_AcceptTouchEvents);

    _contents = build_dock_scroll_area(this);
    _grid = new QGridLayout(_contents);
    _grid->setContentsMargins(3, 3, 3, 3);
    _grid->setHorizontalSpacing(3);
    _grid->setVerticalSpacing(6);

    // The two groups are independent: each button group is exclusive on its own.
    _rule_group = new QButtonGroup(this);
    _sync_group = new QButtonGroup(this);
    _gbox_rule = build_group(_contents, _rule_buttons, _rule_group, "rbtn_rule");
    _gbox_sync = build_group(_contents, _sync_buttons, _sync_group, "rbtn_sync");
    _gbox_rule->setObjectName(QStringLiteral("gbox_rule"));
    _gbox_sync->setObjectName(QStringLiteral("gbox_sync"));
    // Starts stacked; the first resize decides whether the groups move side by side.
    _arrange_groups(false);

    update_rule();
    const int sync = _args->sys_color_set.synchronization;
    // A stored mode outside 0 to 6 leaves every sync button unchecked rather than indexing past
    // the array.
    if (sync >= 0 && sync < int(_sync_buttons.size()))
        _sync_buttons[sync]->setChecked(true);

    // idClicked fires for user clicks only (also on the checked button), never for setChecked.
    connect(_rule_group, &QButtonGroup::idClicked, this, &Rule::_rule_clicked);
    connect(_sync_group, &QButtonGroup::idClicked, this, &Rule::_sync_clicked);

    _func_tr_();
    update_text();
}

QSize Rule::sizeHint() const
{
    // The preferred size is fixed; the real lower limit comes from minimumSizeHint.
    return QSize(210, 90);
}

int Rule::_scroll_frame_width() const
{
    const auto* scroll = findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    // The frame counts twice, once for each side, and the scroll bar's width is reserved even
    // while the bar is hidden.
    return 2 * scroll->frameWidth() + scroll->verticalScrollBar()->sizeHint().width();
}

QSize Rule::minimumSizeHint() const
{
    const QMargins margins = _grid->contentsMargins();
    // Only the wider group counts, as it would with the groups stacked; with margins of 3 and
    // groups 120 and 140 wide, the width is 146 plus the scroll frame.
    const int groups = std::max(_gbox_rule->minimumSizeHint().width(),
                                _gbox_sync->minimumSizeHint().width());
    return QSize(margins.left() + groups + margins.right() + _scroll_frame_width(),
                 QWidget::minimumSizeHint().height());
}

int Rule::side_by_side_width() const
{
    const QMargins margins = _grid->contentsMargins();
    // With the same numbers: 3 + 120 + 3 + 140 + 3 = 269, plus the scroll frame.
    return margins.left() + _gbox_rule->minimumSizeHint().width() + _grid->horizontalSpacing() +
           _gbox_sync->minimumSizeHint().width() + margins.right() + _scroll_frame_width();
}

// In a short, wide dock (the first window's left column) the groups stand side by side, so that
// every rule and mode is in sight; otherwise one under the other.
void Rule::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool side_by_side = width() >= side_by_side_width();
    // Rearranging only when the layout actually changes avoids reinserting widgets on every
    // resize.
    if (side_by_side != _side_by_side)
        _arrange_groups(side_by_side);
}

void Rule::_arrange_groups(bool side_by_side)
{
    _side_by_side = side_by_side;
    // Taking both boxes out first keeps a box from holding two cells in the grid.
    _grid->removeWidget(_gbox_rule);
    _grid->removeWidget(_gbox_sync);
    _grid->addWidget(_gbox_rule, 0, 1);
    // Stacked: rule at row 0 and sync at row 1 in column 1. Side by side: both in row 0, in
    // columns 1 and 2.
    _grid->addWidget(_gbox_sync, side_by_side ? 0 : 1, side_by_side ? 2 : 1);
}

void Rule::update_rule()
{
    const int idx = Args::global_hm_rules.indexOf(_args->hm_rule);
    // A rule missing from Args::global_hm_rules leaves the previous button checked.
    if (idx >= 0)
        _rule_buttons[idx]->setChecked(true);
}

void Rule::_rule_clicked(int idx)
{
    // The button id is an index into Args::global_hm_rules, so the button order must match that
    // list.
    _args->hm_rule = Args::global_hm_rules[idx];
    emit ps_rule_changed(true);
}

void Rule::_sync_clicked(int idx)
{
    // Only stored; no signal goes out for a sync change.
    _args->sys_color_set.synchronization = idx;
}

void Rule::_func_tr_()
{
    _tr_rule_title = QCoreApplication::translate("Channel", "Harmony");
    _tr_sync_title = QCoreApplication::translate("Channel", "Synchronization");
    // Clearing first lets this run again after a language change without doubling the lists.
    _tr_rules.clear();
    // The order here is the button order: rule labels follow Args::global_hm_rules, and sync
    // labels follow the synchronization values 0 to 6.
    _tr_rules << QCoreApplication::translate("Rule", "Analogous");
    _tr_rules << QCoreApplication::translate("Rule", "Monochromatic");
    _tr_rules << QCoreApplication::translate("Rule", "Triad");
    _tr_rules << QCoreApplication::translate("Rule", "Tetrad");
    _tr_rules << QCoreApplication::translate("Rule", "Pentad");
    _tr_rules << QCoreApplication::translate("Rule", "Complementary");
    _tr_rules << QCoreApplication::translate("Rule", "Shades");
    _tr_rules << QCoreApplication::translate("Rule", "Custom");
    _tr_syncs.clear();
    _tr_syncs << QCoreApplication::translate("Rule", "Unlimited");
    _tr_syncs << QCoreApplication::translate("Rule", "H Locked");
    _tr_syncs << QCoreApplication::translate("Rule", "S Locked");
    _tr_syncs << QCoreApplication::translate("Rule", "Equidistant");
    _tr_syncs << QCoreApplication::translate("Rule", "Equal");
    _tr_syncs << QCoreApplication::translate("Rule", "Gradual");
    _tr_syncs << QCoreApplication::translate("Rule", "Symmetrical");
}

void Rule::update_text()
{
    _gbox_rule->setTitle(_tr_rule_title);
    _gbox_sync->setTitle(_tr_sync_title);
    // Indexes the label lists by button position, so each list needs at least as many entries as
    // its group has buttons: 8 rules and 7 modes.
    for (std::size_t i = 0; i < _rule_buttons.size(); ++i)
        _rule_buttons[i]->setText(_tr_rules[int(i)]);
    for (std::size_t i = 0; i < _sync_buttons.size(); ++i)
        _sync_buttons[i]->setText(_tr_syncs[int(i)]);
}
