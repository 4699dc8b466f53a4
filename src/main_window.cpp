/*
 * Builds the main window, wires its widgets together and routes menu, toolbar and Operation-dock
 * commands to them. The constructor first creates the shared Args state, because every view and
 * dock widget receives a pointer to it, then applies the theme's style sheet before setupUi. It
 * stacks four views in one grid cell and fills seven docks, connecting each widget to the result
 * table and the others as soon as it exists. _curr_view_idx, set only by _switch_to, picks which
 * view a menu command or Operation button acts on. Dock visibility and the menu's check marks are
 * kept in step through the parallel _docks and _dock_actions lists.
 */
#include "main_window.h"

#include <vector>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QLockFile>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTranslator>
#include <QUrl>

#include <nlohmann/json.hpp>

#include "pacore/json_depth.h"
#include "pacore/state/app_info.h"
#include "pacore/state/args.h"
#include "pacore/color/uniform.h"
#include "pacore/views/window_rules.h"
#include "ui_main_window.h"
#include "wgets/board.h"
#include "wgets/channel.h"
#include "wgets/cube.h"
#include "wgets/depot.h"
#include "wgets/general.h"
#include "wgets/image.h"
#include "wgets/key_binder.h"
#include "wgets/mode.h"
#include "wgets/operation.h"
#include "wgets/rule.h"
#include "wgets/script.h"
#include "wgets/settings.h"
#include "wgets/transformation.h"
#include "wgets/wheel.h"

using window_rules::View;

namespace {

// Puts `widget` into the grid layout of a dock's contents widget.
void place_in(QWidget* contents, QWidget* widget)
{
    // Precondition: the contents widget already carries a QGridLayout; cell (0, 0) lets the widget
    // fill the whole dock.
    static_cast<QGridLayout*>(contents->layout())->addWidget(widget, 0, 0);
}

} // namespace

