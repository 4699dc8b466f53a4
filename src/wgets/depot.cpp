/*
 * Shows the stored color sets (`_args->stab_ucells`) as a grid of painted cells on a plain canvas
 * inside a vertical scroll area, plus an information dialog that edits one set's name and
 * description. Depot's event filter takes the canvas's paint, mouse, tool-tip and context-menu
 * events, so every hit test and the painting depend on `_grid`, which `_relayout` recomputes on
 * resize, show, zoom and every change to the list. The activated index (`_current_idx`), the held
 * set of a move (`_held`) and the pressed-key state (`_press_key`) are shared by keys, mouse, menu
 * and shortcuts. Most actions return at once while the depot is hidden or a set is held. Indices
 * past the stored sets name blank cells, which are drawn with dashed outlines.
 */
#include "wgets/depot.h"

#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QToolTip>
#include <QVBoxLayout>

#include "pacore/json_writer.h"
#include "pacore/color/contrast.h"
#include "pacore/state/args.h"
#include "pacore/views/window_rules.h"
#include "pacore/state/keymap.h"
#include "pacore/views/depot_cell.h"
#include "pacore/state/work_record.h"
#include "ui_info_dialog.h"
#include "wgets/general.h"
#include "wgets/key_binder.h"

namespace {

// Turns a box given in a cell's own coordinates into canvas coordinates by shifting it by the
// cell's top-left corner.
QRectF qrect(const Box& box, QPointF offset)
{
    return QRectF(box.left + offset.x(), box.top + offset.y(), box.width, box.height);
}

// Wall-clock seconds since the epoch, with a millisecond fraction; used to stamp set times.
double now_seconds()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// Rounds to the nearest millisecond before formatting in local time, so 12.3456 seconds becomes
// 12346 ms.
QString local_time(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)))
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The translated rule name ("Analogous") of a rule key ("analogous").
QString rule_text(const QString& rule)
{
    // The order must match `Args::global_hm_rules`, because the key's position there picks the
    // name. The macro only marks the strings for extraction; the translation happens on the return
    // line.
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("Rule", "Analogous"), QT_TRANSLATE_NOOP("Rule", "Monochromatic"),
        QT_TRANSLATE_NOOP("Rule", "Triad"),     QT_TRANSLATE_NOOP("Rule", "Tetrad"),
        QT_TRANSLATE_NOOP("Rule", "Pentad"),    QT_TRANSLATE_NOOP("Rule", "Complementary"),
        QT_TRANSLATE_NOOP("Rule", "Shades"),    QT_TRANSLATE_NOOP("Rule", "Custom")};
    const int idx = Args::global_hm_rules.indexOf(rule);
    // A key that is not in the rule list is shown as it is, untranslated.
    if (idx < 0)
        return rule;
    return QCoreApplication::translate("Rule", names[idx]);
}

} // namespace

// ---- Cell painting. ----

void paint_unit_cell(QPainter& painter, const QRectF& rect, const PaletteRecord* record,
                     bool activated, bool linked, const Args& args, const QColor& ground)
{
    // Paints one depot cell into `rect`: an activated cell first gets a filled rounded background,
    // then five rounded color boxes are drawn, then the board mark and link tag of a stored set.
    // `record` null means a blank cell, drawn as outlines only.
    const double w = rect.width();
    const double h = rect.height();
    const double pen_width = args.negative_wid;
    const QPointF at = rect.topLeft();

    // The background is inset by the pen width on every side so its stroke stays inside the cell.
    // Its corner radius is a ninth of the cell size, so a 90-pixel cell gets 10-pixel corners.
    if (activated) {
        painter.setPen(QPen(qcolor(args.positive_color), pen_width));
        painter.setBrush(qcolor(args.wheel_ed_color));
        painter.drawRoundedRect(
            QRectF(at.x() + pen_width, at.y() + pen_width, w - 2 * pen_width, h - 2 * pen_width),
            w / 9.0, h / 9.0);
    }
    // Pen choice: the positive color for the activated cell, the negative color for a stored set,
    // and for a blank cell a dashed outline whose color is pushed to contrast 3.0 against the
    // ground.
    if (activated) {
        painter.setPen(QPen(qcolor(args.positive_color), pen_width));
    } else if (record) {
        painter.setPen(QPen(qcolor(args.negative_color), pen_width));
    } else {
        // The blank cell has nothing but its outlines to show: they must be seen on the ground.
        const contrast::Rgb seen = contrast::standing_out(
            args.negative_color, {ground.red(), ground.green(), ground.blue()}, 3.0);
        // The width is at least one pixel, so the dashed outline stays visible even when
        // `negative_wid` is below 1.
        painter.setPen(QPen(qcolor(seen), std::max(1.0, pen_width), Qt::DashLine));
    }

    // The box geometry depends only on the cell size and `coset_ratio`, so every cell of the same
    // size shares it.
    const depot_cell::Boxes cell = depot_cell::boxes(w, h, args.coset_ratio);
    for (int i = 0; i < 5; ++i) {
        // Box i is filled with color 4 − i, so the first box shows the set's last color and box 4
        // shows color 0.
        if (record)
            painter.setBrush(qcolor(record->colors[size_t(4 - i)]));
        else
            painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(qrect(cell.boxes[size_t(i)], at), cell.radius, cell.radius);
    }
    // A blank cell has no board mark or link tag.
    if (!record)
        return;
    // The brush is still color 0 from the last box, so the ellipse adds only an outline over box
    // 4.
    if (!record->grid_list.colors.empty())
        painter.drawEllipse(qrect(cell.boxes[4], at)); // the attached fixed board
    // Only the activated cell shows the link tag, and only while linking is on; its squares and
    // line come from the geometry of box 4.
    if (activated && linked) {
        const LinkTag tag = get_link_tag(cell.boxes[4]);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(qrect(tag.left_square, at), tag.shift, tag.shift);
        painter.drawRoundedRect(qrect(tag.right_square, at), tag.shift, tag.shift);
        painter.drawLine(QPointF(tag.line_start.x, tag.line_start.y) + at,
                         QPointF(tag.line_end.x, tag.line_end.y) + at);
    }
}

