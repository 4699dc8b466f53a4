/*
 * Shows a picture in the work area and lets the user pick the five colors and their assistant
 * points from it. Requests go to an Image3C worker thread through _start, which stores the command
 * and its arguments on the worker and starts it. The worker's signals come back to _on_describe,
 * _on_progress, _on_finished, _on_enhanced, _on_extracts and _on_failed, and the end of its thread
 * calls _on_idle. Frames arrive with scaled halves that paintEvent chooses between for the current
 * Placement. Finished frames are kept in _received under a byte budget so that switching
 * categories can reuse them. Marker locations and colors live in the shared Args, which the mouse
 * handlers edit and the ps_ signals announce, while _locked and _display_in_use block any step
 * that would drop the display data from under a running worker.
 */
#include "wgets/image.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTemporaryDir>
#include <QUrl>
#include <QWheelEvent>

#include "clibs/image3c.h"
#include "pacore/color/grid.h"
#include "pacore/image/image_decode.h"
#include "pacore/state/args.h"
#include "wgets/general.h"
#include "pacore/views/info_circles.h"
#include "pacore/image/save_image.h"
#include "pacore/views/wheel_geom.h"
#include "pacore/views/window_rules.h"

namespace {

// Shortcut indexes of the keymap that the view binds: copy the displayed image, paste.
constexpr std::array<int, 2> kShortcutOrder{45, 46};

// A fraction of the picture as a percentage for the status: 0.256 is passed on as 25.6 and written
// with one decimal.
QString percent_text(double fraction)
{
    return one_decimal_text(fraction * 100.0);
}

// The arguments of an init command that carries a script. A script without a name gives an empty
// list, so _start leaves _init_with_script false. Otherwise the list holds one element, itself a
// list of the name followed by the value when that value is valid, e.g. ["CROP", [x, y, w, h]].
QVariantList script_args(const ImageScript& script)
{
    if (script.name.isEmpty())
        return {};
    QVariantList item{script.name};
    if (script.value.isValid())
        item.append(script.value);
    return {QVariant(item)};
}

// Copied into a QVariantList so that the whole vector travels as one QVariant among the worker's
// arguments.
QVariantList int_list(const std::vector<int>& values)
{
    QVariantList list;
    for (int v : values)
        list.append(v);
    return list;
}

// The same for doubles, used for the separations of an enhance command.
QVariantList double_list(const std::vector<double>& values)
{
    QVariantList list;
    for (double v : values)
        list.append(v);
    return list;
}

} // namespace

// Sets the dynamic property "class" of the parent to WorkArea. The worker is made at once and its
// signals are wired before any request can start it. The progress bar and the icon stay hidden
// until a load shows them. The file dialogs default to Qt's own and can be swapped through
// set_file_dialogs. The menu's actions are made empty here and get their texts from
// update_action_text each time the menu opens.
Image::Image(Args* args, QWidget* parent) : QWidget(parent), _args(args)
{
    if (parent)
        parent->setProperty("class", QStringLiteral("WorkArea"));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);

    // An empty path when the Args hold no temporary folder.
    const QString temp_dir = _args->global_temp_dir ? _args->global_temp_dir->path() : QString();
    _worker = std::make_unique<Image3C>(temp_dir);
    connect(_worker.get(), &Image3C::ps_describe, this, &Image::_on_describe);
    connect(_worker.get(), &Image3C::ps_proceses, this, &Image::_on_progress);
    connect(_worker.get(), &Image3C::ps_finished, this, &Image::_on_finished);
    connect(_worker.get(), &Image3C::ps_enhanced, this, &Image::_on_enhanced);
    connect(_worker.get(), &Image3C::ps_extracts, this, &Image::_on_extracts);
    connect(_worker.get(), &Image3C::ps_failed, this, &Image::_on_failed);
    // When the worker's thread stops, _on_idle may start the category that was chosen while it
    // ran.
    connect(_worker.get(), &QThread::finished, this, &Image::_on_idle);

    _tip = new QLabel(this);
    _tip->setObjectName(QStringLiteral("lab_tip"));
    _tip->setWordWrap(true);
    _tip->setAlignment(Qt::AlignCenter);
    _bar = new QProgressBar(this);
    _bar->setObjectName(QStringLiteral("pbar_load"));
    _bar->setRange(0, 100);
    _bar->setTextVisible(false);
    _icon = new QLabel(this);
    _icon->setObjectName(QStringLiteral("lab_icon"));
    _icon->setScaledContents(true);
    _bar->hide();
    _icon->hide();
    // Leaves the icon empty; _load_icon_if_needed reads the large picture the first time the
    // loading screen shows.
    init_icon();

    _open_dialog = [this](const QString& title, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileName(this, title, folder, filter);
    };
    _save_dialog = [this](const QString& title, const QString& folder, const QString& filter,
                          QString* selected_filter) {
        return QFileDialog::getSaveFileName(this, title, folder, filter, selected_filter);
    };

    // The texts exist before anything can show a warning or a stage.
    _func_tr_();
    _build_menu();
}

// The worker is stopped and joined before the view's children go.
Image::~Image()
{
    _worker.reset();
}

bool Image::has_image() const
{
    // True from the first accepted open. An open from a path sets it only once the worker has
    // decoded the file, when _on_finished calls _apply_open.
    return _opened;
}

void Image::set_file_dialogs(FileDialog open_dialog, SaveDialog save_dialog)
{
    _open_dialog = std::move(open_dialog);
    _save_dialog = std::move(save_dialog);
}

QString Image::stage_text() const
{
    // The current stage text, or the open hint while no picture is open.
    return _tip->text();
}

int Image::progress() const
{
    // The percent 0..100 that the worker last reported for the running step.
    return _bar->value();
}

// ---- Opening. ----

