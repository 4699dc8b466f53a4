/*
 * Provides shared widget pieces for the dock panels: a vertically scrolling area that leaves room
 * for its bar, a slider paired with a number box (SlideText), a six-box channel picker
 * (RGBHSVCkb), layout helpers, and the drag-out of set and depot documents. SlideText keeps one
 * normalized value that both its box and its slider follow. Its _emitting flag separates user
 * edits, which emit ps_value_changed and later ps_edit_finished, from set_value and set_num_range,
 * which emit neither. RGBHSVCkb keeps its selection as a string of channel letters, and the boxes
 * follow that string silently. A drag document is first written to the run's temporary folder and
 * then handed to a QDrag as a local file URL.
 */
#include "wgets/general.h"

#include <algorithm>
#include <string>

#include <QCheckBox>
#include <QDir>
#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QWheelEvent>

#include "pacore/documents/export.h"
#include "pacore/json_writer.h"
#include "pacore/state/args.h"
#include "pacore/views/channel_pick.h"
#include "pacore/views/info_circles.h"
#include "pacore/views/window_rules.h"
#include "pacore/state/work_record.h"

// The width covers the contents' minimum width plus both frame edges and the vertical bar's width,
// so the always-on bar does not cover the contents; the height stays as QScrollArea gives it.
QSize VerticalScrollArea::minimumSizeHint() const
{
    QSize hint = QScrollArea::minimumSizeHint();
    if (widget()) {
        const int frame = 2 * frameWidth();
        hint.setWidth(std::max(hint.width(), widget()->minimumSizeHint().width() + frame +
                                                 verticalScrollBar()->sizeHint().width()));
    }
    return hint;
}

// Builds a zero-margin grid on owner holding a boxed, vertical-only, resizable scroll area, and
// returns its empty contents widget for the caller to lay out.
QWidget* build_dock_scroll_area(QWidget* owner)
{
    auto* outer = new QGridLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new VerticalScrollArea(owner);
    scroll->setFrameShape(QFrame::Box);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll, 0, 0);
    auto* contents = new QWidget(scroll);
    scroll->setWidget(contents);
    return contents;
}

// Accepting the ShortcutOverride makes Qt deliver the key to the focused control as a key press
// instead of firing a window shortcut; only keys that window_rules says the control keeps are
// claimed, and every other event returns false untouched.
bool keep_navigation_key(QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!window_rules::control_keeps_key(key->key(), int(key->modifiers())))
        return false;
    event->accept();
    return true;
}

// ---- SlideText ----

SlideText::SlideText(QWidget* parent, std::pair<double, double> num_range, int maxlen,
                     int interval, int step, int decimals, double default_value)
    : QWidget(parent), _range(make_slide_range(num_range, maxlen)), _interval(interval),
      _step(step), _decimals(decimals)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(2);
    layout->setVerticalSpacing(9);

    _lab_local = new QLabel(this);
    _lab_local->setObjectName(QStringLiteral("lab_local"));
    layout->addWidget(_lab_local, 0, 0);

    _dsp_local = new NoWheelDoubleSpinBox(this);
    _dsp_local->setObjectName(QStringLiteral("dsp_local"));
    _dsp_local->setButtonSymbols(QAbstractSpinBox::NoButtons);
    _dsp_local->setContextMenuPolicy(Qt::NoContextMenu);
    _dsp_local->setDecimals(_decimals);
    _dsp_local->setRange(_range.lo, _range.hi);
    _dsp_local->setSingleStep(slide_single_step(_range, _step));
    layout->addWidget(_dsp_local, 0, 1);
    layout->addItem(new QSpacerItem(5, 5, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);

    _sdr_local = new NoWheelSlider(Qt::Horizontal, this);
    _sdr_local->setObjectName(QStringLiteral("sdr_local"));
    _sdr_local->setRange(0, _range.maxlen);
    _sdr_local->setSingleStep(_step);
    _sdr_local->setPageStep(0);
    _sdr_local->setTickInterval(_interval);
    _sdr_local->setTickPosition(QSlider::TicksAbove);
    layout->addWidget(_sdr_local, 1, 0, 1, 3);

    // The default is normalized, set into the box and read back, because the box rounds to its
    // decimals; the slider is then placed from the rounded value, so both controls show the same
    // number.
    _value = norm_slide_value(_range, default_value);
    _dsp_local->setValue(_value);
    _value = norm_slide_value(_range, _dsp_local->value());
    _sdr_local->setValue(slide_value_to_pos(_range, _value));

    // The signals are connected only after the initial values are set, so construction emits
    // nothing.
    connect(_dsp_local, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &SlideText::_box_changed);
    connect(_sdr_local, &QSlider::valueChanged, this, &SlideText::_slider_changed);
    connect(_sdr_local, &QSlider::sliderReleased, this, &SlideText::finish_edit);
    connect(_dsp_local, &QAbstractSpinBox::editingFinished, this, &SlideText::finish_edit);
}