// ---- UnitCell. ----

UnitCell::UnitCell(QWidget* parent, Args* args, std::optional<PaletteRecord> record)
    : QWidget(parent), _args(args)
{
    // Every record passes through `set_record`, so even the constructor's record is normalized.
    set_record(std::move(record));
}

void UnitCell::set_record(std::optional<PaletteRecord> record)
{
    // A record is normalized by `depot_cell::cell_record`; none leaves a blank cell.
    if (record)
        _record = depot_cell::cell_record(std::move(*record));
    else
        _record.reset();
    update();
}

// Writes the working result into the shown record. When `update_time` is false, the time pair
// saved before is put back, so only the colors change. A cell with no record ignores the call.
void UnitCell::update_colors(const PaletteRecord& result, bool update_time)
{
    if (!_record)
        return;
    const std::pair<double, double> time = _record->time;
    depot_cell::take_result(*_record, result, now_seconds());
    if (!update_time)
        _record->time = time;
    update();
}

void UnitCell::paintEvent(QPaintEvent*)
{
    // Painting goes through the frame's device, so the cell is seen through the simulated color
    // vision.
    SimulatedFrame frame(this, _vision);
    QPainter painter(frame.device());
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    // The link flag and the widget's background color are passed along, so the link tag and a
    // blank cell's outline come out as they do on the depot canvas.
    paint_unit_cell(painter, QRectF(rect()), _record ? &*_record : nullptr, activated,
                    _args->sys_link_colors[1], *_args, palette().color(backgroundRole()));
}

// ---- Info. ----

Info::Info(QWidget* parent, Args* args) : QDialog(parent), _args(args), _ui(new Ui::InfoDialog)
{
    _ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(app_icon());

    // The preview is a depot cell of its own, sitting in the form's colors frame with a one-pixel
    // margin.
    auto* layout = new QHBoxLayout(_ui->colors);
    layout->setContentsMargins(1, 1, 1, 1);
    _preview = new UnitCell(_ui->colors, _args);
    layout->addWidget(_preview);

    // The buttons get their texts in `update_text`, so a language change only has to set them
    // again. OK applies and closes, Apply applies and reloads, and Reset reloads and drops the
    // field edits.
    _ok = _ui->buttonBox->addButton(QString(), QDialogButtonBox::AcceptRole);
    _cancel = _ui->buttonBox->addButton(QString(), QDialogButtonBox::RejectRole);
    _apply = _ui->buttonBox->addButton(QString(), QDialogButtonBox::ApplyRole);
    _reset = _ui->buttonBox->addButton(QString(), QDialogButtonBox::ResetRole);
    connect(_ok, &QPushButton::clicked, this, [this] {
        application();
        accept();
    });
    connect(_cancel, &QPushButton::clicked, this, &Info::reject);
    connect(_apply, &QPushButton::clicked, this, &Info::update_values);
    connect(_reset, &QPushButton::clicked, this, &Info::reset_values);

    // `_tr` must be filled before `update_text` and `clone_cell`, which both read it; the dialog
    // starts in the blank state.
    _func_tr_();
    update_text();
    clone_cell(std::nullopt);
}

Info::~Info() = default;

// Loads the dialog fields from the set at `index`. With no index, or one outside the stored sets,
// `_target` is cleared and placeholder texts are shown together with the current rule of the
// working state.
void Info::clone_cell(std::optional<int> index)
{
    const auto& cells = _args->stab_ucells;
    // `_target` is kept only when it names a stored set; a later `application` depends on this.
    _target = index && *index >= 0 && size_t(*index) < cells.size() ? index : std::nullopt;
    if (!_target) {
        _preview->set_record(std::nullopt);
        _ui->name_ledit->setText(_tr.uninitialized);
        _ui->desc_tedit->setPlainText(_tr.blank_desc);
        _ui->cr_time_label->setText(_tr.unknown + QLatin1Char('\n') + _tr.unknown);
        _ui->hm_rule_label->setText(rule_text(_args->hm_rule));
        return;
    }
    const PaletteRecord& cell = cells[size_t(*_target)];
    // The preview copies only the colors. A set with a board gets a one-entry grid list, because
    // the cell draws the board ellipse whenever the list is not empty.
    PaletteRecord preview;
    preview.colors = cell.colors;
    if (!cell.grid_list.colors.empty())
        preview.grid_list = GridList{{"FFFFFF"}, {""}};
    _preview->set_record(preview);
    // The texts put into the fields are remembered, so `application` can tell a default it showed
    // from text the user typed.
    _shown_name = cell.name.isEmpty() ? _tr.default_name : cell.name;
    _shown_desc = cell.desc.isEmpty() ? depot_cell::generated_description(cell) : cell.desc;
    _ui->name_ledit->setText(_shown_name);
    _ui->desc_tedit->setPlainText(_shown_desc);
    _ui->hm_rule_label->setText(rule_text(cell.rule));
    _ui->cr_time_label->setText(local_time(cell.time.first) + QLatin1Char('\n') +
                                local_time(cell.time.second));
}

// Writes the name and description fields back into the target set. With `store_filled_in` false, a
// field still showing what `clone_cell` put there keeps the stored value, so a default name or
// generated description is not stored as typed text. With it true, both fields are always
// normalized and compared.
void Info::application(bool store_filled_in)
{
    if (!_target || size_t(*_target) >= _args->stab_ucells.size())
        return;
    PaletteRecord& cell = _args->stab_ucells[size_t(*_target)];
    const QString name_text = _ui->name_ledit->text();
    const QString desc_text = _ui->desc_tedit->toPlainText();
    const bool keep_name = !store_filled_in && name_text == _shown_name;
    const bool keep_desc = !store_filled_in && desc_text == _shown_desc;
    const QString name = keep_name ? cell.name : depot_cell::norm_name(name_text);
    const QString desc = keep_desc ? cell.desc : depot_cell::norm_desc(desc_text);
    // When nothing differs from the stored set, no time stamp is made and no signal is sent.
    if (name == cell.name && desc == cell.desc)
        return;
    cell.name = name;
    cell.desc = desc;
    // The first time (creation) is kept and the second becomes now, passed through `fmt_im_time`
    // as a JSON pair.
    cell.time = fmt_im_time(nlohmann::ordered_json::array({cell.time.first, now_seconds()}));
    // Depot repaints its canvas on this signal.
    emit ps_applied();
}