void Image::_warning(const QString& text)
{
    // Window-modal and not waited for: the worker's answers keep arriving while it is shown.
    auto* box = new QMessageBox(QMessageBox::Warning, _tr.error, text, QMessageBox::NoButton, this);
    // A single OK button; the box deletes itself on close, so repeated warnings leave nothing
    // behind.
    box->addButton(_tr.ok, QMessageBox::AcceptRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

// True (after the busy warning) when a request must be refused.
bool Image::_busy_refused(bool check_running, bool check_lock)
{
    // check_running refuses while the worker thread runs. check_lock refuses while a
    // transformation owns the display, that is from enhance_image until _on_enhanced or _on_failed
    // clears _locked.
    if ((check_running && _worker->isRunning()) || (check_lock && _locked)) {
        _warning(_tr.busy);
        return true;
    }
    return false;
}

void Image::_start(const QVariant& command, const QVariantList& args)
{
    // Only a string command has a name. A category number passed by _start_current_category leaves
    // the name empty, so it counts neither as a display command nor as an init.
    const QString name = command.type() == QVariant::String ? command.toString() : QString();
    // Every named command but init and open (extract and the enhance and cover transformations)
    // reads the display data sent by _prepare_display_source. _display_in_use is true only while
    // one of these runs.
    _display_command =
        !name.isEmpty() && name != QLatin1String("init") && name != QLatin1String("open");
    // Remembered so that _on_failed can retry a refused script with a plain init.
    _init_with_script = name == QLatin1String("init") && !args.isEmpty();
    // The command reaches the worker through its fields before start, so it must be set while the
    // thread is idle; every caller checks isRunning first.
    _worker->run_category = command;
    _worker->run_args = args;
    _worker->start();
}

void Image::open_image(const QString& path,
                       const std::vector<std::vector<ImageLocation>>& with_full_locs)
{
    // The current picture and its markers stay until the worker has decoded the file.
    _open(Source::Path, path, QImage(), ImageScript(), with_full_locs);
}

void Image::open_image_direct(const QImage& image)
{
    // A picture already in memory, checked and handed to the worker here without a decode step.
    _open(Source::Direct, QString(), image, ImageScript(), {});
}

void Image::open_script(const ImageScript& script)
{
    // A script reworks the open picture, so it needs one and a shown view.
    if (isHidden() || !_opened)
        return;
    _open(Source::Script, QString(), QImage(), script, {});
}

bool Image::_display_in_use() const
{
    return _display_command && _worker->isRunning();
}

void Image::_open(Source source, const QString& path, const QImage& image,
                  const ImageScript& script,
                  const std::vector<std::vector<ImageLocation>>& with_full_locs)
{
    // Both a running worker and a transformation lock refuse an open.
    if (_busy_refused(true, true))
        return;
    // The worker keeps its data in the temporary folder, so opening stops when that folder cannot
    // be made.
    if (!_args->check_temp_dir()) {
        _warning(_tr.no_temp_dir);
        return;
    }
    if (source == Source::Path) {
        // Decoded on the worker thread; the rest of opening follows the decoded picture.
        _pending_open = with_full_locs;
        // Stage 1 gives the loading text. paintEvent shows the loading screen for as long as
        // _pending_open is set, even before any picture was opened.
        _stage = 1;
        _tip->setText(_tr.stages.value(_stage));
        _bar->setValue(0);
        // Code 0 in _on_finished completes the open through _apply_open; _on_failed drops the
        // pending open and keeps the old picture.
        _start(QStringLiteral("open"), {path});
        update();
        return;
    }
    if (source == Source::Direct) {
        // A null picture is reported as broken, with the empty-image text as detail. Otherwise
        // check_image_size returns an error text for a size it refuses, or an empty text when the
        // size is accepted.
        const QString error = image.isNull() ? _tr.empty_image
                                             : check_image_size(image.width(), image.height());
        if (!error.isEmpty()) {
            _warning((image.isNull() ? _tr.broken : _tr.too_large) + QLatin1Char('\n') +
                     _tr.detail + QLatin1Char('\n') + error);
            return;
        }
        // The direct picture becomes the worker's base image now, and the init below prepares it.
        _worker->set_base_image(image);
    }
    // Clears the old picture's state and applies any locations given with the open. The derived
    // frames that the worker holds for the old base are dropped as well.
    _apply_open(with_full_locs);
    _worker->discard_derived();
    // ZOOM and CROP scripts change the picture's geometry, so the placement is reset and
    // paintEvent fits the picture again. Other scripts keep the user's zoom and position, and
    // opens from a file or memory always reset it.
    const bool keeps_place = source == Source::Script && script.name != QLatin1String("ZOOM") &&
                             script.name != QLatin1String("CROP");
    if (!keeps_place)
        _placement.reset();
    _stage = 1;
    _tip->setText(_tr.stages.value(_stage));
    _bar->setValue(0);
    // init with the script's arguments, or with none for a direct picture.
    _start(QStringLiteral("init"), script_args(script));
    // Marks an undo point for the new picture state.
    emit ps_history_backup(true);
    update();
}

void Image::_apply_open(const std::vector<std::vector<ImageLocation>>& with_full_locs)
{
    // Forgets everything tied to the old picture: the ready codes, the kept frames, the base, the
    // shown frame and the crop. Category and channel go back to 0, and ps_image_changed announces
    // the change.
    _opened = true;
    _ready.clear();
    _received.clear();
    _rgb_ready = false;
    _base = QImage();
    _derived = ImageFrame();
    // A frame code of -1 means nothing is shown, so paintEvent keeps the loading screen up until a
    // frame of the chosen category arrives.
    _set_frame(ImageFrame(), -1);
    // -1 makes _prepare_display_source send the next shown frame to the worker.
    _source_code = -1;
    _crop_armed = false;
    _crop_rect.reset();
    _args->sys_category = 0;
    _args->sys_channel = 0;
    emit ps_image_changed(true);
    // No assistant point is active. Every marker is cleared before the given locations are
    // applied.
    _args->sys_activated_assit_idx = -1;
    _reset_marker_locations();

    // Locations count only as five entries, one for each color. entry[0] is the color's own
    // location and the rest are its assistant points. An empty entry leaves that color without
    // markers. The assistant list is copied only when its length matches, e.g. an entry of 1 + 3
    // locations for a color that has 3 assistant records; any other count leaves all of them
    // unset.
    if (with_full_locs.size() == 5) {
        for (std::size_t i = 0; i < 5; ++i) {
            const auto& entry = with_full_locs[i];
            if (entry.empty())
                continue;
            // An unset first location keeps the color's location cleared.
            if (entry[0])
                _args->sys_color_locs[i] = entry[0];
            auto& assit = _args->sys_assit_color_locs[i];
            if (entry.size() - 1 == assit.size())
                std::copy(entry.begin() + 1, entry.end(), assit.begin());
        }
    }
}

void Image::_reset_marker_locations()
{
    // Each color loses its location and gets one empty assistant location for each of its
    // assistant records, so the two lists start equally long.
    for (std::size_t i = 0; i < 5; ++i) {
        _args->sys_color_locs[i].reset();
        _args->sys_assit_color_locs[i].assign(_args->sys_grid_assitlocs[i].size(), ImageLocation{});
    }
}

// The filter of the open and cover dialogs takes GIF too (its first frame); the save dialog's
// leaves it out, since GIF is not written.
QString Image::_image_filter(bool for_saving) const
{
    // Each {} stands for one translated name of filter_names, filled in order. The save format has
    // six places, so the seventh name, GIF, goes unused there; the open format takes all seven.
    const QString format =
        for_saving ? QStringLiteral("{} (*.png *.bmp *.jpg *.jpeg *.tif *.tiff *.webp);; {} "
                                    "(*.png);; {} (*.bmp);; {} (*.jpg *.jpeg);; {} (*.tif "
                                    "*.tiff);; {} (*.webp)")
                   : QStringLiteral("{} (*.png *.bmp *.jpg *.jpeg *.tif *.tiff *.webp *.gif);; {} "
                                    "(*.png);; {} (*.bmp);; {} (*.jpg *.jpeg);; {} (*.tif "
                                    "*.tiff);; {} (*.webp);; {} (*.gif)");
    QString filter = format;
    for (const QString& name : _tr.filter_names) {
        // Filling stops once no place is left, so surplus names are ignored.
        const int place = filter.indexOf(QLatin1String("{}"));
        if (place < 0)
            break;
        filter.replace(place, 2, name);
    }
    return filter;
}

void Image::open_image_dialog()
{
    // Only while shown, so a shortcut or menu aimed at a hidden view does nothing.
    if (isHidden())
        return;
    // The dialog starts in the folder last used for images, and the chosen file's folder is stored
    // for the next time.
    const QString path = _open_dialog(_tr.open_title, _args->usr_image, _image_filter(false));
    if (path.isEmpty())
        return;
    _args->usr_image = QFileInfo(path).absolutePath();
    open_image(path);
}

void Image::clipboard_in()
{
    if (isHidden())
        return;
    // Null when the clipboard gives no data.
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime)
        return;
    // File links win over picture data. Only the first local path is tried, and only when
    // openable_image_path accepts it and it names an existing file.
    if (mime->hasUrls()) {
        const QString path = window_rules::first_local_path(mime);
        if (openable_image_path(path, false) && QFileInfo(path).isFile())
            open_image(path);
        return;
    }
    if (mime->hasImage()) {
        if (_worker->isRunning()) { // the worker's folder is written by the running command
            _warning(_tr.busy);
            return;
        }
        // The pasted picture is written into the worker's folder and opened from there like any
        // file, so it is decoded on the worker thread. An empty path means it could not be
        // written, and nothing opens.
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        const QString path = _worker->save_load_data(image);
        if (!path.isEmpty())
            open_image(path);
    }
}

// ---- Worker answers. ----

void Image::_on_describe(int stage)
{
    // The stage number picks the text; a number outside the list gives an empty text.
    _stage = stage;
    _tip->setText(_tr.stages.value(stage));
    update();
}

void Image::_on_progress(int percent)
{
    _bar->setValue(percent);
    update();
}

void Image::_on_finished(int code, const ImageFrame& frame)
{
    // An open from a path completes only on code 0, the decoded base picture. The old state goes,
    // the markers that came with the open are applied, and the reset placement fits the new
    // picture.
    if (_pending_open && code == 0) {
        // Copied out, since the optional is reset before _apply_open reads the locations.
        const auto locs = *_pending_open;
        _pending_open.reset();
        _apply_open(locs);
        _placement.reset();
        emit ps_history_backup(true);
    }
    // The codes that have finished. _on_failed checks whether this set is empty to tell that an
    // init with a script made nothing.
    _ready.insert(code);
    // Code 0 carries the full base image, whose pixels _pixel samples for picking and checking
    // colors.
    if (code == 0) {
        _base = frame.full;
        _rgb_ready = true;
    }
    // Only codes that are multiples of 10 are kept for reuse.
    if (code % 10 == 0)
        _keep_received(code, frame);
    // The frame is shown only when it belongs to the category and channel chosen now and no
    // transformation or display command owns the shown picture. Otherwise it only waits in
    // _received, if it is kept at all.
    if (code == image_code(_args->sys_category, _args->sys_channel) && !_locked &&
        !_display_in_use()) {
        _derived = frame;
        _set_frame(frame, code);
    }
    // Any finished frame ends a crop in progress, and the next home is a plain fit again.
    _crop_armed = false;
    _crop_rect.reset();
    _home_flag = false;
    update();
}

// Stores the frame with a fresh use stamp. Then it evicts the least recently used codes until the
// total is within ImageEngine::cache_budget for the base image's size. Codes 0 and 40 and the code
// just stored are never evicted. The loop also stops when nothing evictable is left, so the total
// can stay above the budget.
void Image::_keep_received(int code, const ImageFrame& frame)
{
    _received[code] = Received{frame, ++_clock};
    const std::size_t budget = ImageEngine::cache_budget(std::size_t(_base.sizeInBytes()));
    for (;;) {
        // Example with only codes 10 (used 3, 60 MB), 20 (used 5, 60 MB) and a new 30 (40 MB)
        // under a budget of 100 MB: the first pass totals 160 and drops 10, the next totals 100
        // and stops.
        std::size_t total = 0;
        auto oldest = _received.end();
        for (auto it = _received.begin(); it != _received.end(); ++it) {
            // The base image is held anyway; categories 0 and 4 share one frame.
            if (it.key() != 40)
                total += it.value().frame.bytes() - (it.key() == 0 ? it.value().frame.full.sizeInBytes() : 0);
            if (it.key() != code && it.key() != 0 && it.key() != 40 &&
                (oldest == _received.end() || it.value().used < oldest.value().used))
                oldest = it;
        }
        if (total <= budget || oldest == _received.end())
            break;
        _received.erase(oldest);
    }
}

// Shows a received category image at once; false when it must be asked from the worker.
bool Image::_show_received(int code)
{
    // A hit refreshes the use stamp, so a frame shown again is the last to be evicted, and it
    // marks the code ready.
    auto found = _received.find(code);
    if (found == _received.end())
        return false;
    found.value().used = ++_clock;
    _derived = found.value().frame;
    _set_frame(_derived, code);
    _ready.insert(code);
    return true;
}

// The worker is idle again: a category chosen while it was busy is made now.
void Image::_on_idle()
{
    // isRunning can still be true when QThread::finished arrives, and the short wait lets the
    // thread end so that the start below does not find it busy.
    if (_worker->isRunning())
        _worker->wait(100); // the thread is past its last step
    // Nothing to make without a picture, while a file is still being decoded, while hidden
    // (showEvent makes it later) or while a transformation owns the display.
    if (!_opened || _pending_open || isHidden() || _locked)
        return;
    _start_current_category();
}

void Image::_prepare_display_source()
{
    // The shown frame goes to the worker as display data only when it differs from the one sent
    // last. Setting _source_code to -1 forces it to be sent again.
    if (_source_code != _frame_code) {
        _worker->show_image(_derived.full);
        _source_code = _frame_code;
    }
}

void Image::_on_enhanced(int state, const ImageFrame& frame)
{
    // State 2 means the cover file's size differs from the shown frame, and the message gives the
    // size needed from _frame. State 3 means the cover file cannot be used. Any other state
    // delivers a result.
    if (state == 2) {
        // The display data keep the size of the loaded category image, which the cover needs.
        _warning(_tr.cover_size + QLatin1Char('\n') +
                 _tr.cover_size_needed.arg(_frame.width()).arg(_frame.height()));
        return; // always followed by 1
    }
    if (state == 3) {
        _warning(_tr.cover_invalid);
        return;
    }
    // The lock is released, and the result replaces the shown picture while _frame_code stays, so
    // paintEvent keeps drawing it as the current category.
    _locked = false;
    _show_frame(frame);
    _home_flag = false;
    update();
}

void Image::_on_failed(const QString& message)
{
    // Every failure releases the transformation lock.
    _locked = false;
    if (_pending_open) {
        // The file could not be decoded: the image shown before and its markers stay.
        _pending_open.reset();
        // The worker's open_too_large flag chooses between the too-large and the broken message.
        _warning((_worker->open_too_large ? _tr.too_large : _tr.broken) + QLatin1Char('\n') +
                 _tr.detail + QLatin1Char('\n') + message);
        update();
        return;
    }
    _warning(message);
    // A refused script (a zoom beyond the size limit, say) leaves the base image as it was:
    // prepare it again without the script instead of leaving the loading screen up for good.
    if (_init_with_script && _ready.isEmpty() && !_worker->isRunning())
        _start(QStringLiteral("init"), {});
    update();
}

// ---- Painting. ----

void Image::_show_loading(bool loading)
{
    // The bar and the icon show only while loading. The tip shows then with the stage text, and
    // without a picture with the open hint.
    _bar->setVisible(loading);
    if (loading)
        _load_icon_if_needed();
    _icon->setVisible(loading);
    if (loading) {
        // Placed for the current view size on each paint, so a resize keeps them in place.
        const LoadingLayout layout = loading_layout(width(), height());
        _bar->setGeometry(qrect(layout.bar).toRect());
        _tip->setGeometry(qrect(layout.label).toRect());
        _icon->setGeometry(qrect(layout.icon).toRect());
    }
    _tip->setVisible(loading || !_opened);
}

// The worker's frame is painted as it is: its halves let a paint scale from the level just above
// the drawn size, so a paint's cost follows the view's pixels, not the picture's.
void Image::_set_frame(const ImageFrame& frame, int code)
{
    // A null frame gets code -1, so an empty frame never counts as the chosen category being
    // shown.
    _show_frame(frame);
    _frame_code = frame.isNull() ? -1 : code;
}

void Image::_show_frame(const ImageFrame& frame)
{
    // Level 0 is the full frame, followed by the worker's halves. paintEvent walks the list from
    // the start and stops before the first level narrower or shorter than the drawn size.
    _levels.clear();
    _frame = frame.full;
    if (_frame.isNull())
        return;
    _levels.push_back(_frame);
    _levels.insert(_levels.end(), frame.halves.begin(), frame.halves.end());
}

void Image::paintEvent(QPaintEvent*)
{
    SimulatedFrame frame(this, _vision);
    QPainter p(frame.device());
    p.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = height();

    // A first picture being decoded shows the loading screen, not the hint to open one.
    if (!_opened && !_pending_open) {
        _show_loading(false);
        const Box box = open_hint_box(w, h);
        QPen pen(qcolor(_args->positive_color), _args->positive_wid, Qt::DashLine);
        p.setPen(pen);
        p.setBrush(qcolor(_args->wheel_ed_color));
        const double radius = open_hint_radius(w, h);
        p.drawRoundedRect(qrect(box), radius, radius);
        _tip->setGeometry(qrect(box).toRect());
        _tip->setText(_tr.open_hint);
        _paint_info_circles(p);
        return;
    }

    // The loading screen stays up while a file is being decoded or while the shown frame is not
    // the chosen category's, e.g. after choosing a category that the worker is still making.
    const int code = image_code(_args->sys_category, _args->sys_channel);
    if (_pending_open || _frame_code != code) {
        _show_loading(true);
        _paint_info_circles(p);
        return;
    }
    _show_loading(false);
    // A null frame under the chosen code draws only the hover circles.
    if (_frame.isNull()) {
        _paint_info_circles(p);
        return;
    }
    // The first paint of a frame fits it and marks it fitted, so resizes keep refitting it until
    // the user zooms or pans.
    if (!_placement) {
        _placement = home_placement(w, h, _frame.width(), _frame.height());
        _home_flag = false;
        _fitted = true;
    }
    // Each paint passes the placement through keep_in_view for the current size and stores the
    // result.
    _placement = keep_in_view(*_placement, w, h);
    const Placement& pl = *_placement;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Only the part of the image inside the view is scaled, so a deep zoom costs no more than
    // a fitted image.
    const QRectF target(pl.x, pl.y, pl.w, pl.h);
    const QRectF visible = target.intersected(QRectF(0, 0, w, h));
    if (!visible.isEmpty()) {
        // Picks the smallest level that is still at least the drawn size in both directions.
        // Example: levels 4000, 2000 and 1000 pixels wide, drawn 1500 wide, stop at 2000 because
        // 1000 is too small, and sx becomes 2000 / 1500.
        std::size_t level = 0;
        while (level + 1 < _levels.size() && _levels[level + 1].width() >= pl.w &&
               _levels[level + 1].height() >= pl.h)
            ++level;
        const QImage& picture = _levels[level];
        const double sx = double(picture.width()) / pl.w;
        const double sy = double(picture.height()) / pl.h;
        // The visible part of the target is mapped back into the chosen level's pixels, so
        // drawImage scales only that part. Example: with pl.x = -300 and sx = 2, the view's left
        // edge reads the level from x 600.
        const QRectF source((visible.x() - pl.x) * sx, (visible.y() - pl.y) * sy,
                            visible.width() * sx, visible.height() * sy);
        p.drawImage(visible, picture, source);
    }
    _paint_markers(p);
    _paint_crop(p);
    _paint_info_circles(p);
    p.end();
    // Status follows each paint of a picture, so pans, picks and crops report at once.
    _emit_status();
}

// With exact, the point where the location lies in the view; otherwise marker_position, the point
// that paint draws the marker at. Nothing without a location or a placement.
std::optional<Point> Image::_color_marker(int i, bool exact) const
{
    const ImageLocation& loc = _args->sys_color_locs[std::size_t(i)];
    if (!loc || !_placement)
        return std::nullopt;
    return exact ? exact_position(point(*loc), *_placement)
                 : marker_position(point(*loc), *_placement);
}

// An index out of range, an unplaced point or no placement gives nothing, so callers may ask for
// any index.
std::optional<Point> Image::_assit_marker(int i, std::size_t k, bool exact) const
{
    const auto& locs = _args->sys_assit_color_locs[std::size_t(i)];
    if (k >= locs.size() || !locs[k] || !_placement)
        return std::nullopt;
    return exact ? exact_position(point(*locs[k]), *_placement)
                 : marker_position(point(*locs[k]), *_placement);
}

// Mode 3, the space-bar pan, draws every marker as black or white outlines without fill. Colors
// are visited in color_visit_order for the activated one. For each color the links and disks of
// its assistant points are drawn first, then its ring of radius dep_circle_dist_wid and its disk
// of radius circle_dist over them.
void Image::_paint_markers(QPainter& p)
{
    const bool space = _mode == 3;
    const int a = _args->sys_activated_idx;
    const double rm = _args->circle_dist;
    const double rw = _args->dep_circle_dist_wid;
    const int nwid = _args->negative_wid;
    const int pwid = _args->positive_wid;
    for (int i : color_visit_order(a)) {
        const std::optional<Point> own = _color_marker(i, false);
        // A color without a location draws none of its assistant points either.
        if (!own)
            continue;
        const Color& color = _args->sys_color_set[i];
        const auto& records = _args->sys_grid_assitlocs[std::size_t(i)];
        const int act_assit = i == a ? _args->sys_activated_assit_idx : -1;
        for (int k : assit_visit_order(records.size(), act_assit)) {
            const std::optional<Point> ap = _assit_marker(i, std::size_t(k), false);
            if (!ap)
                continue;
            const AssistRecord& r = records[std::size_t(k)];
            // The activated assistant point of the activated color gets the positive frame color,
            // every other one the negative.
            const QColor frame = space                        ? QColor(Qt::black)
                                 : (i == a && k == act_assit) ? qcolor(_args->positive_color)
                                                              : qcolor(_args->negative_color);
            p.setPen(QPen(frame, nwid, Qt::DashLine));
            p.drawLine(qpoint(*own), qpoint(*ap));
            p.setPen(QPen(frame, nwid));
            if (space)
                p.setBrush(Qt::NoBrush);
            else
                p.setBrush(qcolor(gen_assit_color(color, r.h, r.s, r.v, r.relativity)));
            p.drawEllipse(qpoint(*ap), rm, rm);
            // A point whose relativity is false gets a solid dot of two thirds the negative width,
            // e.g. 2 for a width of 3.
            if (!r.relativity) {
                const double dot = nwid * 2.0 / 3.0;
                p.setPen(Qt::NoPen);
                p.setBrush(frame);
                p.drawEllipse(qpoint(*ap), dot, dot);
            }
        }
        // The ring uses the inverse of the color so that it stands out: (200, 100, 0) gives (55,
        // 155, 255). The activated color gets a full pen and a half-transparent fill, the others a
        // dashed half-transparent pen and a quarter fill.
        const QColor inverse(255 - color.r(), 255 - color.g(), 255 - color.b());
        QColor inverse_half = inverse;
        inverse_half.setAlpha(128);
        QColor inverse_quarter = inverse;
        if (space) {
            p.setPen(QPen(Qt::white, nwid, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
        } else if (i == a) {
            p.setPen(QPen(inverse, pwid));
            p.setBrush(inverse_half);
        } else {
            inverse_quarter.setAlpha(64);
            p.setPen(QPen(inverse_half, nwid, Qt::DashLine));
            p.setBrush(inverse_quarter);
        }
        p.drawEllipse(qpoint(*own), rw, rw);
        if (space) {
            p.setPen(QPen(Qt::black, nwid));
            p.setBrush(Qt::NoBrush);
        } else {
            p.setPen(i == a ? QPen(qcolor(_args->positive_color), pwid)
                            : QPen(qcolor(_args->negative_color), nwid));
            p.setBrush(qcolor(color));
        }
        p.drawEllipse(qpoint(*own), rm, rm);
    }
}

void Image::_paint_crop(QPainter& p)
{
    // Armed without a drag, the whole view is veiled. After a press only the bands outside the
    // normalized rectangle are veiled, and four lines through the view mark its edges.
    if (!_crop_armed)
        return;
    const QColor veil(255, 255, 255, 160);
    if (!_crop_rect) {
        p.fillRect(rect(), veil);
        return;
    }
    const CropRect n = normalize_crop(*_crop_rect, width(), height());
    p.setPen(Qt::NoPen);
    p.setBrush(veil);
    for (const Box& band : crop_bands(n, width(), height()))
        p.drawRect(qrect(band));
    p.setPen(QPen(qcolor(_args->positive_color), _args->positive_wid));
    p.drawLine(QPointF(n.x0, 0), QPointF(n.x0, height()));
    p.drawLine(QPointF(n.x1, 0), QPointF(n.x1, height()));
    p.drawLine(QPointF(0, n.y0), QPointF(width(), n.y0));
    p.drawLine(QPointF(0, n.y1), QPointF(width(), n.y1));
}

void Image::_paint_info_circles(QPainter& p)
{
    // Drawn only while _hover holds circles.
    if (_hover)
        paint_info_circles(p, info_circles_drawing(*_hover, *_args, 255));
}

// Starts with the base width and height. During a crop drag it adds the dragged corner as a
// percentage of the drawn picture, e.g. x1 at pl.x + pl.w / 4 gives 25.0. Otherwise it adds the
// activated color's location as percentages and the two numbers of Color::sign for its HSV.
// Nothing is sent before the base pixels are ready.
void Image::_emit_status()
{
    if (!_rgb_ready)
        return;
    QStringList value{QString::number(_base.width()), QString::number(_base.height())};
    if (_crop_armed && _crop_rect && _placement) {
        const Placement& pl = *_placement;
        value << one_decimal_text((_crop_rect->x1 - pl.x) * 100.0 / pl.w)
              << one_decimal_text((_crop_rect->y1 - pl.y) * 100.0 / pl.h);
        emit ps_status_changed(value);
        return;
    }
    const int a = _args->sys_activated_idx;
    const int k = _args->sys_activated_assit_idx;
    ImageLocation loc = _args->sys_color_locs[std::size_t(a)];
    Color color = _args->sys_color_set[a];
    const auto& assit_locs = _args->sys_assit_color_locs[std::size_t(a)];
    // A color without a location reports its activated assistant point instead, with the color
    // generated for that point.
    if (!loc && k >= 0 && k < int(assit_locs.size()) && assit_locs[std::size_t(k)]) {
        loc = assit_locs[std::size_t(k)];
        const AssistRecord& r = _args->sys_grid_assitlocs[std::size_t(a)][std::size_t(k)];
        color = gen_assit_color(color, r.h, r.s, r.v, r.relativity);
    }
    if (loc) {
        const std::pair<int, int> sign = Color::sign(color.hsv());
        value << percent_text(loc->x()) << percent_text(loc->y()) << QString::number(sign.first)
              << QString::number(sign.second);
    }
    emit ps_status_changed(value);
}

// A picture the user has not zoomed or moved follows the view's size, as a first showing fits it.
void Image::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only a picture that is still fitted is refitted; a zoomed or panned one keeps its placement,
    // which paintEvent then passes through keep_in_view.
    if (_fitted && _placement && !_frame.isNull())
        _placement = home_placement(width(), height(), _frame.width(), _frame.height());
    update();
}

// ---- Navigation. ----

void Image::home()
{
    // Each call toggles _home_flag. The first call fits the picture. A second call in a row, when
    // neither a lock nor a display command stands in the way, first returns from a transformation
    // result to the category frame _derived and then fits that.
    if (isHidden() || _frame.isNull())
        return;
    if (_home_flag && !_locked && !_display_in_use()) {
        // A second home in a row also drops any transformation result.
        _worker->discard_display();
        // So that the next display command sends this frame to the worker again.
        _source_code = -1;
        _set_frame(_derived, _frame_code);
        if (_frame.isNull()) {
            update();
            return;
        }
    }
    _placement = home_placement(width(), height(), _frame.width(), _frame.height());
    // Zooms, pans and finished frames clear the flag, so only two homes in a row drop a result.
    _home_flag = !_home_flag;
    _fitted = true;
    update();
}

void Image::zoom(double ratio, std::optional<QPointF> center)
{
    if (isHidden() || _frame.isNull() || !_placement)
        return;
    // Without a center the view's middle is used; limit_zoom_ratio first limits the ratio for the
    // current placement and sizes.
    const QPointF c = center ? *center : QPointF(width() / 2, height() / 2);
    const double r =
        limit_zoom_ratio(*_placement, ratio, width(), height(), _frame.width(), _frame.height());
    _placement = zoom_placement(*_placement, r, c.x(), c.y());
    _home_flag = false;
    _fitted = false;
    update();
}

void Image::move(int shift_x, int shift_y)
{
    if (isHidden() || _frame.isNull() || !_placement)
        return;
    // rev_direct turns keyboard panning around: a shift of 10 then moves the picture by -10.
    const int sign = _args->rev_direct ? -1 : 1;
    _placement->x += sign * shift_x;
    _placement->y += sign * shift_y;
    _home_flag = false;
    _fitted = false;
    update();
}

void Image::wheelEvent(QWheelEvent* event)
{
    // Hover circles are cleared while the wheel turns.
    _hover.clear(false);
    if (_frame.isNull()) {
        // Without a picture the wheel goes on to the parent.
        event->ignore();
        return;
    }
    // The vertical angle delta and zoom_step make the ratio, with the cursor position as the
    // center.
    zoom(wheel_zoom_ratio(event->angleDelta().y(), _args->zoom_step), event->position());
    event->accept();
}

// ---- Mouse. ----

void Image::mousePressEvent(QMouseEvent* event)
{
    if (_frame.isNull() || !_placement) {
        event->ignore();
        return;
    }
    const Point p = point(event->localPos());
    // The middle button always pans; the left one pans in mode 3, while space is held.
    if (event->button() == Qt::MiddleButton || (event->button() == Qt::LeftButton && _mode == 3)) {
        _pan_start = p;
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    // While a crop is armed, the left button starts a new rectangle at the press and the right one
    // cancels the crop.
    if (_crop_armed) {
        if (event->button() == Qt::LeftButton) {
            _crop_rect = CropRect{p.x, p.y, p.x, p.y};
        } else if (event->button() == Qt::RightButton) {
            _crop_armed = false;
            _crop_rect.reset();
        }
        update();
        event->accept();
        return;
    }
    // Picking runs for the left button in mode 0 and in mode 2, while Control is held.
    if (event->button() == Qt::LeftButton && (_mode == 0 || _mode == 2) && _press_pick(p, event))
        return;
    event->ignore();
}

// The picking steps of a left press; false when the press is passed on.
bool Image::_press_pick(Point p, QMouseEvent* event)
{
    // 1. Info circles.
    if (_mode == 0 && _hover && _hover->info_idx >= 0) {
        // A press on an info circle first activates the color and the point that the circle
        // belongs to. The plus and the pin then go on to the hit test, and only the minus ends the
        // press here.
        const OuterCircles hover = *_hover;
        _args->sys_activated_idx = hover.main_idx;
        _args->sys_activated_assit_idx = hover.assit_idx;
        const bool on_assit = hover.assit_idx >= 0;
        if (hover.info_idx == 0) { // plus
            _ask_free_assit();
        } else if (on_assit && hover.info_idx == 1) { // minus: the location goes, the point stays
            auto& locs = _args->sys_assit_color_locs[std::size_t(hover.main_idx)];
            if (hover.assit_idx < int(locs.size()))
                locs[std::size_t(hover.assit_idx)].reset();
            // The hover circles belong to a point that has just lost its location, so they are
            // dropped at once.
            _hover.clear(true);
            emit ps_color_changed(true);
            event->accept();
            return true;
        } else if (on_assit && hover.info_idx == 2) { // pin
            const auto& records = _args->sys_grid_assitlocs[std::size_t(hover.main_idx)];
            if (hover.assit_idx < int(records.size()))
                emit ps_assit_pt_changed(!records[std::size_t(hover.assit_idx)].relativity);
            emit ps_color_changed(true);
        }
    } else if (_mode == 2 && _args->sys_color_locs[std::size_t(_args->sys_activated_idx)]) {
        // 2. Ctrl press: a free assistant point.
        _ask_free_assit();
    }

    // 3. Hit test.
    std::array<std::optional<Point>, 5> colors{};
    std::array<std::vector<std::optional<Point>>, 5> assits{};
    // The hit test gets the exact positions of all five colors and of every assistant location,
    // with dep_circle_dist_wid passed along.
    for (int i = 0; i < 5; ++i) {
        colors[std::size_t(i)] = _color_marker(i, true);
        for (std::size_t k = 0; k < _args->sys_assit_color_locs[std::size_t(i)].size(); ++k)
            assits[std::size_t(i)].push_back(_assit_marker(i, k, true));
    }
    const std::optional<MarkerHit> hit = hit_marker(p, colors, assits, _args->dep_circle_dist_wid);
    // A hit moves activation to the marker under the press; a miss keeps what the earlier steps
    // activated.
    if (hit) {
        _args->sys_activated_idx = hit->color;
        _args->sys_activated_assit_idx = hit->assit;
    }
    // 4. An assistant point of a color without location gives way to the color.
    const std::size_t a = std::size_t(_args->sys_activated_idx);
    if (_args->sys_activated_assit_idx >= 0 && !_args->sys_color_locs[a])
        _args->sys_activated_assit_idx = -1;
    // 5. Start a picking drag.
    const int k = _args->sys_activated_assit_idx;
    const auto& assit_locs = _args->sys_assit_color_locs[a];
    const bool assit_unplaced =
        k >= 0 && (k >= int(assit_locs.size()) || !assit_locs[std::size_t(k)]);
    // A drag starts on a hit, or inside the picture when press_move is set or when the activated
    // color or point has no location yet, so that a first press places it. Otherwise the press is
    // passed on.
    if (hit || (inside_placement(p, *_placement) &&
                (_args->press_move || !_args->sys_color_locs[a] || assit_unplaced))) {
        _picking = true;
        update();
        event->accept();
        return true;
    }
    update();
    return false;
}

// Activates the first assistant point of the activated color without a location, appending a
// new one when there is none and room is left.
void Image::_ask_free_assit()
{
    const std::size_t a = std::size_t(_args->sys_activated_idx);
    auto& records = _args->sys_grid_assitlocs[a];
    auto& locs = _args->sys_assit_color_locs[a];
    // The location list is brought to one entry for each record before the search, so a free slot
    // always has a record.
    locs.resize(records.size());
    std::vector<bool> placed;
    for (const ImageLocation& loc : locs)
        placed.push_back(loc.has_value());
    // first_free_slot chooses among the unplaced points, given the current activation.
    const std::optional<int> free = first_free_slot(placed, _args->sys_activated_assit_idx);
    if (free) {
        _args->sys_activated_assit_idx = *free;
    } else if (can_insert_assit(records.size())) {
        records.push_back(AssistRecord{0.1, 0.1, 15.0, 0.0, 0.0, true});
        locs.push_back(ImageLocation{});
        _args->sys_activated_assit_idx = int(records.size()) - 1;
    }
    // With every point placed and no room left the activated point stays as it was.
    emit ps_color_changed(true);
}

void Image::mouseMoveEvent(QMouseEvent* event)
{
    const Point p = point(event->localPos());
    // A pan shifts the placement by the rounded movement since the last event and measures on from
    // the new point, e.g. a move from x 10.4 to 13.0 shifts by 3.
    if (_pan_start && _placement) {
        _hover.clear(false);
        _placement->x += int(std::lround(p.x - _pan_start->x));
        _placement->y += int(std::lround(p.y - _pan_start->y));
        _pan_start = p;
        _home_flag = false;
        _fitted = false;
        update();
        event->accept();
        return;
    }
    // Moves the free corner; the fixed corner is where the press began.
    if (_crop_armed && _crop_rect) {
        _crop_rect->x1 = p.x;
        _crop_rect->y1 = p.y;
        update();
        event->accept();
        return;
    }
    if (_picking && _placement) {
        _pick_to(p);
        event->accept();
        return;
    }
    // Hover circles follow the mouse only with no button held, in mode 0, with no drag over the
    // view and while show_info_pts[1] is not zero.
    if (event->buttons() == Qt::NoButton && _mode == 0 && !_drops.holds_drag() && _placement &&
        _args->show_info_pts[1] != 0)
        _update_hover(p);
    event->ignore();
}

void Image::_pick_to(Point p)
{
    _hover.clear(false);
    // The view point becomes an image location through the placement.
    const Point loc = view_to_location(p, *_placement);
    const std::size_t a = std::size_t(_args->sys_activated_idx);
    const int k = _args->sys_activated_assit_idx;
    auto& assit_locs = _args->sys_assit_color_locs[a];
    // A valid activated assistant index stores the point there, after growing the list to one
    // entry for each record; otherwise the color's own location moves.
    if (k >= 0 && k < int(_args->sys_grid_assitlocs[a].size())) {
        assit_locs.resize(_args->sys_grid_assitlocs[a].size());
        assit_locs[std::size_t(k)] = QPointF(loc.x, loc.y);
    } else {
        _args->sys_color_locs[a] = QPointF(loc.x, loc.y);
    }
    // Then the point takes the color of the base pixel under it.
    _modify_color_loc();
    update();
}

std::optional<Rgb> Image::_pixel(const ImageLocation& loc) const
{
    if (!_rgb_ready || !loc || _base.isNull())
        return std::nullopt;
    // location_pixel maps the location to a column and row of the base image, and three bytes at
    // that pixel are read as R, G and B.
    const auto [col, row] = location_pixel(point(*loc), _base.width(), _base.height());
    const uchar* px = _base.constScanLine(row) + 3 * col;
    return Rgb{px[0], px[1], px[2]};
}

// The activated color or assistant point takes the color of the base image under its marker.
void Image::_modify_color_loc()
{
    const int a = _args->sys_activated_idx;
    const int k = _args->sys_activated_assit_idx;
    auto& records = _args->sys_grid_assitlocs[std::size_t(a)];
    const auto& assit_locs = _args->sys_assit_color_locs[std::size_t(a)];
    // An assistant point counts only when its index lies within both the records and the
    // locations.
    const bool assit = k >= 0 && k < int(records.size()) && k < int(assit_locs.size());
    const std::optional<Rgb> pixel =
        _pixel(assit ? assit_locs[std::size_t(k)] : _args->sys_color_locs[std::size_t(a)]);
    if (!pixel)
        return;
    ColorSet& set = _args->sys_color_set;
    const Color picked(*pixel, "rgb", set.get_overflow());
    if (assit) {
        AssistRecord& r = records[std::size_t(k)];
        // For an assistant point the picked color becomes the record's h, s and v through
        // gen_assit_args, and the main color stays as it was.
        const auto hsv = gen_assit_args(set[a], picked, r.relativity);
        r.h = hsv[0];
        r.s = hsv[1];
        r.v = hsv[2];
    } else if (set[a].rgb() != *pixel) {
        set.modify(_args->hm_rule.toStdString(), a, picked);
    }
    emit ps_color_changed(true);
}

void Image::mouseReleaseEvent(QMouseEvent* event)
{
    // Mode 3 keeps the closed hand while space is still held.
    setCursor(Qt::ArrowCursor);
    if (_mode == 3)
        setCursor(Qt::ClosedHandCursor);
    _picking = false;
    _pan_start.reset();
    // Each left release marks an undo point, whether or not anything changed.
    if (event->button() == Qt::LeftButton)
        emit ps_history_backup(true);
    event->accept();
}

void Image::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const Point p = point(event->localPos());
    // Without a picture, a double click inside the hint box opens the file dialog.
    if (!_opened) {
        const Box box = open_hint_box(width(), height());
        if (qrect(box).contains(qpoint(p)))
            open_image_dialog();
        event->accept();
        return;
    }
    const int a = _args->sys_activated_idx;
    const int k = _args->sys_activated_assit_idx;
    // Without an activated assistant point the event is left unaccepted.
    if (k < 0)
        return;
    const std::optional<Point> ap = _assit_marker(a, std::size_t(k), true);
    const double rm = _args->circle_dist;
    // A double click within circle_dist of the activated point toggles its relativity by emitting
    // the inverse of its record's flag. Example: with circle_dist 10, offsets 6 and 7 give 85 <
    // 100, a hit.
    if (ap && (ap->x - p.x) * (ap->x - p.x) + (ap->y - p.y) * (ap->y - p.y) < rm * rm) {
        const auto& records = _args->sys_grid_assitlocs[std::size_t(a)];
        if (k < int(records.size())) {
            emit ps_assit_pt_changed(!records[std::size_t(k)].relativity);
            emit ps_color_changed(true);
            update();
        }
    }
    event->accept();
}

void Image::_update_hover(Point p)
{
    if (!_placement)
        return;
    std::vector<Point> pts;
    std::vector<std::vector<Point>> apts;
    // A marker that has no view position is put at (-100, -100), outside the view, so indexes stay
    // aligned with colors and records.
    const Point away{-100.0, -100.0};
    for (int i = 0; i < 5; ++i) {
        pts.push_back(_color_marker(i, false).value_or(away));
        std::vector<Point> list;
        for (std::size_t k = 0; k < _args->sys_grid_assitlocs[std::size_t(i)].size(); ++k)
            list.push_back(_assit_marker(i, k, false).value_or(away));
        apts.push_back(std::move(list));
    }
    const double rm = _args->circle_dist;
    // The ring and disk radii are widened by a factor of 1.2 for tracking.
    _hover.track(p, _args->sys_activated_idx, pts, apts, 1.2 * _args->dep_circle_dist_wid, 1.2 * rm,
                 rm, _args->show_info_pts[1]);
}


// A location whose base pixel no longer has its color is forgotten, so a marker never sits on a
// color it does not show. Example: a color changed in another dock from (10, 20, 30) to (12, 20,
// 30) loses its marker. Assistant points compare with their generated color. Nothing is checked
// before the base pixels are ready.
void Image::update_color_loc()
{
    if (!_rgb_ready)
        return;
    const ColorSet& set = _args->sys_color_set;
    for (int i = 0; i < 5; ++i) {
        auto& loc = _args->sys_color_locs[std::size_t(i)];
        const std::optional<Rgb> pixel = _pixel(loc);
        if (pixel && *pixel != set[i].rgb())
            loc.reset();
        const auto& records = _args->sys_grid_assitlocs[std::size_t(i)];
        auto& locs = _args->sys_assit_color_locs[std::size_t(i)];
        for (std::size_t k = 0; k < locs.size() && k < records.size(); ++k) {
            const std::optional<Rgb> assit_pixel = _pixel(locs[k]);
            const AssistRecord& r = records[k];
            if (assit_pixel &&
                *assit_pixel != gen_assit_color(set[i], r.h, r.s, r.v, r.relativity).rgb())
                locs[k].reset();
        }
    }
    update();
}

// ---- Keys. ----

void Image::_set_mode(int mode)
{
    // Mode 3 pans (space), mode 2 picks a free assistant point (Control), mode 0 is plain.
    _mode = mode;
    setCursor(mode == 3 ? Qt::ClosedHandCursor : Qt::ArrowCursor);
}

void Image::keyPressEvent(QKeyEvent* event)
{
    _hover.clear(true);
    // Escape ends an armed crop first; with none armed the key goes on.
    if (event->key() == Qt::Key_Escape && cancel_croping_or_locating()) {
        event->accept();
        return;
    }
    if (!_frame.isNull() && event->key() == Qt::Key_Space) {
        _set_mode(3);
        update();
        event->accept();
        return;
    }
    if (!_frame.isNull() && event->key() == Qt::Key_Control) {
        _set_mode(2);
        event->accept();
        return;
    }
    // Any other key returns to mode 0 and is passed on.
    _set_mode(0);
    event->ignore();
}

void Image::keyReleaseEvent(QKeyEvent* event)
{
    _hover.clear(true);
    // Auto-repeat releases arrive while a key is still held, so they must not end the mode.
    if (event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    if (_mode != 0) {
        _set_mode(0);
        update();
    }
    event->ignore();
}

// ---- Drag and drop. ----

void Image::dragEnterEvent(QDragEnterEvent* event)
{
    _hover.clear(true);
    // _drops decides whether the drag is taken.
    _drops.enter(event);
}

// A drag that leaves without a drop is forgotten, so hover circles come back.
void Image::dragLeaveEvent(QDragLeaveEvent* event)
{
    _drops.leave();
    event->accept();
}

void Image::dropEvent(QDropEvent* event)
{
    // An empty path means the drop held nothing to open.
    const QString path = _drops.drop(event);
    if (!path.isEmpty())
        open_image(path);
}

// ---- Editing. ----

void Image::open_category()
{
    if (isHidden() || !_opened) {
        return;
    }
    if (!_args->check_temp_dir()) {
        // ps_recover_channel announces that the channel choice was not carried out.
        emit ps_recover_channel(true);
        _warning(_tr.no_temp_dir);
        return;
    }
    // An extraction reads the display data like a transformation does; dropping it meanwhile
    // would pull the pixels from under the worker.
    if (_locked || _display_in_use()) {
        emit ps_recover_channel(true);
        _warning(_tr.busy);
        return;
    }
    // The display data and the shown frame are dropped. A kept frame of the new category is shown
    // at once; otherwise the worker makes it.
    _worker->discard_display();
    _source_code = -1;
    _derived = ImageFrame();
    _set_frame(ImageFrame(), -1);
    if (!_show_received(image_code(_args->sys_category, _args->sys_channel)))
        _start_current_category();
    update();
}

// A category asked for while the worker is busy is not started; its loading screen stays until
// the user chooses again (or the view is shown again).
void Image::_start_current_category()
{
    const int code = image_code(_args->sys_category, _args->sys_channel);
    // Nothing starts when the chosen frame is already shown or the worker is busy.
    if ((_frame_code == code && !_frame.isNull()) || _worker->isRunning())
        return;
    _stage = 0;
    _bar->setValue(0);
    // The category number itself is the command, with the channel as its only argument.
    _start(_args->sys_category, {_args->sys_channel});
}

// A category chosen in the channel dock while the view was hidden is computed when it shows.
void Image::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!_opened || _locked || _display_in_use())
        return;
    // Only a view whose shown frame is not the chosen category's needs a new one.
    if (image_code(_args->sys_category, _args->sys_channel) != _frame_code) {
        _worker->discard_display();
        _source_code = -1;
        _derived = ImageFrame();
        _set_frame(ImageFrame(), -1);
        if (!_show_received(image_code(_args->sys_category, _args->sys_channel)))
            _start_current_category();
    }
}

void Image::extract_image(int kind)
{
    if (isHidden() || _frame.isNull())
        return;
    if (_busy_refused(true, false))
        return;
    // The shown frame goes to the worker as display data first, since extract reads it.
    _prepare_display_source();
    _start(QStringLiteral("extract"), {_args->rand_num, kind});
}

void Image::_on_extracts(const QVector<QPointF>& locations)
{
    // Only a set of five locations, one for each color, is used; any other count is ignored.
    if (locations.size() != 5)
        return;
    // Extracted colors follow no rule, so the rule turns to custom and is announced before the
    // colors change.
    _args->hm_rule = QStringLiteral("custom");
    emit ps_modify_rule(true);
    ColorSet& set = _args->sys_color_set;
    for (int i = 0; i < 5; ++i) {
        _args->sys_color_locs[std::size_t(i)] = locations[i];
        const std::optional<Rgb> pixel = _pixel(locations[i]);
        // Without base pixels the location is still stored, but the color stays as it was.
        if (pixel)
            set.modify("custom", i, Color(*pixel, "rgb", set.get_overflow()), false);
    }
    emit ps_color_changed(true);
    _home_flag = false;
    emit ps_history_backup(true);
    update();
}

void Image::enhance_image(const TransformRequest& request)
{
    if (isHidden() || _frame.isNull())
        return;
    if (_busy_refused(true, false))
        return;
    TransformRequest req = request;
    // Commands starting with cover ask for the cover file first, and its folder is remembered.
    if (req.command.rfind("cover", 0) == 0) {
        const QString path = _open_dialog(_tr.cover_title, _args->usr_image, _image_filter(false));
        if (path.isEmpty())
            return;
        _args->usr_image = QFileInfo(path).absolutePath();
        req.cover_path = QFileInfo(path).absoluteFilePath();
        if (_worker->isRunning()) { // something started while the dialog was open
            _warning(_tr.busy);
            return;
        }
    }
    QVariantList args{int_list(req.channels)};
    // enhance commands send the channels, the separations, factor, reserve and width. The others
    // send the channels and reserve, and a cover command adds the file path.
    if (req.command.rfind("enhance", 0) == 0)
        args << QVariant(double_list(req.separations)) << req.factor << req.reserve << req.width;
    else
        args << req.reserve;
    if (req.command.rfind("cover", 0) == 0)
        args << req.cover_path;
    // Locked until _on_enhanced or _on_failed. Meanwhile opens, crops, freezes, category changes
    // and a second home cannot drop the display data.
    _locked = true;
    _prepare_display_source();
    _start(QString::fromStdString(req.command), args);
    update();
}

void Image::crop_image(bool value)
{
    if (isHidden() || _frame.isNull())
        return;
    if (_busy_refused(true, true))
        return;
    // false cancels the crop. true applies a dragged rectangle, and true with nothing dragged arms
    // the crop.
    if (!value) {
        _crop_armed = false;
        _crop_rect.reset();
    } else if (_crop_armed && _crop_rect && _placement) {
        const CropRect n = normalize_crop(*_crop_rect, width(), height());
        // crop_box turns the view rectangle into a box of the picture; when it gives none, the
        // crop just ends.
        const auto box = crop_box(n, *_placement);
        _crop_armed = false;
        _crop_rect.reset();
        // Applied as a CROP script, which resets the placement so the cropped picture is fitted.
        if (box)
            open_script(
                {QStringLiteral("CROP"), QVariantList{(*box)[0], (*box)[1], (*box)[2], (*box)[3]}});
    } else {
        _crop_armed = true;
    }
    update();
}

bool Image::cancel_croping_or_locating()
{
    if (!_crop_armed)
        return false;
    _crop_armed = false;
    _crop_rect.reset();
    update();
    return true;
}

void Image::freeze_image()
{
    if (isHidden() || _frame.isNull())
        return;
    if (_busy_refused(true, true))
        return;
    // The frame as shown, transformation results included, is opened as a new picture in RGB888.
    const QImage frozen = _frame.convertToFormat(QImage::Format_RGB888);
    if (frozen.isNull()) {
        _warning(_tr.freeze_failed);
        return;
    }
    open_image_direct(frozen);
}

void Image::save_image()
{
    if (isHidden() || _frame.isNull())
        return;
    const QDate today = QDate::currentDate();
    // The default name is made from today's date and offered in the last image folder.
    const QString name = image_save_name(today.year(), today.month(), today.day());
    QString selected_filter;
    const QString chosen = _save_dialog(_tr.save_title, QDir(_args->usr_image).filePath(name),
                                        _image_filter(true), &selected_filter);
    if (chosen.isEmpty())
        return;
    _args->usr_image = QFileInfo(chosen).absolutePath();
    // A name without the extension of a format written gets the chosen filter's one.
    const QString path = image_save_path(chosen, selected_filter);
    // A failed write is reported: the user would otherwise believe the picture was kept.
    if (const std::optional<QString> error = save_image_file(path, _frame))
        _warning(_tr.save_failed.arg(path) + QLatin1Char('\n') + _tr.detail + QLatin1Char('\n') +
                 *error);
}

void Image::clipboard_img()
{
    if (isHidden() || _frame.isNull())
        return;
    // Copies the frame as shown, not the base image.
    QApplication::clipboard()->setImage(_frame);
}

// ---- Menu, shortcuts and texts. ----

void Image::_build_menu()
{
    _menu = new QMenu(this);
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        _actions[i] = _menu->addAction(QString());
        // Separators follow actions 1, 4 and 7, giving the groups undo and redo, reset with paste
        // and open, copy with freeze and save, and the two zooms.
        if (i == 1 || i == 4 || i == 7)
            _menu->addSeparator();
    }
    // Undo and redo share one signal, true for undo and false for redo.
    connect(_actions[0], &QAction::triggered, this, [this] { emit ps_undo(true); });
    connect(_actions[1], &QAction::triggered, this, [this] { emit ps_undo(false); });
    connect(_actions[2], &QAction::triggered, this, &Image::home);
    connect(_actions[3], &QAction::triggered, this, &Image::clipboard_in);
    connect(_actions[4], &QAction::triggered, this, &Image::open_image_dialog);
    connect(_actions[5], &QAction::triggered, this, &Image::clipboard_img);
    connect(_actions[6], &QAction::triggered, this, &Image::freeze_image);
    connect(_actions[7], &QAction::triggered, this, &Image::save_image);
    connect(_actions[8], &QAction::triggered, this, [this] { zoom(_args->zoom_step); });
    connect(_actions[9], &QAction::triggered, this, [this] { zoom(1.0 / _args->zoom_step); });
}