void SlideText::_box_changed(double value)
{
    // This stops the echo when _slider_changed sets the box to the value it has just stored.
    if (value == _value)
        return;
    _value = norm_slide_value(_range, value);
    _sdr_local->setValue(slide_value_to_pos(_range, _value));
    // Only user edits are announced; set_value and set_num_range clear _emitting while they move
    // the controls.
    if (_emitting) {
        _edit_pending = true;
        emit ps_value_changed(_value);
    }
}

void SlideText::_slider_changed(int pos)
{
    // Ignores slider moves onto the position of the current value, such as the box handler placing
    // the slider after a change.
    if (pos == slide_value_to_pos(_range, _value))
        return;
    _value = slide_pos_to_value(_range, pos);
    // The box rounds to its decimals; when its shown number changes, its own handler stores the
    // rounded number and moves the slider onto it.
    _dsp_local->setValue(_value);
    if (_emitting) {
        _edit_pending = true;
        emit ps_value_changed(_value);
        if (!_sdr_local->isSliderDown())
            finish_edit(); // a key step; a drag ends on release
    }
}

void SlideText::finish_edit()
{
    // Each announced change sets _edit_pending, so ps_edit_finished goes out once per edit, and a
    // release or editingFinished with no change emits nothing.
    if (!_edit_pending)
        return;
    _edit_pending = false;
    emit ps_edit_finished(_value);
}

void SlideText::set_value(double value)
{
    _emitting = false;
    _value = norm_slide_value(_range, value);
    _dsp_local->setValue(_value);
    _sdr_local->setValue(slide_value_to_pos(_range, _value));
    _emitting = true;
}

void SlideText::set_text(const QString& text)
{
    _lab_local->setText(text);
}

void SlideText::set_num_range(std::pair<double, double> num_range)
{
    // The slider position is kept and the value is recomputed from it under the new range, so the
    // value can change while the slider stays put; nothing is emitted.
    const SlideRange range = make_slide_range(num_range, _range.maxlen);
    const int pos = slide_value_to_pos(_range, _value);
    _emitting = false;
    _range = range;
    {
        // A box clamped by its new bounds must not move the slider: the position is kept.
        const QSignalBlocker block(_dsp_local);
        _dsp_local->setRange(_range.lo, _range.hi);
        _dsp_local->setSingleStep(slide_single_step(_range, _step));
    }
    _value = slide_pos_to_value(_range, pos);
    // The box rounds the new value; its handler then stores the rounded number and moves the
    // slider onto it, with _emitting still false.
    _dsp_local->setValue(_value);
    _emitting = true;
}

void SlideText::set_disabled(bool state)
{
    _dsp_local->setDisabled(state);
    _sdr_local->setDisabled(state);
}

// ---- RGBHSVCkb ----

RGBHSVCkb::RGBHSVCkb(QWidget* parent, const QString& default_values, bool oneline_mode)
    : QWidget(parent), _oneline_mode(oneline_mode)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(2);
    layout->setVerticalSpacing(9);

    _lab_link = new QLabel(this);
    _lab_link->setObjectName(QStringLiteral("lab_link"));
    layout->addWidget(_lab_link, 0, 0, 1, 3);

    // The six boxes go into two rows of three: indices 0 to 2 in row 1 and 3 to 5 in row 2, below
    // the label; each toggle passes its own index.
    for (int i = 0; i < 6; ++i) {
        const QChar letter = QLatin1Char(channel_letters[i]);
        auto* box = new QCheckBox(QString(letter.toUpper()), this);
        box->setObjectName(QStringLiteral("ckb_") + letter);
        layout->addWidget(box, 1 + i / 3, i % 3);
        _boxes[i] = box;
        connect(box, &QCheckBox::toggled, this, [this, i](bool checked) { _box_toggled(i, checked); });
    }
    set_values(default_values);
}

void RGBHSVCkb::set_values(const QString& values)
{
    // The string is normalized by norm_channels for the current mode before the boxes and the
    // label follow it; nothing is emitted.
    _values = QString::fromStdString(norm_channels(values.toStdString(), _oneline_mode));
    _emitting = false;
    _sync_boxes();
    _update_label();
    _emitting = true;
}

void RGBHSVCkb::set_prefix_text(const QString& prompt, const QString& prefix)
{
    _prefix_text = {prompt, prefix};
    _update_label();
}

void RGBHSVCkb::_box_toggled(int idx, bool checked)
{
    const std::string sel = _values.toStdString();
    const char letter = channel_letters[idx];
    // All six boxes are then synced from the resulting string rather than from the clicked box
    // alone.
    _values = QString::fromStdString(checked ? check_channel(sel, letter, _oneline_mode)
                                             : uncheck_channel(sel, letter));
    _sync_boxes();
    _update_label();
    // An empty selection is stored and shown but not announced.
    if (_emitting && !_values.isEmpty())
        emit ps_value_changed(_values);
}