// The reload after applying makes the fields show the normalized values that were stored.
void Info::update_values()
{
    application();
    clone_cell(_target);
}

// Called when the set's colors changed under an open dialog: only the fields the user changed are
// saved, and the reload lets a generated description follow the new colors.
void Info::follow_cell()
{
    application(false);
    clone_cell(_target);
}

// Drops the field edits by loading the target set again.
void Info::reset_values()
{
    clone_cell(_target);
}

// Caches the translated strings. Depot's `_func_tr_` calls this again on a language change.
void Info::_func_tr_()
{
    _tr.title = QCoreApplication::translate("Info", "Information");
    _tr.ok = QCoreApplication::translate("Info", "OK");
    _tr.cancel = QCoreApplication::translate("Info", "Cancel");
    _tr.apply = QCoreApplication::translate("Info", "Apply");
    _tr.reset = QCoreApplication::translate("Info", "Reset");
    _tr.default_name = QCoreApplication::translate("Info", "Pallisto Color Set");
    _tr.uninitialized = QCoreApplication::translate("Info", "Uninitialized Color Set");
    _tr.blank_desc =
        QCoreApplication::translate("Info", "Double Click The Blank Set to Initialize.");
    _tr.unknown = QCoreApplication::translate("Info", "Unknown");
}

// The form's own texts are retranslated first; the title and the added buttons are set from the
// `_tr` cache.
void Info::update_text()
{
    _ui->retranslateUi(this);
    setWindowTitle(_tr.title);
    _ok->setText(_tr.ok);
    _cancel->setText(_tr.cancel);
    _apply->setText(_tr.apply);
    _reset->setText(_tr.reset);
}

// ---- Depot: construction and layout. ----

Depot::Depot(Args* args, QWidget* parent)
    : QWidget(parent), _args(args),
      _drops(
          [](const QString& path) {
              // A dragged file is accepted unless `incoming_kind` refuses it; refused paths are
              // reported through `ps_refused_file`.
              return depot_cell::incoming_kind(path) != depot_cell::Incoming::Refused;
          },
          [this](const QString& path) { emit ps_refused_file(path); }),
      _keys(std::make_unique<KeyBinder>(this))
{
    // Strong focus lets the depot receive the key presses that set `_press_key`.
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setProperty("class", QStringLiteral("WorkArea"));

    // The vertical bar is always shown, and `_relayout` subtracts its extent from the width every
    // time, so the columns do not shift when the list grows past one page.
    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::Box);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setFocusPolicy(Qt::NoFocus);
    _scroll->setProperty("class", QStringLiteral("WorkArea"));
    // The canvas is a plain widget. Its painting and mouse handling come from the event filter
    // installed on the next lines.
    _canvas = new QWidget;
    _canvas->setProperty("class", QStringLiteral("WorkArea"));
    _canvas->installEventFilter(this);
    _scroll->setWidget(_canvas);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_scroll);


    // The menu must exist before `update_text`, which sets the texts of its actions.
    _build_menu();
    _func_tr_();
    update_text();
}

Depot::~Depot() = default;

// Number of stored sets. Cell indices from this count upward are blank cells.
int Depot::_set_count() const
{
    return int(_args->stab_ucells.size());
}

// True only when the activated index names a stored set, not a blank cell or nothing.
bool Depot::_set_activated() const
{
    return _current_idx && *_current_idx >= 0 && *_current_idx < _set_count();
}

// Set actions are refused while the depot is hidden, where its layout is stale, or while a set is
// held in a move, which would reorder the list under the action.
bool Depot::_blocked() const
{
    return isHidden() || _held.has_value();
}

int Depot::scroll_value() const
{
    return _scroll->verticalScrollBar()->value();
}

void Depot::set_scroll_value(int value)
{
    _scroll->verticalScrollBar()->setValue(value);
}

// The middle of a cell in canvas coordinates; for a 100-pixel cell whose origin is (200, 100), the
// result is (250, 150).
QPoint Depot::cell_center(int index) const
{
    const Point at = depot_layout::cell_origin(index, _grid.columns, _grid.cell);
    return QPoint(int(at.x) + _grid.cell / 2, int(at.y) + _grid.cell / 2);
}

// Computes the grid from the width less the scroll bar, the column setting, the cell count and the
// viewport height, then gives the canvas that fixed size so the scroll area scrolls over it.
void Depot::_relayout()
{
    const int scroll_bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    _grid = depot_layout::grid_at(width(), scroll_bar, _args->stab_column, _cell_count(),
                                  _scroll->viewport()->height());
    // The preferred size is taken from a size the user sees.
    if (!_preferred_cell && isVisible())
        _preferred_cell = _grid.cell;
    const QSize size(_grid.contents_width, _grid.contents_height);
    // The canvas is resized only when its size really changes; it is repainted either way.
    if (_canvas->size() != size)
        _canvas->setFixedSize(size);
    _canvas->update();
    _emit_status();
}

// Only a shown depot speaks to the status bar, as its layout is made when it is painted.
void Depot::_emit_status()
{
    if (!isVisible())
        return;
    // The status holds rows, columns, the stored set count and the 1-based activated index, with 0
    // when nothing is activated.
    emit ps_status_changed(
        {_grid.rows, _grid.columns, _set_count(), _current_idx ? *_current_idx + 1 : 0});
}

// With a preferred cell size known, the column setting follows the new width; it is written only
// when the column count changes. The relayout that follows uses it.
void Depot::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (_preferred_cell) {
        const int columns = depot_layout::columns_for_width(width(), *_preferred_cell);
        if (columns != _args->stab_column)
            _args->modify_settings("stab_column", columns);
    }
    _relayout();
}

void Depot::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    _relayout();
}

// Also reloads an existing information dialog, so it shows the stored state after an outside
// change.
void Depot::update_all()
{
    _relayout();
    if (_info)
        _info->clone_cell(_current_idx);
}