void Image::contextMenuEvent(QContextMenuEvent* event)
{
    update_action_text();
    _menu->popup(event->globalPos());
}

void Image::update_action_text()
{
    for (std::size_t i = 0; i < _actions.size(); ++i)
        _actions[i]->setText(_tr.actions.value(int(i)));
    const bool shown = !_frame.isNull();
    // The actions that need a shown picture are hidden without one: reset, copy, freeze, save and
    // both zooms.
    for (std::size_t i : {2u, 5u, 6u, 7u, 8u, 9u})
        _actions[i]->setVisible(shown);
}

void Image::update_skey()
{
    // The two actions pair in order with the keymap indexes of kShortcutOrder.
    const std::array<std::function<void()>, 2> actions{[this] { clipboard_img(); },
                                                       [this] { clipboard_in(); }};
    // Every shortcut is disabled and disconnected first, so a key taken out of the keymap stops
    // working. Shortcuts are kept by their key text and reused.
    for (QShortcut* shortcut : qAsConst(_shortcuts)) {
        QObject::disconnect(shortcut, &QShortcut::activated, nullptr, nullptr);
        shortcut->setEnabled(false);
    }
    for (std::size_t n = 0; n < kShortcutOrder.size(); ++n) {
        const int idx = kShortcutOrder[n];
        // A keymap too short for an index leaves that action without keys.
        if (idx >= int(_args->shortcut_keymaps.size()))
            continue;
        for (const QString& key : _args->shortcut_keymaps[std::size_t(idx)]) {
            QShortcut* shortcut = _shortcuts.value(key, nullptr);
            if (!shortcut) {
                shortcut = new QShortcut(QKeySequence(key), this);
                _shortcuts.insert(key, shortcut);
            }
            QObject::disconnect(shortcut, &QShortcut::activated, nullptr, nullptr);
            connect(shortcut, &QShortcut::activated, this, actions[n]);
            shortcut->setEnabled(true);
        }
    }
}

