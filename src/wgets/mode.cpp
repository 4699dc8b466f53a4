/*
 * Builds the Mode dock as four titled group boxes stacked in one grid and keeps them in step with
 * the shared Args. User changes are written into Args and announced by signals, while update_mode,
 * update_info and update_grid_vales copy Args back into the controls. The grid sliders report
 * every value change but ask for a history backup only when an edit finishes. Texts are translated
 * into _tr by _func_tr_ and applied by update_text, so those two run in that order.
 */
#include "wgets/mode.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpacerItem>

#include "pacore/state/args.h"
#include "pacore/views/mode_info.h"
#include "wgets/general.h"

Mode::Mode(Args* args, QWidget* parent) : QWidget(parent), _args(args)
{
    setAttribute(Qt::WA_AcceptTouchEvents);

    // The layouts hang off the widget returned by build_dock_scroll_area, not off this widget
    // itself.
    QWidget* contents = build_dock_scroll_area(this);
    auto* grid = new QGridLayout(contents);
    grid->setContentsMargins(3, 9, 3, 3);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(12);

    _gbox_space = _add_group(grid, 0, "gbox_space");
    _space_group = new QButtonGroup(this);
    static const char* const space_names[space_count] = {
        "rbtn_rgb", "rbtn_rev_rgb", "rbtn_ryb", "rbtn_rev_ryb", "rbtn_okhsv", "rbtn_rev_okhsv"};
    for (int i = 0; i < space_count; ++i) {
        _space_buttons[i] = new QRadioButton(_gbox_space);
        _space_buttons[i]->setObjectName(QLatin1String(space_names[i]));
        // Each button's id in the group equals its index, 0 to 5, which is the color_sys value
        // that _space_clicked stores and update_mode checks.
        _space_group->addButton(_space_buttons[i], i);
        static_cast<QGridLayout*>(_gbox_space->layout())->addWidget(_space_buttons[i], i, 1);
    }

    _gbox_info = _add_group(grid, 1, "gbox_info");
    _ckb_major = new QCheckBox(_gbox_info);
    _ckb_major->setObjectName(QStringLiteral("ckb_major"));
    _ckb_minor = new QCheckBox(_gbox_info);
    _ckb_minor->setObjectName(QStringLiteral("ckb_minor"));
    static_cast<QGridLayout*>(_gbox_info->layout())->addWidget(_ckb_major, 0, 1);
    static_cast<QGridLayout*>(_gbox_info->layout())->addWidget(_ckb_minor, 1, 1);

    _gbox_display = _add_group(grid, 2, "gbox_display");
    _ckb_rgb = new QCheckBox(_gbox_display);
    _ckb_rgb->setObjectName(QStringLiteral("ckb_rgb"));
    _ckb_hsv = new QCheckBox(_gbox_display);
    _ckb_hsv->setObjectName(QStringLiteral("ckb_hsv"));
    static_cast<QGridLayout*>(_gbox_display->layout())->addWidget(_ckb_rgb, 0, 1);
    static_cast<QGridLayout*>(_gbox_display->layout())->addWidget(_ckb_hsv, 1, 1);

    _gbox_grid = _add_group(grid, 3, "gbox_grid");
    auto* ggrid = static_cast<QGridLayout*>(_gbox_grid->layout());
    _cbox_ctp = new RGBHSVCkb(_gbox_grid, QString(), true);
    _cbox_ctp->setObjectName(QStringLiteral("cbox_ctp"));
    _ckb_rev = new QCheckBox(_gbox_grid);
    _ckb_rev->setObjectName(QStringLiteral("ckb_rev"));
    _sdt_col = new SlideText(_gbox_grid, {1.0, 51.0}, 50, 10, 1, 0, 9.0);
    _sdt_col->setObjectName(QStringLiteral("sdt_col"));
    _sdt_sum = new SlideText(_gbox_grid, {0.0, 5.0}, 100000, 10000, 1000, 2, 1.0);
    _sdt_sum->setObjectName(QStringLiteral("sdt_sum"));
    _sdt_dim = new SlideText(_gbox_grid, {0.0, 1.0}, 100000, 10000, 1000, 2, 1.0);
    _sdt_dim->setObjectName(QStringLiteral("sdt_dim"));
    _sdt_asst = new SlideText(_gbox_grid, {0.0, 1.0}, 100000, 10000, 1000, 2, 0.6);
    _sdt_asst->setObjectName(QStringLiteral("sdt_asst"));
    // The order of this array is the row order of the grid group, rows 0 to 5 in column 1.
    QWidget* grid_rows[] = {_cbox_ctp, _ckb_rev, _sdt_col, _sdt_sum, _sdt_dim, _sdt_asst};
    for (int i = 0; i < 6; ++i)
        ggrid->addWidget(grid_rows[i], i, 1);

    // Stretch rows and side spacers after the controls (added last so their rows follow).
    for (QGroupBox* box : {_gbox_space, _gbox_info, _gbox_display, _gbox_grid}) {
        // Every group box's layout is the QGridLayout made by _add_group, so the cast holds.
        auto* layout = static_cast<QGridLayout*>(box->layout());
        // The three upper groups get expanding side spacers that centre their column; the grid
        // group's fixed spacers leave the remaining width to the controls' column.
        const bool centred = box != _gbox_grid;
        const auto side = centred ? QSizePolicy::Expanding : QSizePolicy::Fixed;
        // Example: the space group holds buttons in rows 0-5 of column 1, so rowCount is 6 and
        // columnCount is 2; the spacers go to row 6 in columns 0, 1 and 2, and the middle one
        // takes the spare height.
        const int row = layout->rowCount();
        const int right = layout->columnCount();
        layout->addItem(new QSpacerItem(5, 5, side, QSizePolicy::Minimum), row, 0);
        layout->addItem(new QSpacerItem(5, 5, QSizePolicy::Minimum, QSizePolicy::Expanding), row, 1);
        layout->addItem(new QSpacerItem(5, 5, side, QSizePolicy::Minimum), row, right);
    }

    // Controls are set from Args before any connect below, so this initial filling triggers none
    // of the handlers and records no change; a color_sys outside 0-5 leaves every space button
    // unchecked.
    const int sys = _args->color_sys;
    if (sys >= 0 && sys < space_count)
        _space_buttons[sys]->setChecked(true);
    _ckb_rgb->setChecked(_args->show_rgb);
    _ckb_hsv->setChecked(_args->show_hsv);
    update_grid_vales(); // the controls start from the values in use, not their own defaults

    // idClicked comes from clicks, not from setChecked, so update_mode can move the checked button
    // without calling _space_clicked again.
    connect(_space_group, &QButtonGroup::idClicked, this, &Mode::_space_clicked);
    connect(_ckb_major, &QCheckBox::toggled, this, &Mode::ps_info_changed);
    connect(_ckb_minor, &QCheckBox::toggled, this, &Mode::ps_info_changed);
    connect(_ckb_rgb, &QCheckBox::toggled, this, [this](bool checked) { _display_toggled(true, checked); });
    connect(_ckb_hsv, &QCheckBox::toggled, this, [this](bool checked) { _display_toggled(false, checked); });
    connect(_cbox_ctp, &RGBHSVCkb::ps_value_changed, this, [this](const QString& values) {
        _args->sys_grid_values.ctp = values.toStdString();
        emit ps_assistp_changed(true);
        emit ps_history_backup(true); // a repeated selection records nothing new
    });
    // setChecked in update_grid_vales fires toggled when the state changes; the value still
    // reaches Args and is announced, but _filling keeps that refill out of the history.
    connect(_ckb_rev, &QCheckBox::toggled, this, [this](bool checked) {
        _args->sys_grid_values.rev_grid = checked;
        emit ps_assistp_changed(true);
        if (!_filling)
            emit ps_history_backup(true);
    });
    connect(_sdt_col, &SlideText::ps_value_changed, this, [this](double value) {
        _args->sys_grid_values.col = static_cast<int>(value); // cut toward zero
        emit ps_assistp_changed(true);
    });
    connect(_sdt_sum, &SlideText::ps_value_changed, this, [this](double value) {
        _args->sys_grid_values.sum_factor = value;
        emit ps_assistp_changed(true);
    });
    connect(_sdt_dim, &SlideText::ps_value_changed, this, [this](double value) {
        _args->sys_grid_values.dim_factor = value;
        emit ps_assistp_changed(true);
    });
    connect(_sdt_asst, &SlideText::ps_value_changed, this, [this](double value) {
        _args->sys_grid_values.assist_factor = value;
        emit ps_assistp_changed(true);
    });
    // Slider moves update Args continuously through the handlers above, but the undo step is
    // requested only once per finished edit, so one drag yields one backup.
    for (SlideText* control : {_sdt_col, _sdt_sum, _sdt_dim, _sdt_asst})
        connect(control, &SlideText::ps_edit_finished, this, [this] { emit ps_history_backup(true); });

    _func_tr_();
    update_text();
}