// ---- Activation and navigation. ----

void Depot::activate_idx(std::optional<int> index)
{
    // The index is clamped into the cell range; for an activated cell the view scrolls just enough
    // to show its whole row.
    _current_idx = depot_layout::clamp_index(index, _cell_count());
    if (_current_idx) {
        const int top = int(depot_layout::cell_origin(*_current_idx, _grid.columns, _grid.cell).y);
        set_scroll_value(depot_layout::scroll_into_view(top, top + _grid.cell, scroll_value(),
                                                        _scroll->viewport()->height()));
    }
    _canvas->update();
    _emit_status();
    if (_info) { // a dialog not built yet takes the activated set when it is
        if (_current_idx) {
            _info->clone_cell(_current_idx);
        } else {
            _info->hide();
            _info->clone_cell(std::nullopt);
        }
    }
}

// Moves the activation by whole columns (dx) and rows (dy) through `navigate`, which also handles
// the case of no activated cell.
void Depot::move(int dx, int dy)
{
    if (_blocked())
        return;
    activate_idx(depot_layout::navigate(_current_idx, dx, dy, _grid.columns, _cell_count()));
}

// A zoom changes the column count, not the cell size directly. The preferred cell is dropped so
// the next visible layout records the new size for later resizes.
void Depot::zoom(double ratio)
{
    if (_blocked())
        return;
    _args->modify_settings("stab_column", depot_layout::zoomed_columns(_args->stab_column, ratio));
    _preferred_cell.reset();
    _relayout();
}

// `home_activates_first` decides from the scroll position and the cell size whether Home activates
// the first cell or only scrolls to the top.
void Depot::home()
{
    if (_blocked())
        return;
    if (depot_layout::home_activates_first(scroll_value(), _grid.cell))
        activate_idx(0);
    else
        set_scroll_value(0);
}

// The blank cell after the last set is the target. When `end_activates_blank` decides against
// activating it, the view only scrolls to the bottom.
void Depot::page_end()
{
    if (_blocked())
        return;
    const int blank_top = int(depot_layout::cell_origin(_set_count(), _grid.columns, _grid.cell).y);
    if (depot_layout::end_activates_blank(scroll_value(), blank_top, _scroll->viewport()->height()))
        activate_idx(_set_count());
    else
        set_scroll_value(_scroll->verticalScrollBar()->maximum());
}

// Pages move the view by one viewport height; the scroll bar clamps values past either end.
void Depot::page_up()
{
    if (_blocked())
        return;
    set_scroll_value(scroll_value() - _scroll->viewport()->height());
}

void Depot::page_down()
{
    if (_blocked())
        return;
    set_scroll_value(scroll_value() + _scroll->viewport()->height());
}

// ---- Set actions. ----

void Depot::initialize()
{
    // Normalizes every stored record, then drops the move, the activation and the dialog's target
    // before asking for an undo step and laying out again.
    for (PaletteRecord& record : _args->stab_ucells)
        record = depot_cell::cell_record(std::move(record));
    _held.reset();
    _current_idx.reset();
    if (_info) {
        _info->hide();
        _info->clone_cell(std::nullopt);
    }
    emit ps_history_backup(true);
    _relayout();
}

void Depot::insert_set()
{
    // On the blank cell after the last set, the current result is appended there; on a stored set,
    // `import_set` acts according to the held key.
    if (_blocked())
        return;
    if (_current_idx && *_current_idx == _set_count())
        attach_set();
    else
        import_set();
}

// Writes the working result into the stored set and stamps it now; an open dialog saves the user's
// changed fields and follows the new colors.
void Depot::_take_result(int index)
{
    depot_cell::take_result(_args->stab_ucells[size_t(index)], current_record(*_args),
                            now_seconds());
    if (detail_state())
        _info->follow_cell();
    _canvas->update();
}

// What happens to the activated set depends on `_press_key`. With 2 or 4, or `rev_import`, the
// result is written into the set. With 1, the result is inserted as a new set at that index.
// Otherwise the set is loaded into the working state, an undo step is asked for, and an image
// named in its description is opened. Afterwards key 2 toggles linking and any other key turns it
// off.
void Depot::import_set(bool rev_import)
{
    if (_blocked() || !_set_activated())
        return;
    const int index = *_current_idx;
    // Activating again scrolls the set into view and reloads the dialog before the action.
    activate_idx(index);
    if (_press_key == 2 || _press_key == 4 || rev_import) {
        _take_result(index);
    } else if (_press_key == 1) {
        attach_set(std::nullopt, index);
    } else {
        // The set is copied out of the list before it is applied.
        const PaletteRecord cell = _args->stab_ucells[size_t(index)];
        apply_imported_set(*_args, cell);
        emit ps_update(true);
        emit ps_history_backup(true);
        const ImageDesc image = check_image_desc(cell.desc);
        if (!image.path.isEmpty())
            emit ps_open_image_url(image);
    }
    if (_press_key == 2)
        link_set(!_args->sys_link_colors[1]);
    else if (_args->sys_link_colors[1])
        link_set(false);
}

// Inserts a set. A given record is normalized; with none, the current result is stored with name
// and description cleared. A negative `location_idx` passes no location to `insertion_index`.
void Depot::attach_set(std::optional<PaletteRecord> record, int location_idx)
{
    if (_blocked())
        return;
    PaletteRecord cell =
        record ? depot_cell::cell_record(std::move(*record)) : current_record(*_args);
    if (!record) {
        cell.name.clear();
        cell.desc.clear();
    }
    const std::optional<int> location =
        location_idx >= 0 ? std::optional<int>(location_idx) : std::nullopt;
    const int at = depot_layout::insertion_index(location, _set_count());
    _args->stab_ucells.insert(_args->stab_ucells.begin() + at, std::move(cell));
    // The layout must count the new set before `activate_idx` clamps the index, or the new set
    // could not be activated.
    _relayout();
    activate_idx(at);
}

// Only the index is sent; the receiver of `ps_export` writes the file.
void Depot::export_set()
{
    if (_blocked() || !_set_activated())
        return;
    emit ps_export(*_current_idx);
}