// The large picture takes long to decode and shows only while an image loads, so it is read
// when the loading screen first needs it, not while the window starts.
void Image::init_icon()
{
    _icon->setPixmap(QPixmap());
}

void Image::_load_icon_if_needed()
{
    // Read only while the label has no picture yet.
    if (_icon->pixmap(Qt::ReturnByValue).isNull())
        _icon->setPixmap(QPixmap(QStringLiteral(":/images/images/icon_trans_1024.png")));
}

void Image::_func_tr_()
{
    auto tr = [](const char* text) { return QCoreApplication::translate("Image", text); };
    // Each with its context spelled out: lupdate misreads a tr() that follows a qualified call.
    _tr.actions = QStringList{QCoreApplication::translate("Wheel", "Undo"),
                              QCoreApplication::translate("Wheel", "Redo"),
                              QCoreApplication::translate("Image", "Reset"),
                              QCoreApplication::translate("Wheel", "Paste"),
                              QCoreApplication::translate("Image", "Open Image"),
                              QCoreApplication::translate("Image", "Copy Image"),
                              QCoreApplication::translate("Image", "Freeze Image"),
                              QCoreApplication::translate("Image", "Save Image"),
                              QCoreApplication::translate("Board", "Zoom In"),
                              QCoreApplication::translate("Board", "Zoom Out")};
    // Indexed by the stage numbers that _on_describe receives. _start_current_category sets the
    // stage to 0 without changing the shown text.
    _tr.stages = QStringList{tr("Finishing."),
                             tr("Loading RGB data."),
                             tr("Saving RGB data."),
                             tr("Loading HSV data."),
                             tr("Saving HSV data."),
                             tr("Loading RGB vertical edge data."),
                             tr("Saving RGB vertical edge data."),
                             tr("Loading RGB horizontal edge data."),
                             tr("Saving RGB horizontal edge data."),
                             tr("Loading RGB final edge data."),
                             tr("Saving RGB final edge data."),
                             tr("Loading HSV vertical edge data."),
                             tr("Saving HSV vertical edge data."),
                             tr("Loading HSV horizontal edge data."),
                             tr("Saving HSV horizontal edge data."),
                             tr("Loading HSV final edge data."),
                             tr("Saving HSV final edge data."),
                             tr("Applying filter to image data.")};
    _tr.open_hint = tr("Double click here to open an image.");
    _tr.error = tr("Error");
    _tr.ok = tr("OK");
    _tr.busy = tr("Could not process image. There is a process of image not finished.");
    _tr.no_temp_dir = tr("Could not create temporary dir. Dir is not created.");
    _tr.broken = tr("Could not open image. This image is broken.");
    _tr.too_large = tr("Could not open image. This image is too large.");
    _tr.empty_image = tr("The image is empty.");
    _tr.detail = QCoreApplication::translate("Operation", "Detail:");
    _tr.freeze_failed = tr("Could not process image. Translation is not completed.");
    _tr.cover_size = tr("Could not process image. The size of image is not suitable.");
    _tr.cover_size_needed = tr("The cover image must be %1 x %2 pixels, as the displayed image.");
    _tr.cover_invalid = tr("Could not process image. This image is invalid.");
    _tr.save_failed = tr("Could not save image. The file %1 could not be written.");
    _tr.open_title = tr("Open");
    _tr.save_title = tr("Save");
    _tr.cover_title = tr("Cover");
    // In the order of the {} places in the formats of _image_filter.
    _tr.filter_names = QStringList{tr("All Acceptable Images"),
                                   tr("PNG Image"),
                                   tr("BMP Image"),
                                   tr("JPG Image"),
                                   tr("TIF Image"),
                                   tr("WEBP Image"),
                                   tr("GIF Image")};
}