// Puts a new group box with its own grid layout in column 1 of the given row of the outer grid;
// the box's parent is the grid's widget.
QGroupBox* Mode::_add_group(QGridLayout* grid, int row, const char* name)
{
    auto* box = new QGroupBox(grid->parentWidget());
    box->setObjectName(QLatin1String(name));
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(3, 6, 3, 6);
    layout->setHorizontalSpacing(3);
    layout->setVerticalSpacing(6);
    grid->addWidget(box, row, 1);
    return box;
}

QSize Mode::sizeHint() const
{
    return QSize(210, 60);
}

void Mode::_space_clicked(int idx)
{
    // idx is the button id given in the constructor, so it is already within 0-5.
    _args->modify_settings("color_sys", idx);
    emit ps_color_sys_changed(true);
}

void Mode::_display_toggled(bool rgb, bool checked)
{
    (rgb ? _args->show_rgb : _args->show_hsv) = checked;
    emit ps_mode_changed(true);
}

void Mode::update_mode()
{
    // setChecked on a box whose state changes fires toggled, so these two lines may announce
    // ps_mode_changed; the radio button does not announce, because it is wired through idClicked.
    _ckb_rgb->setChecked(_args->show_rgb);
    _ckb_hsv->setChecked(_args->show_hsv);
    const int sys = _args->color_sys;
    if (sys >= 0 && sys < space_count)
        _space_buttons[sys]->setChecked(true);
}