void Depot::detail_set()
{
    if (_blocked() || !_set_activated())
        return;
    // `info()` builds the dialog on first use; it is loaded before it is shown so it never shows
    // an old set.
    info()->clone_cell(_current_idx);
    _info->show();
    _info->raise();
}

void Depot::delete_set()
{
    if (_blocked() || !_set_activated())
        return;
    // Deletion here asks nothing; confirmation is `confirm_delete_set`. The relayout comes first
    // so that clamping the same index sees the shorter list.
    const int index = *_current_idx;
    _args->stab_ucells.erase(_args->stab_ucells.begin() + index);
    _relayout();
    activate_idx(index); // the next set, or the blank cell
}

void Depot::confirm_delete_set()
{
    if (_blocked() || !_set_activated())
        return;
    // The deletion runs only if the user presses OK in the modal prompt.
    prompt(_tr.delete_question, [this] { delete_set(); });
}

// The link flag lives in the shared state, so the cube table and the depot read the same value.
// The canvas repaints so the link tag appears or disappears.
void Depot::link_set(bool link)
{
    if (_blocked())
        return;
    _args->sys_link_colors[1] = link;
    _canvas->update();
    emit ps_linked(true);
}

void Depot::clean_up()
{
    // An empty depot is cleared without asking and without `ps_replacing`.
    if (!_args->stab_ucells.empty()) {
        bool confirmed = false;
        // `%1` becomes the set count. The local flag works because `prompt` runs the action before
        // it returns.
        prompt(_tr.clean_up_question.arg(_args->stab_ucells.size()),
               [&confirmed] { confirmed = true; });
        if (!confirmed)
            return;
        emit ps_replacing(true);
    }
    _args->stab_ucells.clear();
    _held.reset();
    _relayout();
    activate_idx(std::nullopt);
}

void Depot::update_index()
{
    // While linked, every change of the result is written into the activated set, stamping its
    // time.
    if (_args->sys_link_colors[1] && _set_activated())
        _take_result(*_current_idx);
    _canvas->update();
}

bool Depot::detail_state() const
{
    // True only when the dialog exists and is visible.
    return _info && _info->isVisible();
}

// The information dialog is built when it is first needed, not while the window starts.
Info* Depot::info()
{
    if (!_info) {
        _info = new Info(this, _args);
        // An applied edit changes a stored set, so the canvas repaints.
        connect(_info, &Info::ps_applied, this, [this] { _canvas->update(); });
    }
    return _info;
}

bool Depot::hide_detail()
{
    // The return value tells whether a visible dialog was hidden, so a caller knows the request
    // was used up.
    if (!detail_state())
        return false;
    _info->hide();
    return true;
}

void Depot::prompt(const QString& text, const std::function<void()>& action)
{
    // A modal warning. The action runs only for OK; Cancel or closing the box does nothing.
    QMessageBox box(QMessageBox::Warning, _tr.warning, text, QMessageBox::NoButton, this);
    QPushButton* ok = box.addButton(_tr.ok, QMessageBox::AcceptRole);
    box.addButton(_tr.cancel, QMessageBox::RejectRole);
    box.exec();
    if (box.clickedButton() == ok)
        action();
}

// ---- Clipboard and drag and drop. ----

void Depot::clipboard_cur(const QString& kind)
{
    // Any other kind is ignored.
    if (kind != QLatin1String("rgb") && kind != QLatin1String("hsv") &&
        kind != QLatin1String("hec"))
        return;
    // A held set's slot is a placeholder: the result is copied then.
    const bool from_cell = _set_activated() && !_held;
    // The activated set's colors are copied; with no stored set activated, or during a move, the
    // working color set is copied instead.
    const std::array<Color, 5> colors = from_cell ? _args->stab_ucells[size_t(*_current_idx)].colors
                                                  : _args->sys_color_set.colors();
    QApplication::clipboard()->setText(color_set_text(colors, kind, color_text_prefixes(*_args)));
}

void Depot::clipboard_in()
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime)
        return;
    // A URL on the clipboard wins over text. Only the first local path is used, and only when it
    // names an existing file; its kind chooses replace, append or refusal.
    if (mime->hasUrls() && !mime->urls().isEmpty()) {
        const QString path = window_rules::first_local_path(mime);
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return;
        switch (depot_cell::incoming_kind(path)) {
        case depot_cell::Incoming::Depot:
            emit ps_dropped(DocSource::file(path));
            break;
        case depot_cell::Incoming::Set:
            emit ps_appended(DocSource::file(path));
            break;
        case depot_cell::Incoming::Refused:
            emit ps_refused_file(path);
            break;
        }
        return;
    }
    // Text must parse as a document. Type "depot" replaces the depot, "set" appends a set, and any
    // other type is ignored.
    const std::optional<nlohmann::ordered_json> document = pasted_document(mime->text());
    if (!document)
        return;
    const auto& type = (*document)["type"];
    if (type == "depot")
        emit ps_dropped(DocSource::parsed(*document));
    else if (type == "set")
        emit ps_appended(DocSource::parsed(*document));
}

QString Depot::write_drag_document(std::optional<int> index) const
{
    // No index gives a document of the whole depot; an index outside the stored sets gives an
    // empty string, which `_drag_out` takes as nothing to drag.
    if (!index)
        return ::write_drag_document(*_args, _args->stab_ucells, true);
    if (*index < 0 || *index >= _set_count())
        return QString();
    return ::write_drag_document(*_args, {_args->stab_ucells[size_t(*index)]}, false);
}

void Depot::_drag_out(std::optional<int> index)
{
    const QString path = write_drag_document(index);
    if (path.isEmpty())
        return;
    // The last argument tells the helper whether the whole depot is dragged.
    _drops.drag_out(this, path, !index);
}

void Depot::dragEnterEvent(QDragEnterEvent* event)
{
    // The drag handler decides acceptance with the filter given in the constructor.
    _drops.enter(event);
}

void Depot::dragMoveEvent(QDragMoveEvent* event)
{
    _drops.move(event);
}

void Depot::dragLeaveEvent(QDragLeaveEvent*)
{
    _drops.leave();
}