void RGBHSVCkb::_sync_boxes()
{
    // The boxes follow the selection silently, so that one click is announced once.
    for (int i = 0; i < 6; ++i) {
        const bool want = _values.contains(QLatin1Char(channel_letters[i]));
        if (_boxes[i]->isChecked() != want) {
            const QSignalBlocker block(_boxes[i]);
            _boxes[i]->setChecked(want);
        }
    }
}

void RGBHSVCkb::_update_label()
{
    _lab_link->setText(QString::fromStdString(channel_label(
        _values.toStdString(), _prefix_text.first.toStdString(), _prefix_text.second.toStdString())));
}

QGridLayout* dock_scroll_grid(QWidget* dock)
{
    // Touch events are enabled on the dock itself; the returned grid belongs to the scroll
    // contents made by build_dock_scroll_area.
    dock->setAttribute(Qt::WA_AcceptTouchEvents);
    auto* grid = new QGridLayout(build_dock_scroll_area(dock));
    grid->setContentsMargins(3, 9, 3, 3);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(12);
    return grid;
}

// grid is an out parameter: the caller receives the group box's new layout through it.
QGroupBox* dock_group_box(QWidget* parent, QGridLayout*& grid)
{
    auto* box = new QGroupBox(parent);
    grid = new QGridLayout(box);
    grid->setContentsMargins(3, 12, 3, 12);
    return box;
}

void push_to_top(QGridLayout* grid, int row, int columns)
{
    // The vertical spacer in column 0 below the last row and the horizontal one in row 0 after the
    // last column push the contents to the top-left corner.
    grid->addItem(new QSpacerItem(5, 5, QSizePolicy::Minimum, QSizePolicy::Expanding), row, 0);
    grid->addItem(new QSpacerItem(5, 5, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, columns);
}

QString write_drag_document(const Args& args, const std::vector<PaletteRecord>& records, bool depot)
{
    // An empty string means failure: the temporary folder check failed, a set document was asked
    // for with no records, or the write below failed. A depot document may hold no records.
    if (!args.check_temp_dir() || (!depot && records.empty()))
        return QString();
    const DocumentSettings settings = document_settings(args);
    const QString type = depot ? QStringLiteral("depot") : QStringLiteral("set");
    const QByteArray text = document_bytes(type, records, settings);
    // The file name comes from drag_document_name over the document bytes, which are built before
    // the file is written.
    const QString path =
        QDir(args.global_temp_dir->path()).filePath(drag_document_name(depot, text));
    const std::optional<DocumentMessage> failed = depot
                                                      ? write_depot_file(path, records, settings)
                                                      : write_set_file(path, records.front(), settings);
    return failed ? QString() : path;
}

void drag_document_out(QWidget* source, const QString& path, bool depot)
{
    // The drag is parented to source, and exec blocks until the drop ends; the picture's centre is
    // the hot spot only when the resource loads.
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(path)});
    auto* drag = new QDrag(source);
    drag->setMimeData(mime);
    const QPixmap picture(depot ? QStringLiteral(":/images/images/file_depot_128.png")
                                : QStringLiteral(":/images/images/file_set_128.png"));
    if (!picture.isNull()) {
        drag->setPixmap(picture);
        drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    }
    drag->exec(Qt::CopyAction | Qt::MoveAction);
}

void paint_info_circles(QPainter& painter, const InfoCirclesDrawing& drawing)
{
    // Each circle is outlined with its pen alpha and filled only when fill_alpha is above zero;
    // the brush is cleared before the strokes so they are drawn unfilled. A two-point stroke is a
    // line, and any other is a closed polygon.
    for (const InfoCircleDrawing& circle : drawing.circles) {
        painter.setPen(QPen(qcolor(drawing.frame, circle.pen_alpha), drawing.pen_width));
        painter.setBrush(circle.fill_alpha > 0 ? QBrush(qcolor(drawing.frame, circle.fill_alpha))
                                               : QBrush(Qt::NoBrush));
        painter.drawEllipse(qrect(circle.box));
        painter.setBrush(Qt::NoBrush);
        for (const std::vector<Point>& stroke : circle.strokes) {
            if (stroke.size() == 2) {
                painter.drawLine(qpoint(stroke[0]), qpoint(stroke[1]));
            } else {
                QPolygonF polygon;
                for (const Point& pt : stroke)
                    polygon << qpoint(pt);
                painter.drawPolygon(polygon);
            }
        }
    }
}

QIcon app_icon()
{
    QIcon icon;
    // The icon has one file, registered at 128 by 128; Qt scales it for other sizes.
    icon.addFile(QStringLiteral(":/images/images/icon_128.png"), QSize(128, 128));
    return icon;
}