int Mode::get_info() const
{
    return info_code(_ckb_major->isChecked(), _ckb_minor->isChecked());
}

void Mode::update_info(bool major, bool minor)
{
    // The blockers stop toggled from emitting ps_info_changed while the boxes are set, and release
    // the boxes when they go out of scope at the end of the method.
    const QSignalBlocker block_major(_ckb_major);
    const QSignalBlocker block_minor(_ckb_minor);
    _ckb_major->setChecked(major);
    _ckb_minor->setChecked(minor);
}

void Mode::finish_edit()
{
    for (SlideText* control : {_sdt_col, _sdt_sum, _sdt_dim, _sdt_asst})
        control->finish_edit();
}

void Mode::update_grid_vales()
{
    // _filling is raised for the whole refill and lowered only after the last control, so every
    // echo in between counts as programmatic.
    _filling = true;
    const GridValues& values = _args->sys_grid_values;
    _cbox_ctp->set_values(QString::fromStdString(values.ctp));
    _sdt_col->set_value(values.col);
    _sdt_sum->set_value(values.sum_factor);
    _sdt_dim->set_value(values.dim_factor);
    _sdt_asst->set_value(values.assist_factor);
    _ckb_rev->setChecked(values.rev_grid);
    _filling = false;
}

void Mode::_func_tr_()
{
    // All strings use the translation context Mode; the order of spaces must match the button
    // order of space_names.
    _tr.space = QCoreApplication::translate("Mode", "Color Space");
    _tr.info = QCoreApplication::translate("Mode", "Info");
    _tr.display = QCoreApplication::translate("Mode", "Display");
    _tr.grid = QCoreApplication::translate("Mode", "Grid");
    _tr.spaces = {QCoreApplication::translate("Mode", "RGB Space"),
                  QCoreApplication::translate("Mode", "Rev RGB Space"),
                  QCoreApplication::translate("Mode", "RYB Space"),
                  QCoreApplication::translate("Mode", "Rev RYB Space"),
                  QCoreApplication::translate("Mode", "OKHSV Space"),
                  QCoreApplication::translate("Mode", "Rev OKHSV Space")};
    _tr.major = QCoreApplication::translate("Mode", "Show Major Info");
    _tr.minor = QCoreApplication::translate("Mode", "Show Minor Info");
    _tr.rgb = QCoreApplication::translate("Mode", "RGB");
    _tr.hsv = QCoreApplication::translate("Mode", "HSV");
    _tr.select = QCoreApplication::translate("Mode", "Select");
    _tr.selected = QCoreApplication::translate("Mode", "Selected: ");
    _tr.reverse = QCoreApplication::translate("Mode", "Reverse Grid");
    _tr.col = QCoreApplication::translate("Mode", "Column - ");
    _tr.sum = QCoreApplication::translate("Mode", "Sum F - ");
    _tr.dim = QCoreApplication::translate("Mode", "Dim F - ");
    _tr.asst = QCoreApplication::translate("Mode", "Asst F - ");
}

void Mode::update_text()
{
    _gbox_space->setTitle(_tr.space);
    _gbox_info->setTitle(_tr.info);
    _gbox_display->setTitle(_tr.display);
    _gbox_grid->setTitle(_tr.grid);
    for (int i = 0; i < space_count; ++i)
        _space_buttons[i]->setText(_tr.spaces[i]);
    _ckb_major->setText(_tr.major);
    _ckb_minor->setText(_tr.minor);
    _ckb_rgb->setText(_tr.rgb);
    _ckb_hsv->setText(_tr.hsv);
    _cbox_ctp->set_prefix_text(_tr.select, _tr.selected);
    _ckb_rev->setText(_tr.reverse);
    _sdt_col->set_text(_tr.col);
    _sdt_sum->set_text(_tr.sum);
    _sdt_dim->set_text(_tr.dim);
    _sdt_asst->set_text(_tr.asst);
    // Ends by re-syncing the checked states from Args, so refreshing the texts also refreshes the
    // checks.
    update_mode();
}