// The order of steps matters: _args must exist before any widget, the views before the docks that
// connect to them, and the default layout is captured before the saved one is restored.
Pallisto::Pallisto(const QString& resource_dir, const SysArgv& sys_argv, QWidget* parent)
    : QMainWindow(parent), _ui(std::make_unique<Ui::MainWindow>()), _resource_dir(resource_dir),
      _sys_argv(sys_argv)
{
    const QString& reset = _sys_argv.reset;
    // A temporary session, or a reset of "settings", "setting" or "all", starts Args from its
    // defaults; an empty reset outside a temporary session keeps the stored settings.
    const bool resetall = _sys_argv.temporary || reset == QLatin1String("settings") ||
                          reset == QLatin1String("setting") || reset == QLatin1String("all");
    _args = std::make_unique<Args>(_resource_dir, resetall, _sys_argv.lang);
    // The temporary folder lives inside Args, so it lasts as long as the shared state;
    // QTemporaryDir removes its folder when destroyed.
    _args->global_temp_dir = std::make_unique<QTemporaryDir>();
    // With no geometry file named, _geo_args stays null and _restore_layout does nothing.
    if (!_args->geometry_args.isEmpty())
        _geo_args = std::make_unique<QSettings>(_args->geometry_args, QSettings::IniFormat);

    // The theme's style sheet is in force before the widgets exist, so that each is polished once
    // and the docks are sized for the themed look (set afterwards, it polished every widget a
    // second time, after the docks had been sized without it). The sheet may name the fonts of
    // the resource folder.
    _register_fonts();
    // The palette is looked up once here and handed again to _apply_theme at the end of the
    // constructor, together with whether the sheet was read.
    const std::optional<theme::Palette> palette = theme::palette(_args->style_id, _args->bakgd_id);
    const bool sheet_read = _apply_style_sheet(palette);
    _ui->setupUi(this);
    setAttribute(Qt::WA_AcceptTouchEvents);

    _func_tr_();
    setWindowIcon(app_icon());
    setMinimumSize(600, 460);

    // The views come first: _setup_docks wires the result table, rule and mode widgets to the
    // wheel, image, board and depot.
    _setup_work_area();
    _setup_docks();

    // Three tab groups; each raise below brings the first dock of its group to the front.
    tabifyDockWidget(_ui->operation_dock_widget, _ui->script_dock_widget);
    tabifyDockWidget(_ui->mode_dock_widget, _ui->transformation_dock_widget);
    tabifyDockWidget(_ui->rule_dock_widget, _ui->channel_dock_widget);
    _ui->operation_dock_widget->raise();
    _ui->mode_dock_widget->raise();
    _ui->rule_dock_widget->raise();
    _setup_vision();
    // Fills _docks and _dock_actions, which _sync_window_checks and _apply_dock_mask below rely
    // on.
    _setup_actions();
    _setup_toolbar();

    // The wheel is the only view left visible by _setup_work_area, so it takes the focus.
    _wget_wheel->setFocus();

    _setup_server();
    _install_translator();
    _report_missing_language();
    _load_last_work();
    // Published once for the restored work and again after the command-line file may have replaced
    // it.
    _publish_service_state();
    _open_input_file();
    _publish_service_state();
    // A nonzero load_settings_failed is a code that settings_failure_text turns into the warning
    // text.
    if (_args->load_settings_failed != 0)
        _wget_operation->warning(_wget_operation->settings_failure_text(_args->load_settings_failed));

    // The right column runs the full height, so that every file and view button and color space
    // is in sight; the result table spans the wheel and the left column, wide enough for five hex
    // codes and channel groups; above it the Rule dock stands its two groups side by side.
    setCorner(Qt::BottomLeftCorner, Qt::BottomDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    // Heights in pixels: 258 for the result table, 342 for the Operation group and 238 for the
    // Mode group.
    resizeDocks({_ui->result_dock_widget}, {258}, Qt::Vertical);
    resizeDocks({_ui->operation_dock_widget, _ui->mode_dock_widget}, {342, 238}, Qt::Vertical);
    // The dock's frame and title width, found as the difference of the two size hints; for example
    // hints of 300 and 280 give 20, and with a side-by-side width of 500 the Rule dock is asked
    // for 520.
    const int rule_dock_frame =
        _ui->rule_dock_widget->minimumSizeHint().width() - _wget_rule->minimumSizeHint().width();
    resizeDocks({_ui->rule_dock_widget, _ui->operation_dock_widget},
                {rule_dock_frame + _wget_rule->side_by_side_width(),
                 _ui->operation_dock_widget->minimumSizeHint().width()},
                Qt::Horizontal);
    // Taken after the layout is built but before the saved one is restored, so these hold the
    // built layout, not the last run's.
    _default_state = saveState();
    _default_size = size();
    _restore_layout();
    _setup_geometry();
    // A screen appearing or vanishing can leave the window off every screen, so its position is
    // checked again.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &Pallisto::_setup_geometry);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &Pallisto::_setup_geometry);

    setWindowFlag(Qt::WindowStaysOnTopHint, _args->win_on_top);
    _sync_window_checks();
    // A negative window value means the command line named no dock mask.
    if (_sys_argv.window >= 0)
        _apply_dock_mask(_sys_argv.window);
    _setup_settings();
    _setup_screen_pick();
    _setup_skey();
    _apply_theme(palette, sheet_read, false);
    _setup_history();
}

// The widgets read the shared state until they are gone, so they go before it.
Pallisto::~Pallisto()
{
    // Deleting these while the destructor body runs keeps _args alive until every widget that
    // reads it is gone; the contrast dock is not in _docks, so it is deleted on its own.
    delete _ui->central_widget;
    for (QDockWidget* dock : _docks)
        delete dock;
    delete _ui->contrast_dock_widget;
}

// ---- Construction steps. ----

void Pallisto::_setup_work_area()
{
    // Same precondition as place_in: the central widget's layout is a grid.
    auto* layout = static_cast<QGridLayout*>(_ui->central_widget->layout());
    _wget_wheel = new Wheel(_args.get(), _ui->central_widget);
    _wget_image = new Image(_args.get(), _ui->central_widget);
    _wget_board = new Board(_args.get(), _ui->central_widget);
    _wget_depot = new Depot(_args.get(), _ui->central_widget);
    // All four views share cell (0, 0); only one is shown at a time, and _switch_to hides the
    // rest.
    for (QWidget* view : {static_cast<QWidget*>(_wget_wheel), static_cast<QWidget*>(_wget_image),
                          static_cast<QWidget*>(_wget_board), static_cast<QWidget*>(_wget_depot)})
        layout->addWidget(view, 0, 0);
    _wget_image->hide();
    _wget_board->hide();
    _wget_depot->hide();
    // Each view's signals are wired right after all four exist, because the image and board
    // connect to the wheel.
    _connect_wheel();
    _connect_image();
    _connect_board();
    _connect_depot();
}

void Pallisto::_setup_docks()
{
    // The result table is built first among the docks: the Rule and Mode wiring connects to it.
    _wget_cube_table = new CubeTable(_args.get(), _ui->result_dock_contents);
    place_in(_ui->result_dock_contents, _wget_cube_table);
    _connect_result();
    _wget_rule = new Rule(_args.get(), _ui->rule_dock_contents);
    place_in(_ui->rule_dock_contents, _wget_rule);
    _connect_rule();
    _wget_mode = new Mode(_args.get(), _ui->mode_dock_contents);
    place_in(_ui->mode_dock_contents, _wget_mode);
    _connect_mode();
    // Needs the Mode widget just made; reads _curr_view_idx to pick which view's info setting to
    // show.
    _update_info_cbox();
    _track_mouse_from_settings();

    // Operation comes after the table, Rule and Mode, since _connect_operation sends its updates
    // to all three.
    _wget_operation = new Operation(_args.get(), _ui->operation_dock_contents);
    place_in(_ui->operation_dock_contents, _wget_operation);
    _connect_operation();
    // The first view shown is not the depot, so the import and export buttons are the ones to
    // show.
    _wget_operation->show_import_export();

    _wget_script = new Script(_args.get(), _ui->script_dock_contents);
    place_in(_ui->script_dock_contents, _wget_script);
    _connect_script();
    _wget_channel = new Channel(_args.get(), _ui->channel_dock_contents);
    place_in(_ui->channel_dock_contents, _wget_channel);
    _connect_channel();
    _wget_transformation = new Transformation(_args.get(), _ui->transformation_dock_contents);
    place_in(_ui->transformation_dock_contents, _wget_transformation);
    _connect_transformation();
}

void Pallisto::_setup_actions()
{
    // Docks in the bit order of the -w/-e mask.
    _docks = {_ui->result_dock_widget, _ui->transformation_dock_widget, _ui->mode_dock_widget,
              _ui->script_dock_widget, _ui->operation_dock_widget,     _ui->channel_dock_widget,
              _ui->rule_dock_widget};
    _dock_actions = {_ui->actionResult, _ui->actionTransformation, _ui->actionMode,
                     _ui->actionScript, _ui->actionOperation,      _ui->actionChannel,
                     _ui->actionRule};
    for (size_t i = 0; i < _docks.size(); ++i) {
        QDockWidget* dock = _docks[i];
        QAction* action = _dock_actions[i];
        // A dock tabbed behind another is still open: the mark follows whether it is closed.
        connect(dock, &QDockWidget::visibilityChanged, action, [this, i, dock, action](bool visible) {
            action->setChecked(!dock->isHidden());
            _dock_on_screen[i] = visible;
        });
        connect(action, &QAction::triggered, this, [this, dock] { _toggle_dock(dock); });
    }
    connect(_ui->actionAll, &QAction::triggered, this, &Pallisto::_inner_all_show_or_hide);

    // Using _wget_operation as the context object drops these connections once that widget is
    // deleted.
    connect(_ui->actionOpen, &QAction::triggered, _wget_operation, [this] { _wget_operation->exec_open(); });
    connect(_ui->actionSave, &QAction::triggered, _wget_operation, [this] { _wget_operation->exec_save(); });
    connect(_ui->actionImport, &QAction::triggered, _wget_operation,
            [this] { _wget_operation->exec_import(); });
    connect(_ui->actionExport, &QAction::triggered, _wget_operation,
            [this] { _wget_operation->exec_export(); });
    connect(_ui->actionOpenImage, &QAction::triggered, this, &Pallisto::_ins_open_image);
    connect(_ui->actionSaveImage, &QAction::triggered, this, &Pallisto::_ins_save_image);
    // Quit goes through close() and the close event, while DirectQuit calls close_without_save.
    connect(_ui->actionQuit, &QAction::triggered, this, &QWidget::close);
    connect(_ui->actionDirectQuit, &QAction::triggered, this, &Pallisto::close_without_save);

    connect(_ui->actionCreate, &QAction::triggered, this, &Pallisto::_ins_create);
    connect(_ui->actionLocate, &QAction::triggered, this, &Pallisto::_ins_locate);
    connect(_ui->actionDerive, &QAction::triggered, this, &Pallisto::_ins_derive);
    connect(_ui->actionAttach, &QAction::triggered, this, &Pallisto::_ins_attach);

    connect(_ui->actionWheel, &QAction::triggered, this, &Pallisto::_switch_to_wheel);
    connect(_ui->actionImage, &QAction::triggered, this, &Pallisto::_switch_to_image);
    connect(_ui->actionBoard, &QAction::triggered, this, &Pallisto::_switch_to_board);
    connect(_ui->actionDepot, &QAction::triggered, this, &Pallisto::_switch_to_depot);

    // The addresses are read from Args when the action fires, not when it is connected.
    connect(_ui->actionHomepage, &QAction::triggered, this,
            [this] { QDesktopServices::openUrl(QUrl(_args->info_main_site)); });
    connect(_ui->actionUpdate, &QAction::triggered, this,
            [this] { QDesktopServices::openUrl(QUrl(_args->info_update_site)); });
    connect(_ui->actionInfo, &QAction::triggered, this,
            [this] { QDesktopServices::openUrl(QUrl(_args->info_aucc_site)); });
    connect(_ui->actionAbout, &QAction::triggered, this, &Pallisto::_show_about);
}

void Pallisto::_setup_toolbar()
{
    QToolBar* toolbar = _ui->toolbar;
    toolbar->addAction(_ui->actionWheel);
    toolbar->addAction(_ui->actionImage);
    toolbar->addAction(_ui->actionBoard);
    toolbar->addAction(_ui->actionDepot);
    // The expanding spacer pushes Settings and About to the far end of the toolbar.
    auto* spacer = new QWidget(toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    toolbar->addWidget(spacer);
    toolbar->addAction(_ui->actionSettings);
    toolbar->addAction(_ui->actionAbout);
}

// The command line's input file: an image opens in the image view; a set document replaces the
// current set; a depot document replaces the depot. Anything else is ignored without a message.
void Pallisto::_open_input_file()
{
    if (!_sys_argv.input)
        return;
    const QString path = *_sys_argv.input;
    // Images are recognised by input_kind without opening the file; everything else must be a JSON
    // document.
    if (window_rules::input_kind(path) == window_rules::InputKind::Image) {
        _switch_to_image();
        _wget_image->open_image(path);
        return;
    }
    QFile file(path);
    // An unreadable file is dropped with no message.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    // Bytes that fail json_nesting_within are never handed to the parser.
    if (!json_nesting_within(bytes))
        return;
    // With exceptions off, malformed JSON yields a discarded value, which is not an object, so the
    // check below returns.
    const nlohmann::ordered_json document =
        nlohmann::ordered_json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (!document.is_object() || !document.contains("type"))
        return;
    // Reading the key from the const document is sound only because contains("type") was checked;
    // a type that is not one of the two strings matches neither branch.
    const auto& type = document["type"];
    if (type == "depot") {
        _switch_to_depot();
        // A depot also receives the folder holding its file; a set import receives only the parsed
        // document.
        _wget_operation->zt_open(DocSource::parsed(document), QFileInfo(path).absolutePath());
    } else if (type == "set") {
        _wget_operation->zt_import(DocSource::parsed(document));
    }
}

// The layout saved by the last run; damaged values leave the built layout.
void Pallisto::_restore_layout()
{
    // Without a geometry file the built layout stays as it is.
    if (!_geo_args)
        return;
    const QVariant state = _geo_args->value(QStringLiteral("main_win_state"));
    const QVariant geometry = _geo_args->value(QStringLiteral("main_win_geometry"));
    // A missing key gives an invalid QVariant and is skipped; restoreState and restoreGeometry
    // leave the window unchanged when the bytes are rejected.
    if (state.isValid())
        restoreState(state.toByteArray());
    if (geometry.isValid())
        restoreGeometry(geometry.toByteArray());
}

void Pallisto::_apply_dock_mask(int mask)
{
    // Bit i, as dock_bit_set reads it, decides dock i in _docks; for instance index 2 is the Mode
    // dock.
    for (size_t bit = 0; bit < _docks.size(); ++bit)
        _docks[bit]->setVisible(window_rules::dock_bit_set(mask, int(bit)));
    _sync_window_checks();
}

void Pallisto::_register_fonts()
{
    // The fonts folder sits in the resource folder; without it no font is registered.
    const QDir fonts(QDir(_resource_dir).filePath(QStringLiteral("fonts")));
    if (!fonts.exists())
        return;
    for (const QFileInfo& info : fonts.entryInfoList(QDir::Files, QDir::Name)) {
        // The suffix is compared in lower case, so "Title.TTF" is registered as well as
        // "title.ttf".
        const QString extension = info.suffix().toLower();
        if (extension == QLatin1String("ttf") || extension == QLatin1String("otf"))
            QFontDatabase::addApplicationFont(info.absoluteFilePath());
    }
}

// ---- Wiring. ----

void Pallisto::_connect_wheel()
{
    // Each view's status goes through _show_status with that view's tag, which picks the message
    // wording.
    connect(_wget_wheel, &Wheel::ps_status_changed, this,
            [this](const QVector<int>& value) { _show_status(View::WheelView, value); });
    connect(_wget_wheel, &Wheel::ps_dropped, this, &Pallisto::_inner_import);
    connect(_wget_wheel, &Wheel::ps_refused_file, this, &Pallisto::_tell_refused_file);
    connect(_wget_wheel, &Wheel::ps_history_backup, this, &Pallisto::_inner_backup);
}

void Pallisto::_connect_image()
{
    // The image reports its status as strings and has its own formatter; the bar changes only when
    // a message comes back.
    connect(_wget_image, &Image::ps_status_changed, this, [this](const QStringList& value) {
        const std::optional<QString> text = window_rules::image_status_message(value);
        if (text)
            statusBar()->showMessage(*text);
    });
    // Assist points set in the image and on the board are drawn on the wheel too.
    connect(_wget_image, &Image::ps_assit_pt_changed, _wget_wheel, &Wheel::change_assit_point);
    connect(_wget_image, &Image::ps_history_backup, this, &Pallisto::_inner_backup);
}

void Pallisto::_connect_board()
{
    connect(_wget_board, &Board::ps_status_changed, this,
            [this](const QVector<int>& value) { _show_status(View::BoardView, value); });
    // The board's picture is opened in the image view only after switching to it, so it lands in
    // the view the user sees.
    connect(_wget_board, &Board::ps_transfer_image, this, [this](const QImage& image) {
        _switch_to_image();
        _wget_image->open_image_direct(image);
    });
    connect(_wget_board, &Board::ps_assit_pt_changed, _wget_wheel, &Wheel::change_assit_point);
    connect(_wget_board, &Board::ps_dropped, this, &Pallisto::_inner_import);
    connect(_wget_board, &Board::ps_refused_file, this, &Pallisto::_tell_refused_file);
    connect(_wget_board, &Board::ps_history_backup, this, &Pallisto::_inner_backup);
}

void Pallisto::_connect_depot()
{
    connect(_wget_depot, &Depot::ps_status_changed, this,
            [this](const QVector<int>& value) { _show_status(View::DepotView, value); });
    // A drop on the depot opens the document in place of the depot, whereas drops on the wheel or
    // board import a set.
    connect(_wget_depot, &Depot::ps_dropped, this, &Pallisto::_inner_open);
    connect(_wget_depot, &Depot::ps_appended, this, &Pallisto::_inner_append);
    connect(_wget_depot, &Depot::ps_refused_file, this, &Pallisto::_tell_refused_file);
    connect(_wget_depot, &Depot::ps_replacing, this, &Pallisto::_keep_replaced_depot);
    connect(_wget_depot, &Depot::ps_history_backup, this, &Pallisto::_inner_backup);
    // The image view opens the picture named in a set's description at the locations it records.
    connect(_wget_depot, &Depot::ps_open_image_url, this,
            [this](const ImageDesc& image) { _wget_image->open_image(image.path, image.locs); });
}

// Everything that reaches or leaves the result table.
void Pallisto::_connect_result()
{
    // Colors flow into the result table from the views, and its changes flow back out to all four
    // views below.
    connect(_wget_wheel, &Wheel::ps_color_changed, _wget_cube_table, &CubeTable::update_color);
    connect(_wget_wheel, &Wheel::ps_index_changed, _wget_cube_table, &CubeTable::update_index);
    connect(_wget_image, &Image::ps_color_changed, _wget_cube_table, &CubeTable::update_color);
    connect(_wget_board, &Board::ps_index_changed, _wget_cube_table, &CubeTable::update_index);
    connect(_wget_board, &Board::ps_color_changed, _wget_cube_table, &CubeTable::update_color);
    connect(_wget_board, &Board::ps_linked, _wget_cube_table, &CubeTable::update_all);
    connect(_wget_depot, &Depot::ps_linked, _wget_cube_table, &CubeTable::update_all);
    connect(_wget_depot, &Depot::ps_update, _wget_cube_table, &CubeTable::update_color);

    // A lambda is needed because QWidget::update is overloaded and cannot be named as a slot
    // pointer.
    connect(_wget_cube_table, &CubeTable::ps_color_changed, _wget_wheel, [this] { _wget_wheel->update(); });
    connect(_wget_cube_table, &CubeTable::ps_color_changed, _wget_image, &Image::update_color_loc);
    connect(_wget_cube_table, &CubeTable::ps_color_changed, _wget_board, &Board::update_index);
    connect(_wget_cube_table, &CubeTable::ps_color_changed, _wget_depot, &Depot::update_index);
    connect(_wget_cube_table, &CubeTable::ps_history_backup, this, &Pallisto::_inner_backup);
}

void Pallisto::_connect_rule()
{
    // Rule changes reach the table; the image and depot push their rules back into the Rule dock.
    connect(_wget_rule, &Rule::ps_rule_changed, _wget_cube_table, &CubeTable::modify_rule);
    connect(_wget_image, &Image::ps_modify_rule, _wget_rule, &Rule::update_rule);
    connect(_wget_depot, &Depot::ps_update, _wget_rule, &Rule::update_rule);
}

void Pallisto::_connect_mode()
{
    // The depot's ps_update reaches three receivers: the table, the Rule dock and here the Mode
    // dock.
    connect(_wget_board, &Board::ps_value_changed, _wget_mode, &Mode::update_grid_vales);
    connect(_wget_depot, &Depot::ps_update, _wget_mode, &Mode::update_grid_vales);
    connect(_wget_mode, &Mode::ps_mode_changed, _wget_cube_table, &CubeTable::modify_box_visibility);
    connect(_wget_mode, &Mode::ps_assistp_changed, _wget_board, [this] { _wget_board->update(); });
    connect(_wget_mode, &Mode::ps_info_changed, this, &Pallisto::_update_info_args);
    connect(_wget_mode, &Mode::ps_color_sys_changed, _wget_wheel, [this] { _wget_wheel->update(); });
    connect(_wget_mode, &Mode::ps_history_backup, this, &Pallisto::_inner_backup);
}

void Pallisto::_connect_operation()
{
    connect(_wget_operation, &Operation::ps_functn, this, &Pallisto::_functn);
    // Connected before the backup on ps_opened, so the step recorded after opening sees the
    // initialized depot.
    connect(_wget_operation, &Operation::ps_opened, _wget_depot, &Depot::initialize);
    // The backup is connected last, so the step records what the refreshed widgets show.
    connect(_wget_operation, &Operation::ps_update, _wget_cube_table, &CubeTable::update_color);
    connect(_wget_operation, &Operation::ps_update, _wget_rule, &Rule::update_rule);
    connect(_wget_operation, &Operation::ps_update, _wget_mode, &Mode::update_grid_vales);
    connect(_wget_operation, &Operation::ps_update, this, &Pallisto::_inner_backup);
    connect(_wget_operation, &Operation::ps_opened, this, &Pallisto::_inner_backup);
    connect(_wget_operation, &Operation::ps_depot_replacing, this, &Pallisto::_keep_replaced_depot);
    // The depot names which set to export by index; Operation runs the export.
    connect(_wget_depot, &Depot::ps_export, _wget_operation,
            [this](int index) { _wget_operation->exec_export(index); });
}

void Pallisto::_connect_script()
{
    // Freeze and print reach both the image and the board; each acts on its own picture.
    connect(_wget_script, &Script::ps_filter, _wget_image, &Image::open_script);
    connect(_wget_script, &Script::ps_crop, _wget_image, &Image::crop_image);
    connect(_wget_script, &Script::ps_freeze, _wget_image, &Image::freeze_image);
    connect(_wget_script, &Script::ps_freeze, _wget_board, &Board::freeze_image);
    connect(_wget_script, &Script::ps_print, _wget_image, &Image::save_image);
    connect(_wget_script, &Script::ps_print, _wget_board, &Board::save_image);
    connect(_wget_script, &Script::ps_extract, _wget_image, &Image::extract_image);
}

void Pallisto::_connect_channel()
{
    connect(_wget_channel, &Channel::ps_channel_changed, _wget_image, &Image::open_category);
    connect(_wget_image, &Image::ps_image_changed, _wget_channel, &Channel::reset);
    connect(_wget_image, &Image::ps_recover_channel, _wget_channel, &Channel::recover);
}

void Pallisto::_connect_transformation()
{
    // Home, move and zoom are sent to the image, board and depot alike, whichever is showing.
    connect(_wget_transformation, &Transformation::ps_home, _wget_image, &Image::home);
    connect(_wget_transformation, &Transformation::ps_home, _wget_board, &Board::home);
    connect(_wget_transformation, &Transformation::ps_home, _wget_depot, &Depot::home);
    connect(_wget_transformation, &Transformation::ps_move, _wget_image, &Image::move);
    connect(_wget_transformation, &Transformation::ps_move, _wget_board, &Board::move);
    connect(_wget_transformation, &Transformation::ps_move, _wget_depot, &Depot::move);
    connect(_wget_transformation, &Transformation::ps_zoom, _wget_image,
            [this](double factor) { _wget_image->zoom(factor); });
    connect(_wget_transformation, &Transformation::ps_zoom, _wget_board, &Board::zoom);
    connect(_wget_transformation, &Transformation::ps_zoom, _wget_depot, &Depot::zoom);
    connect(_wget_transformation, &Transformation::ps_enhance, _wget_image, &Image::enhance_image);
}

// ---- View switching. ----

void Pallisto::_switch_to_wheel()
{
    _switch_to(View::WheelView);
}

void Pallisto::_switch_to_image()
{
    _switch_to(View::ImageView);
}

void Pallisto::_switch_to_board()
{
    _switch_to(View::BoardView);
}

void Pallisto::_switch_to_depot()
{
    _switch_to(View::DepotView);
}

// view_idx indexes the views array below, so View values must run 0 to 3 in the order wheel,
// image, board, depot.
void Pallisto::_switch_to(int view_idx)
{
    _curr_view_idx = view_idx;
    _wget_operation->update_functn_text(view_idx);

    const std::array<QWidget*, 4> views = {_wget_wheel, _wget_image, _wget_board, _wget_depot};
    // Every other view is hidden before the chosen one is shown.
    for (int i = 0; i < 4; ++i) {
        if (i == view_idx)
            continue;
        views[size_t(i)]->hide();
    }
    // Leaving the board or depot also closes its detail display.
    if (view_idx != View::BoardView)
        _wget_board->hide_detail();
    if (view_idx != View::DepotView)
        _wget_depot->hide_detail();
    views[size_t(view_idx)]->show();
    _raise_view_docks(view_idx);
    // The depot works with whole documents, so it offers open and save; the other views offer
    // import and export and refresh the Mode info boxes.
    if (view_idx == View::DepotView) {
        _wget_operation->show_open_and_save();
    } else {
        _update_info_cbox();
        _wget_operation->show_import_export();
    }
    views[size_t(view_idx)]->setFocus();
}

// The tabs that serve a view come to the front (only those of open docks).
void Pallisto::_raise_view_docks(int view_idx)
{
    auto raise_visible = [](QDockWidget* dock) {
        if (!dock->isHidden())
            dock->raise();
    };
    // Each view brings up one tab from the Rule/Channel group and one from the Mode/Transformation
    // group.
    switch (view_idx) {
    case View::WheelView:
    case View::BoardView:
        raise_visible(_ui->rule_dock_widget);
        raise_visible(_ui->mode_dock_widget);
        break;
    case View::ImageView:
        raise_visible(_ui->channel_dock_widget);
        raise_visible(_ui->transformation_dock_widget);
        break;
    case View::DepotView:
        raise_visible(_ui->rule_dock_widget);
        raise_visible(_ui->transformation_dock_widget);
        break;
    }
}

// ---- Menu commands. ----

void Pallisto::_ins_create()
{
    // Create always works on the wheel, switching there first when another view is shown.
    if (_curr_view_idx != View::WheelView)
        _switch_to_wheel();
    _wget_cube_table->create_set(true);
}

void Pallisto::_ins_open_image()
{
    if (_curr_view_idx != View::ImageView)
        _switch_to_image();
    _wget_image->open_image_dialog();
}

void Pallisto::_ins_save_image()
{
    // Only the image and board views have a picture to save; elsewhere the command does nothing.
    if (_curr_view_idx == View::ImageView)
        _wget_image->save_image();
    else if (_curr_view_idx == View::BoardView)
        _wget_board->save_image();
}

void Pallisto::_ins_locate()
{
    if (_curr_view_idx != View::ImageView)
        _switch_to_image();
    // With no picture, the open dialog is shown first; extraction then runs whether or not a
    // picture was chosen.
    if (!_wget_image->has_image())
        _ins_open_image();
    _wget_image->extract_image(0);
}

void Pallisto::_ins_derive()
{
    if (_curr_view_idx != View::BoardView)
        _switch_to_board();
    _wget_board->reset_locations();
}

void Pallisto::_ins_attach()
{
    if (_curr_view_idx != View::DepotView)
        _switch_to_depot();
    _wget_depot->attach_set();
}

void Pallisto::_inner_all_show_or_hide()
{
    // True only when every dock is open; one closed dock makes the command show all docks instead
    // of hiding them.
    bool all_shown = true;
    for (QDockWidget* dock : _docks)
        all_shown = all_shown && !dock->isHidden();
    // Collected before any visibility changes: the docks that were open and in front of their tab
    // group.
    std::vector<QDockWidget*> on_screen;
    for (size_t i = 0; i < _docks.size(); ++i)
        if (_dock_on_screen[i] && !_docks[i]->isHidden())
            on_screen.push_back(_docks[i]);
    // Hiding everything: the docks in front are remembered so they come back to the front when all
    // are shown again.
    if (all_shown)
        _raised_before_all_hidden = on_screen;
    for (QDockWidget* dock : _docks)
        dock->setVisible(!all_shown);
    if (!all_shown) {
        // Shown again, each tab group would bring up the dock shown last. Instead, later raises
        // winning: the tabs of the view shown, those raised before all were hidden, and those
        // that stayed open.
        _ui->operation_dock_widget->raise();
        _raise_view_docks(_curr_view_idx);
        for (const auto* raised : {&_raised_before_all_hidden, &on_screen})
            for (QDockWidget* dock : *raised)
                dock->raise();
        // Used once, so a later show-all does not bring back an old front row.
        _raised_before_all_hidden.clear();
    }
    _sync_window_checks();
}

void Pallisto::_toggle_dock(QDockWidget* dock)
{
    // Opens a closed dock or closes an open one, then refreshes every check mark.
    dock->setVisible(dock->isHidden());
    _sync_window_checks();
}

void Pallisto::_sync_window_checks()
{
    // Checks follow whether each dock is closed, not whether it is in front of its tabs.
    for (size_t i = 0; i < _docks.size(); ++i)
        _dock_actions[i]->setChecked(!_docks[i]->isHidden());
}

// ---- Routed requests. ----

// The Operation dock's view buttons, by the view shown; every press records an undo step.
void Pallisto::_functn(int button)
{
    // Buttons are numbered 0 to 3; the same number means a different command in each view.
    switch (_curr_view_idx) {
    case View::WheelView:
        if (button == 0) {
            // Its size comes from uniform(15.0, 30.0), and its sign flips on whether uniform() is
            // below 0.5.
            const double size = uniform(15.0, 30.0);
            const double sign = uniform() < 0.5 ? -1.0 : 1.0;
            _wget_wheel->insert_assit_point(sign * size, uniform(-0.15, 0.15), 0.0);
        } else if (button == 1) {
            _ins_create();
        } else if (button == 2) {
            _wget_wheel->reset_assit_point();
        } else if (button == 3) {
            // Button 3 in the wheel and image views moves the user on to the board.
            _switch_to_board();
        }
        break;
    case View::ImageView:
        if (button == 0)
            _ins_open_image();
        else if (button == 1)
            _ins_save_image();
        else if (button == 2)
            _ins_locate();
        else if (button == 3)
            _switch_to_board();
        break;
    case View::BoardView:
        if (button == 0)
            _ins_save_image();
        else if (button == 1)
            _wget_board->clear_or_gen_grid_list();
        else if (button == 2)
            _wget_board->clear_or_gen_assit_color_list();
        else if (button == 3)
            _wget_board->reset_locations();
        break;
    case View::DepotView:
        if (button == 0)
            _wget_depot->import_set();
        else if (button == 1)
            _ins_attach();
        else if (button == 2)
            _wget_depot->export_set();
        else if (button == 3)
            _wget_depot->detail_set();
        break;
    }
    _inner_backup();
}

void Pallisto::_inner_open(const DocSource& source)
{
    // Open replaces the current document; _inner_import merges a set instead.
    _wget_operation->zt_open(source);
    update();
}

void Pallisto::_inner_import(const DocSource& source)
{
    _wget_operation->zt_import(source);
    update();
}

void Pallisto::_tell_refused_file(const QString& path)
{
    // %1 becomes the path with the platform's separators, such as C:\pics\a.png on Windows; the
    // text is translated in the "Info" context.
    const QString text =
        QCoreApplication::translate(
            "Info", "%1 is not a palette file that Pallisto reads. Color sets (.zts, .json) and "
                    "palette files (.txt, .aco, .ase, .gpl, .xml) can be dropped or pasted, and "
                    "depots (.ztc) on the depot.")
            .arg(QDir::toNativeSeparators(path));
    // After the drop has ended: a box inside the drop would hold the dragging program up.
    QMetaObject::invokeMethod(
        this, [this, text] { _wget_operation->warning(text); }, Qt::QueuedConnection);
}

void Pallisto::_inner_append(const DocSource& source)
{
    // The second argument asks zt_import for the record; when none comes back the depot is left
    // unchanged.
    const std::optional<PaletteRecord> record = _wget_operation->zt_import(source, true);
    if (record)
        _wget_depot->attach_set(*record);
}

void Pallisto::_show_status(int view_idx, const QVector<int>& value)
{
    const std::optional<QString> text = window_rules::status_message(View(view_idx), value);
    if (text)
        statusBar()->showMessage(*text);
}

// The Mode dock's info boxes show the setting of the view shown (the wheel's for the depot).
void Pallisto::_update_info_cbox()
{
    // Image maps to slot 1, board to slot 2, and both wheel and depot to slot 0.
    const int view = _curr_view_idx == View::ImageView ? 1 : _curr_view_idx == View::BoardView ? 2 : 0;
    const int info = _args->show_info_pts[size_t(view)];
    // The setting holds two flags: 1 shows only the first, 2 only the second, 3 both, and 0
    // neither.
    _wget_mode->update_info(info == 1 || info == 3, info > 1);
}

// A change of the info boxes goes to the setting of the view shown; the depot has none.
void Pallisto::_update_info_args()
{
    if (_curr_view_idx == View::DepotView)
        return;
    // The view index serves directly as the slot: wheel 0, image 1, board 2, matching
    // _update_info_cbox; the depot was turned away above, so the index stays within 0 to 2.
    _args->show_info_pts[size_t(_curr_view_idx)] = _wget_mode->get_info();
    _track_mouse_from_settings();
}

// A view follows the mouse only while it shows info points.
void Pallisto::_track_mouse_from_settings()
{
    // Slots 0, 1 and 2 belong to the wheel, image and board; 0 means no info points, so no
    // tracking.
    _wget_wheel->setMouseTracking(_args->show_info_pts[0] != 0);
    _wget_image->setMouseTracking(_args->show_info_pts[1] != 0);
    _wget_board->setMouseTracking(_args->show_info_pts[2] != 0);
}

// Keeps the window reachable: when its top-left corner is on no screen, it is centered on the
// first one.
void Pallisto::_setup_geometry()
{
    // Available geometry leaves out the parts of each screen that the system reserves, such as
    // task bars.
    std::vector<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.push_back(screen->availableGeometry());
    // reachable_position returns nothing when the window can stay where it is.
    const std::optional<QPoint> place = window_rules::reachable_position(pos(), size(), areas);
    if (place)
        move(*place);
}

void Pallisto::_update_title()
{
    // The title depends on the language and the service port given on the command line.
    setWindowTitle(app_info::window_title(_args->lang, _sys_argv.port));
    setStatusTip(QCoreApplication::translate("Pallisto", "Ready."));
}

