/*
 * Builds two radio-button columns, eight categories and seven channels, inside the dock's
 * scrolling grid, and keeps the shared state's sys_category and sys_channel in step with them. A
 * user click saves the previous pair in _last_pair, writes the clicked index into the state and
 * emits ps_channel_changed. recover writes that saved pair back, and reset re-checks the buttons
 * from the state. The channel labels switch between the RGB and HSV name lists with the current
 * category, so they are relabelled after a category click.
 */
#include "wgets/channel.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

#include "pacore/state/args.h"
#include "pacore/views/image_requests.h"
#include "wgets/general.h"

namespace {

// Each button sits on its own row and is added to the button group with its index as id, so
// idClicked reports the index directly. Object names are prefix_index, e.g. "rbtn_channel_3".
template <std::size_t N>
QGroupBox* radio_group(QWidget* parent, std::array<QRadioButton*, N>& buttons, QButtonGroup* group,
                       const char* name_prefix)
{
    QGridLayout* grid = nullptr;
    QGroupBox* box = dock_group_box(parent, grid);
    grid->setVerticalSpacing(16);
    for (std::size_t i = 0; i < N; ++i) {
        buttons[i] = new QRadioButton(box);
        buttons[i]->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name_prefix)).arg(i));
        group->addButton(buttons[i], int(i));
        grid->addWidget(buttons[i], int(i), 0);
    }
    push_to_top(grid, int(N), 1);
    return box;
}

} // namespace

Channel::Channel(Args* args, QWidget* parent) : QWidget(parent), _args(args)
{
    QGridLayout* grid = dock_scroll_grid(this);
    _category_group = new QButtonGroup(this);
    _channel_group = new QButtonGroup(this);
    _gbox_category = radio_group(this, _category_buttons, _category_group, "rbtn_category");
    _gbox_channel = radio_group(this, _channel_buttons, _channel_group, "rbtn_channel");
    grid->addWidget(_gbox_category, 0, 1);
    grid->addWidget(_gbox_channel, 1, 1);

    // idClicked fires for user clicks only (also on the checked button), never for setChecked.
    connect(_category_group, &QButtonGroup::idClicked, this, &Channel::_category_clicked);
    connect(_channel_group, &QButtonGroup::idClicked, this, &Channel::_channel_clicked);

    // The texts must be filled before reset, because reset ends in update_text, which reads them.
    _func_tr_();
    reset();
}

void Channel::reset()
{
    // A stored value outside a button range leaves that group's check as it was, instead of
    // indexing past the array.
    const int category = _args->sys_category;
    const int channel = _args->sys_channel;
    if (category >= 0 && category < int(_category_buttons.size()))
        _category_buttons[std::size_t(category)]->setChecked(true);
    if (channel >= 0 && channel < int(_channel_buttons.size()))
        _channel_buttons[std::size_t(channel)]->setChecked(true);
    update_text();
}

void Channel::recover()
{
    // _last_pair starts as {0, 0}, so a recover before any click restores category 0 and channel
    // 0.
    _args->sys_category = _last_pair.first;
    _args->sys_channel = _last_pair.second;
    reset();
}

void Channel::_category_clicked(int idx)
{
    // The old pair is saved before it is overwritten, so recover can return to it.
    _last_pair = {_args->sys_category, _args->sys_channel};
    _args->sys_category = idx;
    emit ps_channel_changed(true);
    // Only a category click relabels, because the channel names depend on whether the category is
    // an HSV one.
    update_text();
}

void Channel::_channel_clicked(int idx)
{
    _last_pair = {_args->sys_category, _args->sys_channel};
    _args->sys_channel = idx;
    emit ps_channel_changed(true);
}

void Channel::update_text()
{
    _gbox_category->setTitle(_tr_category_title);
    _gbox_channel->setTitle(_tr_channel_title);
    for (std::size_t i = 0; i < _category_buttons.size(); ++i)
        _category_buttons[i]->setText(_tr_categories.value(int(i)));
    // QStringList::value gives an empty string for an index past the list, so a short list leaves
    // blank labels instead of failing.
    const QStringList& names =
        hsv_category(_args->sys_category) ? _tr_hsv_channels : _tr_rgb_channels;
    for (std::size_t i = 0; i < _channel_buttons.size(); ++i)
        _channel_buttons[i]->setText(names.value(int(i)));
}

void Channel::_func_tr_()
{
    auto tr = [](const char* text) { return QCoreApplication::translate("Channel", text); };
    _tr_category_title = tr("Category");
    _tr_channel_title = tr("Channel");
    _tr_categories = QStringList{tr("Norm RGB"), tr("Vtcl RGB"), tr("Horz RGB"), tr("Finl RGB"),
                                 tr("Norm HSV"), tr("Vtcl HSV"), tr("Horz HSV"), tr("Finl HSV")};
    _tr_rgb_channels = QStringList{tr("Full RGB"), tr("Chnnel R"), tr("Chnnel G"), tr("Chnnel B"),
                                   tr("Not R"),    tr("Not G"),    tr("Not B")};
    _tr_hsv_channels = QStringList{tr("Full HSV"), tr("Chnnel H"), tr("Chnnel S"), tr("Chnnel V"),
                                   tr("Not H"),    tr("Not S"),    tr("Not V")};
}