void Depot::dropEvent(QDropEvent* event)
{
    // An empty path means the drop was refused.
    const QString path = _drops.drop(event);
    if (path.isEmpty())
        return;
    // Refused kinds were filtered out when the drag entered, so anything not a depot is appended
    // as a set.
    if (depot_cell::incoming_kind(path) == depot_cell::Incoming::Depot)
        emit ps_dropped(DocSource::file(path));
    else
        emit ps_appended(DocSource::file(path));
}

// ---- Keys. ----

void Depot::_set_key_state(int state)
{
    // State 3 shows a closed hand, since it turns a left press into drag scrolling; any other held
    // state shows a pointing hand.
    _press_key = state;
    if (state == 3)
        setCursor(Qt::ClosedHandCursor);
    else if (state != 0)
        setCursor(Qt::PointingHandCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void Depot::keyPressEvent(QKeyEvent* event)
{
    // Keys that map to state 0 are ignored, so they reach the parent widgets.
    const int state = window_rules::held_key_state(event->key(), true);
    _set_key_state(state);
    if (state == 0)
        event->ignore();
    else
        event->accept();
}

void Depot::keyReleaseEvent(QKeyEvent* event)
{
    // Any key release clears the state, even of a key that did not set it; the event still goes on
    // to the parents.
    _set_key_state(0);
    event->ignore();
}

// ---- Mouse on the contents. ----

bool Depot::eventFilter(QObject* watched, QEvent* event)
{
    // Only the canvas is intercepted. Returning true keeps the canvas's own handling from running
    // after the depot's.
    if (watched != _canvas)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        _paint_canvas(static_cast<QPaintEvent*>(event));
        return true;
    case QEvent::MouseButtonPress:
        _press(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        _move_pointer(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        _release(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonDblClick:
        _double_click(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::ToolTip:
        _tooltip(static_cast<QHelpEvent*>(event));
        return true;
    case QEvent::ContextMenu:
        _context_menu(static_cast<QContextMenuEvent*>(event));
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void Depot::_paint_canvas(QPaintEvent* event)
{
    // Painting goes through the simulated vision frame, like a single cell.
    SimulatedFrame frame(_canvas, _vision);
    QPainter painter(frame.device());
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    const int cell = _grid.cell;
    const int columns = _grid.columns;
    const int count = _cell_count();
    const bool linked = _args->sys_link_colors[1];
    const QColor ground = _canvas->palette().color(_canvas->backgroundRole());
    const QRect area = event->rect();
    // Only rows touching the dirty rectangle are drawn. With 100-pixel cells and an area from y
    // 250 to 449, rows 2 to 4 are painted.
    const int first_row = std::max(0, area.top() / cell);
    const int last_row = area.bottom() / cell;
    // Only the rows in the repainted area are drawn, so a long depot costs what a short one does.
    for (int row = first_row; row <= last_row; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int index = row * columns + column;
            if (index >= count)
                break;
            // While a set floats, its slot stays empty and the set is drawn later at the pointer,
            // on top of the grid.
            if (_held && _held->floats && index == _held->slot)
                continue; // the placeholder
            const PaletteRecord* record =
                index < _set_count() ? &_args->stab_ucells[size_t(index)] : nullptr;
            paint_unit_cell(painter, QRectF(column * cell, row * cell, cell, cell), record,
                            _current_idx == index, linked, *_args, ground);
        }
    }
    if (_held && _held->floats) {
        // The floating cell is centered on the pointer and drawn as activated.
        const QRectF at(_held->floating.x() - cell / 2.0, _held->floating.y() - cell / 2.0, cell,
                        cell);
        paint_unit_cell(painter, at, &_args->stab_ucells[size_t(_held->slot)], true, linked,
                        *_args, ground);
    }
}

void Depot::_press(QMouseEvent* event)
{
    const QPoint pos = event->pos();
    const Qt::MouseButton button = event->button();
    // With key state 2, a left press drags the whole depot out, before any hit test.
    if (_press_key == 2 && button == Qt::LeftButton) {
        _drag_out(std::nullopt);
        return;
    }
    const depot_layout::Hit hit =
        depot_layout::hit_test(pos.x(), pos.y(), _grid.cell, _grid.columns, _cell_count());
    // A press beside the columns drops the activation, even when it starts a scroll drag.
    if (hit.kind == depot_layout::Hit::OutsideColumns) {
        activate_idx(std::nullopt);
        return;
    }
    if (button == Qt::MiddleButton || (_press_key == 3 && button == Qt::LeftButton)) {
        // The anchor is the scroll value plus the pointer's y in depot coordinates, which do not
        // move with scrolling. A move sets the scroll to the anchor less the new y: scroll 300 and
        // y 50 give 350, so moving to y 80 scrolls to 270.
        _drag_scroll_start = scroll_value() + _canvas->mapTo(this, pos).y();
        if (button == Qt::MiddleButton)
            setCursor(Qt::ClosedHandCursor);
        return;
    }
    // A press below the last cell drops the activation.
    if (hit.kind == depot_layout::Hit::PastLastCell) {
        activate_idx(std::nullopt);
        return;
    }
    if (_held) {
        // A second button during a move puts the held set back.
        _end_move();
        activate_idx(hit.index);
        return;
    }
    activate_idx(hit.index);
    // Only a left press on a stored set holds it; the blank cells cannot be moved.
    if (button == Qt::LeftButton && hit.index < _set_count()) {
        Held held;
        held.slot = hit.index;
        held.press = pos;
        held.floating = pos;
        _held = held;
    }
}

void Depot::_move_pointer(QMouseEvent* event)
{
    // After a double-click nothing follows the pointer until the button is released.
    if (_double_clicking)
        return;
    const QPoint pos = event->pos();
    // With key state 1, moving a held set drags that set out of the window. The move ends first so
    // the list is left as it is.
    if (_held && _press_key == 1) {
        const int index = _held->slot;
        _end_move();
        _drag_out(index);
        _set_key_state(0);
        return;
    }
    if (_held) {
        // The set floats only once the pointer has left the dead zone, which depends on the cell
        // size, around the press, so a plain click never reorders.
        if (!_held->left_dead_zone) {
            if (!depot_layout::beyond_dead_zone(
                    {double(_held->press.x()), double(_held->press.y())},
                    {double(pos.x()), double(pos.y())}, _grid.cell))
                return;
            _held->left_dead_zone = true;
        }
        const QPoint in_view = _canvas->mapTo(this, pos);
        // The pointer is kept inside the visible depot before the target slot is found, so a drag
        // past an edge targets the cells at that edge, with no slot found outside the grid.
        const Point kept = depot_layout::clamp_into_view({double(in_view.x()), double(in_view.y())},
                                                         width(), height(), _grid.cell);
        const QPoint target =
            _canvas->mapFrom(this, QPoint(int(std::lround(kept.x)), int(std::lround(kept.y))));
        const std::optional<int> slot = depot_layout::move_slot(target.x(), target.y(), _grid.cell,
                                                                _grid.columns, _set_count());
        // The list itself is reordered while dragging, and the activation follows the held set so
        // it stays in view.
        if (slot && *slot != _held->slot) {
            depot_layout::move_item(_args->stab_ucells, _held->slot, *slot);
            _held->slot = *slot;
            activate_idx(*slot);
        }
        // Activation may have scrolled: the pointer is where it is on the screen.
        _held->floating = _canvas->mapFrom(this, in_view);
        _held->floats = true;
        _canvas->update();
        return;
    }
    if (_drag_scroll_start)
        set_scroll_value(*_drag_scroll_start - _canvas->mapTo(this, pos).y());
}

void Depot::_release(QMouseEvent*)
{
    // A release ends a double-click, a drag scroll, with the cursor restored for the held key, and
    // a move.
    _double_clicking = false;
    if (_drag_scroll_start) {
        _drag_scroll_start.reset();
        setCursor(_press_key == 3 ? Qt::ClosedHandCursor : Qt::ArrowCursor);
    }
    if (_held)
        _end_move();
}

// The list was already reordered during the move, so ending it only drops the hold and repaints.
void Depot::_end_move()
{
    _held.reset();
    _canvas->update();
}

void Depot::_double_click(QMouseEvent* event)
{
    // Only left double-clicks act.
    if (event->button() != Qt::LeftButton)
        return;
    // The second press of a double-click has taken the set up again; it stays where it is.
    if (_held)
        _end_move();
    // Blocks `_move_pointer` until the release, so the double-click cannot start a move or a
    // scroll.
    _double_clicking = true;
    const QPoint pos = event->pos();
    const depot_layout::Hit hit =
        depot_layout::hit_test(pos.x(), pos.y(), _grid.cell, _grid.columns, _cell_count());
    if (hit.kind != depot_layout::Hit::Cell) {
        activate_idx(std::nullopt);
        return;
    }
    // A blank cell takes a copy of the current result; a stored set is imported according to the
    // held key.
    activate_idx(hit.index);
    if (hit.index == _set_count())
        attach_set();
    else
        import_set();
}

void Depot::_tooltip(QHelpEvent* event)
{
    const depot_layout::Hit hit = depot_layout::hit_test(event->pos().x(), event->pos().y(),
                                                         _grid.cell, _grid.columns, _cell_count());
    if (hit.kind != depot_layout::Hit::Cell) {
        QToolTip::hideText();
        return;
    }
    // Blank cells and unnamed sets show the default name.
    const QString name =
        hit.index < _set_count() ? _args->stab_ucells[size_t(hit.index)].name : QString();
    // The same context and text as the dialog's default name, so both share one translation.
    QToolTip::showText(
        event->globalPos(),
        name.isEmpty() ? QCoreApplication::translate("Info", "Pallisto Color Set") : name, _canvas);
}

// ---- Menu, shortcuts and texts. ----

void Depot::_build_menu()
{
    // The actions are made without text; `update_text` sets them, so a language change needs no
    // rebuilding.
    _menu = new QMenu(this);
    _act_undo = _menu->addAction(QString());
    _act_redo = _menu->addAction(QString());
    _menu->addSeparator();
    _act_paste = _menu->addAction(QString());
    _act_copy_rgb = _menu->addAction(QString());
    _act_copy_hsv = _menu->addAction(QString());
    _act_copy_hec = _menu->addAction(QString());
    _menu->addSeparator();
    _act_zoom_in = _menu->addAction(QString());
    _act_zoom_out = _menu->addAction(QString());
    _menu->addSeparator();
    _act_replace = _menu->addAction(QString());
    _act_rev_replace = _menu->addAction(QString());
    _act_export = _menu->addAction(QString());
    _act_insert = _menu->addAction(QString());
    _act_append = _menu->addAction(QString());
    _act_delete = _menu->addAction(QString());
    _act_link = _menu->addAction(QString());
    _act_detail = _menu->addAction(QString());

    connect(_act_undo, &QAction::triggered, this, [this] { emit ps_undo(true); });
    connect(_act_redo, &QAction::triggered, this, [this] { emit ps_undo(false); });
    connect(_act_paste, &QAction::triggered, this, &Depot::clipboard_in);
    connect(_act_copy_rgb, &QAction::triggered, this,
            [this] { clipboard_cur(QStringLiteral("rgb")); });
    connect(_act_copy_hsv, &QAction::triggered, this,
            [this] { clipboard_cur(QStringLiteral("hsv")); });
    connect(_act_copy_hec, &QAction::triggered, this,
            [this] { clipboard_cur(QStringLiteral("hec")); });
    // Zoom in uses `zoom_step` as the ratio and zoom out its reciprocal.
    connect(_act_zoom_in, &QAction::triggered, this, [this] { zoom(_args->zoom_step); });
    connect(_act_zoom_out, &QAction::triggered, this, [this] { zoom(1.0 / _args->zoom_step); });
    connect(_act_replace, &QAction::triggered, this, [this] { import_set(); });
    connect(_act_rev_replace, &QAction::triggered, this, [this] { import_set(true); });
    connect(_act_export, &QAction::triggered, this, &Depot::export_set);
    // Inserts the current result before the activated set; with no stored set activated it does
    // nothing.
    connect(_act_insert, &QAction::triggered, this, [this] {
        if (_set_activated())
            attach_set(std::nullopt, *_current_idx);
    });
    connect(_act_append, &QAction::triggered, this, [this] { attach_set(); });
    // The menu's delete asks nothing.
    connect(_act_delete, &QAction::triggered, this, &Depot::delete_set);
    connect(_act_link, &QAction::triggered, this, [this] { link_set(!_args->sys_link_colors[1]); });
    connect(_act_detail, &QAction::triggered, this, &Depot::detail_set);
}

void Depot::_context_menu(QContextMenuEvent* event)
{
    // The link action's text shows the present state. Actions that need a stored set are hidden
    // without one, while undo, redo, paste, zoom and append stay visible.
    _act_link->setText(_args->sys_link_colors[1] ? _tr.unlink : _tr.link);
    const bool set = _set_activated();
    for (QAction* action :
         {_act_copy_rgb, _act_copy_hsv, _act_copy_hec, _act_replace, _act_rev_replace, _act_export,
          _act_insert, _act_delete, _act_link, _act_detail})
        action->setVisible(set);
    // `popup` does not block, so the menu acts through the signals connected in `_build_menu`.
    _menu->popup(event->globalPos());
}

void Depot::_func_tr_()
{
    _tr.undo = QCoreApplication::translate("Wheel", "Undo");
    _tr.redo = QCoreApplication::translate("Wheel", "Redo");
    _tr.paste = QCoreApplication::translate("Wheel", "Paste");
    _tr.copy_rgb = QCoreApplication::translate("Depot", "Copy RGB");
    _tr.copy_hsv = QCoreApplication::translate("Depot", "Copy HSV");
    _tr.copy_hec = QCoreApplication::translate("Depot", "Copy Hex Code");
    _tr.zoom_in = QCoreApplication::translate("Board", "Zoom In");
    _tr.zoom_out = QCoreApplication::translate("Board", "Zoom Out");
    _tr.replace = QCoreApplication::translate("Depot", "Replace Color (DK)");
    _tr.rev_replace = QCoreApplication::translate("Depot", "Rev-Replace Color (Alt+DK)");
    _tr.export_set = QCoreApplication::translate("Depot", "Export Color Set");
    _tr.insert = QCoreApplication::translate("Depot", "Insert Color Set  (Shift+DK)");
    _tr.append = QCoreApplication::translate("Depot", "Append Color Set");
    _tr.del = QCoreApplication::translate("Depot", "Delete Color Set");
    _tr.link = QCoreApplication::translate("Depot", "Link with Result (Ctrl+DK)");
    _tr.unlink = QCoreApplication::translate("Depot", "Un-Link with Result (Ctrl+DK)");
    _tr.detail = QCoreApplication::translate("Depot", "Show Detail");
    _tr.warning = QCoreApplication::translate("Info", "Warning");
    _tr.ok = QCoreApplication::translate("Info", "OK");
    _tr.cancel = QCoreApplication::translate("Info", "Cancel");
    _tr.delete_question =
        QCoreApplication::translate("Info", "The selected color set will be removed from depot.");
    _tr.clean_up_question = QCoreApplication::translate(
        "Info", "All %1 color sets will be removed from the depot. A backup of the depot is kept "
                "in the History/Depots folder of the store.");
    // The dialog's cache is refreshed only when the dialog already exists; a new dialog fills its
    // own.
    if (_info)
        _info->_func_tr_();
}

void Depot::update_text()
{
    _act_undo->setText(_tr.undo);
    _act_redo->setText(_tr.redo);
    _act_paste->setText(_tr.paste);
    _act_copy_rgb->setText(_tr.copy_rgb);
    _act_copy_hsv->setText(_tr.copy_hsv);
    _act_copy_hec->setText(_tr.copy_hec);
    _act_zoom_in->setText(_tr.zoom_in);
    _act_zoom_out->setText(_tr.zoom_out);
    _act_replace->setText(_tr.replace);
    _act_rev_replace->setText(_tr.rev_replace);
    _act_export->setText(_tr.export_set);
    _act_insert->setText(_tr.insert);
    _act_append->setText(_tr.append);
    _act_delete->setText(_tr.del);
    _act_link->setText(_args->sys_link_colors[1] ? _tr.unlink : _tr.link);
    _act_detail->setText(_tr.detail);
    if (_info) {
        _info->update_text();
        // The dialog is reloaded so its defaults show in the new language; any field text not yet
        // applied is lost.
        _info->clone_cell(_info->target());
    }
}

void Depot::update_skey()
{
    // Looks up the key sequences bound to a named command in the shared keymap list.
    const auto keys = [this](const char* label) {
        return _args->shortcut_keymaps.at(size_t(keymap_index(label)));
    };
    // Binding again replaces the earlier shortcuts. "Delete" removes at once while "Delete_Ver"
    // asks first, and "Copy" copies the hex code.
    _keys->bind({{keys("Clipboard_Set_RGB"), [this] { clipboard_cur(QStringLiteral("rgb")); }},
                 {keys("Clipboard_Set_HSV"), [this] { clipboard_cur(QStringLiteral("hsv")); }},
                 {keys("Clipboard_Set_Hec"), [this] { clipboard_cur(QStringLiteral("hec")); }},
                 {keys("End"), [this] { page_end(); }},
                 {keys("PageUp"), [this] { page_up(); }},
                 {keys("PageDown"), [this] { page_down(); }},
                 {keys("Insert"), [this] { insert_set(); }},
                 {keys("Delete"), [this] { delete_set(); }},
                 {keys("Delete_Ver"), [this] { confirm_delete_set(); }},
                 {keys("Show_Info"), [this] { detail_set(); }},
                 {keys("Copy"), [this] { clipboard_cur(QStringLiteral("hec")); }},
                 {keys("Paste"), [this] { clipboard_in(); }}});
}

QShortcut* Depot::shortcut(const QString& key) const
{
    // The binder owns the shortcuts; they are looked up by key name.
    return _keys->shortcut(key);
}

void Depot::set_vision(const VisionFilter* filter)
{
    // Only the canvas repaints; the dialog's preview keeps its own vision setting.
    _vision = filter;
    _canvas->update();
}
