/*
 * Edits the five colors of the set held in Args. Each Square paints one color with its assistant
 * boxes, an activation frame, a link tag and a look-alike badge, and turns presses into activation
 * and double clicks into a color dialog. Cube puts a Square into the ScrollCube form and sizes its
 * number fields to their font. CubeTable lays five cubes in a scroll area and routes every hex,
 * slider and spin box change through _edit. _edit changes the set, refreshes the other controls
 * under the _updated_colors guard and keeps an edit pending until finish_edit emits
 * ps_history_backup.
 */
#include "wgets/cube.h"

#include <optional>
#include <string>

#include <QClipboard>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>
#include <QToolTip>
#include <QHelpEvent>
#include <QCoreApplication>

#include "pacore/state/args.h"
#include "pacore/color/color.h"
#include "pacore/color/color_set.h"
#include "pacore/views/cube_layout.h"
#include "pacore/views/vision_check.h"
#include "pacore/documents/export.h"
#include "pacore/color/grid.h"
#include "ui_scroll_cube.h"
#include "wgets/general.h"

namespace {

QRectF to_rect(const Box& box)
{
    return QRectF(box.left, box.top, box.width, box.height);
}

QColor to_qcolor(const Color& color)
{
    return QColor(color.r(), color.g(), color.b());
}

QColor to_qcolor(const std::array<int, 3>& rgb)
{
    return QColor(rgb[0], rgb[1], rgb[2]);
}

// The activated assistant index of color idx when it is valid for that color, otherwise -1.
int activated_assist(const Args& args, int idx)
{
    const int a = args.sys_activated_assit_idx;
    // Returns -1 unless idx is the activated color and the assist index is in range for its
    // records. For example, with color 2 activated, assist 1 and three records, color 2 gets 1 and
    // color 0 gets -1.
    if (args.sys_activated_idx != idx || a < 0 || a >= int(args.sys_grid_assitlocs[idx].size()))
        return -1;
    return a;
}

Color assist_color(const Args& args, int idx, int assist_idx)
{
    const AssistRecord& rec = args.sys_grid_assitlocs[idx][assist_idx];
    // The assistant color is derived from the set color plus the record's h, s, v and relativity
    // flag.
    return gen_assit_color(args.sys_color_set[idx], rec.h, rec.s, rec.v, rec.relativity);
}

// The color a cube shows: the activated assistant color of the activated index, else the set's.
Color shown_color(const Args& args, int idx)
{
    const int a = activated_assist(args, idx);
    // An activated assistant color replaces the set color both in the fields and in the color
    // dialog.
    return a >= 0 ? assist_color(args, idx, a) : args.sys_color_set[idx];
}

} // namespace

// ---- Square ----

Square::Square(Args* args, int idx, QWidget* parent) : QWidget(parent), _args(args), _idx(idx) {}

Box Square::color_rect() const
{
    // The color area depends on the widget size and cubic_ratio; painting, hit tests and tooltips
    // all use this same rectangle.
    return cube_color_rect(width(), height(), _args->cubic_ratio);
}

std::vector<Box> Square::assist_boxes() const
{
    // There is one box per assistant record of this color, laid out inside the color area.
    return cube_assist_boxes(color_rect(), int(_args->sys_grid_assitlocs[_idx].size()));
}

void Square::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The square fills the cube's color area, whose height follows its width.
    if (QWidget* area = parentWidget()) {
        const int h = cube_area_height(width());
        // Both bounds are set to the same value, which pins the area height. They are set only
        // when either bound differs.
        if (area->minimumHeight() != h || area->maximumHeight() != h) {
            area->setMinimumHeight(h);
            area->setMaximumHeight(h);
        }
    }
}

void Square::paintEvent(QPaintEvent*)
{
    const Args& args = *_args;
    SimulatedFrame simulated(this, _vision);
    // All drawing goes to the device SimulatedFrame provides for this widget and _vision, so the
    // square is painted as the current simulation shows it.
    QPainter painter(simulated.device());
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);

    const Box rect = color_rect();
    const Color& color = args.sys_color_set[_idx];
    painter.setPen(Qt::NoPen);
    painter.setBrush(to_qcolor(color));
    painter.drawRect(to_rect(rect));

    const auto& records = args.sys_grid_assitlocs[_idx];
    const std::vector<Box> boxes = cube_assist_boxes(rect, int(records.size()));
    // This is -1 on every square but the activated one, so only there can one box get the positive
    // outline.
    const int active_assist = activated_assist(args, _idx);
    // Boxes are drawn in cube_assist_order, the same order mousePressEvent uses for hit testing.
    for (int i : cube_assist_order(int(records.size()), args.sys_activated_assit_idx)) {
        const QColor outline = to_qcolor(i == active_assist ? args.positive_color
                                                            : args.negative_color);
        painter.setPen(QPen(outline, args.negative_wid));
        painter.setBrush(to_qcolor(assist_color(args, _idx, i)));
        painter.drawRect(to_rect(boxes[i]));
        if (!records[i].relativity) {
            // An absolute record is marked with a dot.
            const Point dot = cube_assist_dot(boxes[i]);
            painter.setPen(Qt::NoPen);
            painter.setBrush(outline);
            // The dot radius equals the outline width.
            painter.drawEllipse(QPointF(dot.x, dot.y), args.negative_wid, args.negative_wid);
        }
    }

    const bool activated = args.sys_activated_idx == _idx;
    // The activated square gets the positive color. Both pens are 1.5 times their configured
    // width, so the frame stands out from the box outlines.
    const QPen frame = activated
                           ? QPen(to_qcolor(args.positive_color), args.positive_wid * 1.5)
                           : QPen(to_qcolor(args.negative_color), args.negative_wid * 1.5);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(to_rect(rect));

    // The link tag is drawn with the frame pen, and only on the activated square while either link
    // flag is set.
    if (activated && (args.sys_link_colors[0] || args.sys_link_colors[1])) {
        const LinkTag tag = get_link_tag(cube_link_box(rect));
        painter.drawRoundedRect(to_rect(tag.left_square), tag.shift, tag.shift);
        painter.drawRoundedRect(to_rect(tag.right_square), tag.shift, tag.shift);
        painter.drawLine(QPointF(tag.line_start.x, tag.line_start.y),
                         QPointF(tag.line_end.x, tag.line_end.y));
    }

    // A color that looks alike to another one for some eye: a black disc with a white "!".
    if (!conflicts().empty()) {
        const QRectF badge = to_rect(cube_conflict_box(rect));
        // The pen is a tenth of the badge width but at least 1; a 16 px badge gives 1.6.
        painter.setPen(QPen(Qt::white, std::max(1.0, badge.width() / 10.0)));
        painter.setBrush(Qt::black);
        painter.drawEllipse(badge);
        QFont font = painter.font();
        font.setBold(true);
        // The glyph is three quarters of the badge height, but never below 6 px; a 12 px badge
        // gives 9 px.
        font.setPixelSize(std::max(6, int(badge.height() * 0.75)));
        painter.setFont(font);
        painter.drawText(badge, Qt::AlignCenter, QStringLiteral("!"));
    }
}

// Checks all five set colors (not assistant colors) on each call and keeps only the conflicts
// naming this index. It runs on every paint and tooltip.
std::vector<vision::Conflict> Square::conflicts() const
{
    std::vector<Rgb> colors;
    for (int i = 0; i < 5; ++i)
        colors.push_back(_args->sys_color_set[i].rgb());
    std::vector<vision::Conflict> mine;
    for (const vision::Conflict& c : vision::conflicts(colors))
        if (c.a == _idx || c.b == _idx)
            mine.push_back(c);
    return mine;
}

QString Square::conflict_text() const
{
    const std::vector<vision::Conflict> mine = conflicts();
    if (mine.empty())
        return QString();
    QStringList lines{tr("Hard to tell apart for some eyes:")};
    for (const vision::Conflict& c : mine) {
        // A conflict may name this color as a or b; the other side is the partner to list.
        const int other = c.a == _idx ? c.b : c.a;
        lines << tr("#%1 under %2 (ΔE OK %3)")
                     .arg(QString::fromStdString(_args->sys_color_set[other].hec()))
                     .arg(QCoreApplication::translate(
                         "Contrast", vision_check::kind_names()[int(c.kind)]))
                     .arg(c.delta_e, 0, 'f', 3);
    }
    return lines.join(QLatin1Char('\n'));
}

// Tooltips show the conflict list only over the color area. Returning true in every case keeps
// QWidget's own tooltip handling out.
bool Square::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const QString text = conflict_text();
        const auto* help = static_cast<QHelpEvent*>(event);
        if (!text.isEmpty() && strictly_inside(color_rect(), {double(help->pos().x()), double(help->pos().y())}))
            QToolTip::showText(help->globalPos(), text, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void Square::mousePressEvent(QMouseEvent* event)
{
    const Point pt{event->localPos().x(), event->localPos().y()};
    // Only left and right presses inside the color area count. Anything else is ignored so it
    // reaches the parent, such as the table's context menu.
    if ((event->button() != Qt::LeftButton && event->button() != Qt::RightButton) ||
        !strictly_inside(color_rect(), pt)) {
        event->ignore();
        return;
    }
    const int n = int(_args->sys_grid_assitlocs[_idx].size());
    // The order is taken with the assist index still in place, so hits follow the stacking of the
    // last paint.
    const auto order = cube_assist_order(n, _args->sys_activated_assit_idx);
    _args->sys_activated_assit_idx = -1;
    _args->sys_activated_idx = _idx;
    // The hit box, if any, becomes the activated assistant of the newly activated color.
    _args->sys_activated_assit_idx = cube_hit_assist(assist_boxes(), order, pt);
    emit ps_index_changed(true);
    event->accept();
    update();
}

void Square::mouseDoubleClickEvent(QMouseEvent* event)
{
    const Point pt{event->localPos().x(), event->localPos().y()};
    if (event->button() != Qt::LeftButton || !strictly_inside(color_rect(), pt)) {
        event->ignore();
        return;
    }
    event->accept();
    ColorSet& color_set = _args->sys_color_set;
    const int assist = activated_assist(*_args, _idx);
    // The dialog starts from the color the square shows, the activated assistant color when there
    // is one.
    const Color current = assist >= 0 ? assist_color(*_args, _idx, assist) : color_set[_idx];

    const QColor picked = QColorDialog::getColor(to_qcolor(current), this);
    // A cancelled dialog returns an invalid color, which leaves the set and the records untouched.
    if (picked.isValid()) {
        // The picked color takes the set's overflow setting, like edits made through the fields.
        const Color new_color(Triple(picked.red(), picked.green(), picked.blue()), "rgb",
                              color_set.get_overflow());
        if (assist >= 0) {
            AssistRecord& rec = _args->sys_grid_assitlocs[_idx][assist];
            // For an assistant, only the record's h, s, v are recomputed against the set color,
            // keeping its relativity. The set color itself stays as it was.
            const auto hsv = gen_assit_args(color_set[_idx], new_color, rec.relativity);
            rec.h = hsv[0];
            rec.s = hsv[1];
            rec.v = hsv[2];
        } else {
            // The set color goes through modify with hm_rule, so the rule decides the effect on
            // the other colors.
            color_set.modify(_args->hm_rule.toStdString(), _idx, new_color);
        }
        emit ps_color_changed(true);
    }
    update();
}

// ---- Cube ----

Cube::Cube(Args* args, int idx, QWidget* parent)
    : QWidget(parent), _ui(std::make_unique<Ui::ScrollCube>()), _idx(idx)
{
    _ui->setupUi(this);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // The square fills the form's cube_color area with no margins; Square::resizeEvent then fixes
    // the area height.
    auto* layout = new QGridLayout(_ui->cube_color);
    layout->setContentsMargins(0, 0, 0, 0);
    _square = new Square(args, idx, _ui->cube_color);
    _square->setObjectName(QStringLiteral("square_%1").arg(idx));
    layout->addWidget(_square, 0, 0);
    // Widths depend on font and style, so they are fitted now and again in changeEvent.
    _fit_number_boxes();
}

Cube::~Cube() = default;

void Cube::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        _fit_number_boxes();
}

void Cube::_fit_number_boxes()
{
    const std::array<QAbstractSpinBox*, 6> boxes{_ui->sp_rgb_r, _ui->sp_rgb_g, _ui->sp_rgb_b,
                                                 _ui->dp_hsv_h, _ui->dp_hsv_s, _ui->dp_hsv_v};
    for (QAbstractSpinBox* box : boxes) {
        const QFontMetrics metrics(box->font());
        std::array<int, 10> digits{};
        for (int d = 0; d < 10; ++d)
            digits[size_t(d)] = metrics.horizontalAdvance(QChar('0' + d));
        const auto* decimal = qobject_cast<QDoubleSpinBox*>(box);
        // Boxes that are not QDoubleSpinBox are the three integer RGB boxes, hence the cast. A
        // maximum of 255 gives three integer digits.
        const double maximum = decimal ? decimal->maximum() : static_cast<QSpinBox*>(box)->maximum();
        const int int_digits = QString::number(static_cast<long long>(maximum)).size();
        // As Qt sizes a spin box for its text: a space after it, two pixels for the cursor, then
        // the style's frame around.
        const int text = cube_number_text_width(digits, metrics.horizontalAdvance(QLatin1Char('.')),
                                                int_digits, decimal ? decimal->decimals() : 0) +
                         metrics.horizontalAdvance(QLatin1Char(' ')) + 2;
        QStyleOptionSpinBox option;
        option.initFrom(box);
        option.frame = box->hasFrame();
        option.buttonSymbols = box->buttonSymbols();
        // Only the frame and edit field are asked for, and the style adds its frame and buttons to
        // the text size.
        option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
        const QSize size = box->style()->sizeFromContents(
            QStyle::CT_SpinBox, &option, QSize(text, metrics.height()), box);
        // The box never shrinks below a minimum width it already has.
        box->setFixedWidth(std::max(box->minimumWidth(), size.width()));
    }
    // The hex field holds six of the widest hex digits, with the margins of its text and frame.
    const QFontMetrics metrics(_ui->le_hec->font());
    int widest = 0;
    for (const char digit : std::string("0123456789ABCDEF"))
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
    QStyleOptionFrame option;
    option.initFrom(_ui->le_hec);
    option.lineWidth =
        _ui->le_hec->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, _ui->le_hec);
    const QSize hec = _ui->le_hec->style()->sizeFromContents(
        QStyle::CT_LineEdit, &option, QSize(6 * widest + 4 + 2, metrics.height()), _ui->le_hec);
    _ui->le_hec->setMinimumWidth(hec.width());
    // The field may grow up to 80 px, or to the fitted width when that is larger.
    _ui->le_hec->setMaximumWidth(std::max(80, hec.width()));
}

// ---- CubeTable ----

CubeTable::CubeTable(Args* args, QWidget* parent) : QWidget(parent), _args(args)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMinimumSize(120, 10);

    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    _scroll = new VerticalScrollArea(this);
    _scroll->setFrameShape(QFrame::Box);
    // The vertical bar is always shown and the horizontal one never, so the area scrolls only
    // vertically.
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setWidgetResizable(true);
    outer->addWidget(_scroll, 0, 0);

    auto* contents = new QWidget(_scroll);
    auto* row = new QHBoxLayout(contents);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2); // the cubes' own margins keep them apart; five fit the first window
    for (int idx = 0; idx < 5; ++idx) {
        _cubes[idx] = new Cube(_args, idx, contents);
        _cubes[idx]->setObjectName(QStringLiteral("cube_%1").arg(idx));
    }
    // Cubes are made in index order but placed in cube_display_order, so a cube's position need
    // not equal its index.
    for (int idx : cube_display_order)
        row->addWidget(_cubes[idx]);
    _scroll->setWidget(contents);

    // The fields are filled before any signal is connected, so the initial values reach no
    // handler.
    update_color();
    for (Cube* cube : _cubes)
        _connect_cube(cube);
    modify_box_visibility();
}

QSize CubeTable::sizeHint() const
{
    return QSize(600, 150);
}

void CubeTable::_connect_cube(Cube* cube)
{
    const int idx = cube->index();
    Ui::ScrollCube* ui = cube->ui();
    connect(ui->le_hec, &QLineEdit::textChanged, this,
            [this, idx, ui](const QString&) { _edit(idx, Channel::Hec, 0.0, ui->le_hec, false); });
    connect(ui->le_hec, &QLineEdit::editingFinished, this, &CubeTable::finish_edit);

    const std::array<std::pair<QSlider*, Channel>, 6> sliders{
        {{ui->hs_rgb_r, Channel::R}, {ui->hs_rgb_g, Channel::G}, {ui->hs_rgb_b, Channel::B},
         {ui->hs_hsv_h, Channel::H}, {ui->hs_hsv_s, Channel::S}, {ui->hs_hsv_v, Channel::V}}};
    for (const auto& [slider, channel] : sliders) {
        const Channel ch = channel;
        // HSV sliders hold values times 1000, so position 250 becomes 0.25.
        const bool hsv = ch == Channel::H || ch == Channel::S || ch == Channel::V;
        QSlider* source = slider;
        connect(slider, &QSlider::valueChanged, this, [this, idx, ch, hsv, source](int value) {
            // Returning before finish_edit keeps a refresh from closing a pending edit and
            // recording a backup.
            if (_updated_colors)
                return; // the table's own refresh
            _edit(idx, ch, hsv ? value / 1000.0 : value, source, true);
            // A drag is one step, recorded on release; keys move the slider a step at a time.
            if (!source->isSliderDown())
                finish_edit();
        });
        connect(slider, &QSlider::sliderReleased, this, &CubeTable::finish_edit);
    }
    const std::array<std::pair<QSpinBox*, Channel>, 3> rgb_boxes{
        {{ui->sp_rgb_r, Channel::R}, {ui->sp_rgb_g, Channel::G}, {ui->sp_rgb_b, Channel::B}}};
    for (const auto& [box, channel] : rgb_boxes) {
        const Channel ch = channel;
        QSpinBox* source = box;
        connect(box, qOverload<int>(&QSpinBox::valueChanged), this,
                [this, idx, ch, source](int value) { _edit(idx, ch, value, source, false); });
        connect(box, &QAbstractSpinBox::editingFinished, this, &CubeTable::finish_edit);
    }
    const std::array<std::pair<QDoubleSpinBox*, Channel>, 3> hsv_boxes{
        {{ui->dp_hsv_h, Channel::H}, {ui->dp_hsv_s, Channel::S}, {ui->dp_hsv_v, Channel::V}}};
    for (const auto& [box, channel] : hsv_boxes) {
        const Channel ch = channel;
        QDoubleSpinBox* source = box;
        connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                [this, idx, ch, source](double value) { _edit(idx, ch, value, source, false); });
        connect(box, &QAbstractSpinBox::editingFinished, this, &CubeTable::finish_edit);
    }

    // A double-click change in the square refreshes the fields and records history at once.
    connect(cube->square(), &Square::ps_color_changed, this, [this](bool) {
        update_color();
        emit ps_history_backup(true);
    });
    // Activation can switch the shown color to an assistant color, so the fields are refreshed.
    connect(cube->square(), &Square::ps_index_changed, this, [this](bool) { update_color(); });
}

void CubeTable::_edit(int idx, Channel channel, double value, QWidget* source, bool from_slider)
{
    // Set while a refresh writes into the controls, so their change signals start no new edit.
    if (_updated_colors)
        return;
    ColorSet& color_set = _args->sys_color_set;
    std::optional<Color> parsed;
    if (channel == Channel::Hec) {
        parsed = Color::stri2color(_cubes[idx]->ui()->le_hec->text().toStdString());
        // Parsing happens before the guard is set, so this early return leaves no state behind.
        if (!parsed)
            return; // unfinished or unreadable text: the field keeps it, the color stays
    }

    _updated_colors = true;
    Color copy = color_set[idx];
    // The edit works on a copy carrying the set's overflow setting, and modify applies it under
    // hm_rule.
    copy.set_overflow(color_set.get_overflow());
    switch (channel) {
    case Channel::Hec:
        copy.set_color(*parsed);
        break;
    case Channel::R:
        copy.set_r(value);
        break;
    case Channel::G:
        copy.set_g(value);
        break;
    case Channel::B:
        copy.set_b(value);
        break;
    case Channel::H:
        copy.set_h(value);
        break;
    case Channel::S:
        copy.set_s(value);
        break;
    case Channel::V:
        copy.set_v(value);
        break;
    }
    color_set.modify(_args->hm_rule.toStdString(), idx, copy);
    // Several keystrokes or slider steps form one edit until finish_edit records it.
    _edit_pending = true;
    // Typing is never rewritten under the cursor; a slider takes the refreshed value like the rest.
    _refresh(idx, from_slider ? nullptr : source);
    _updated_colors = false;
}

void CubeTable::finish_edit()
{
    // A second call without a new edit emits nothing, so editingFinished after a slider release
    // adds no extra backup.
    if (!_edit_pending)
        return;
    _edit_pending = false;
    emit ps_history_backup(true);
}

// A replacement is recorded at once, not left pending, and all cubes are refreshed.
void CubeTable::replace_activated(const Color& color)
{
    ColorSet& color_set = _args->sys_color_set;
    const int idx = _args->sys_activated_idx;
    _updated_colors = true;
    Color copy = color_set[idx];
    copy.set_overflow(color_set.get_overflow());
    copy.set_color(color);
    color_set.modify(_args->hm_rule.toStdString(), idx, copy);
    _refresh(-1, nullptr);
    _updated_colors = false;
    emit ps_history_backup(true);
}

void CubeTable::add_menu_action(QAction* action)
{
    // The menu is created on the first action; until then right clicks pass on.
    if (!_menu)
        _menu = new QMenu(this);
    _menu->addAction(action);
}

// A right press on a cube has activated it already, so the menu's actions act on that color.
void CubeTable::contextMenuEvent(QContextMenuEvent* event)
{
    if (!_menu) {
        event->ignore();
        return;
    }
    // popup does not block, and the actions run on whichever color the right press activated.
    _menu->popup(event->globalPos());
}

void CubeTable::update_color()
{
    // _refresh always leaves the guard false; restoring it keeps a guard set by an outer caller in
    // place.
    const bool outer = _updated_colors;
    _refresh(-1, nullptr);
    _updated_colors = outer;
}

void CubeTable::_refresh(int src_idx, const QWidget* source)
{
    _updated_colors = true;
    for (int idx = 0; idx < 5; ++idx) {
        Ui::ScrollCube* ui = _cubes[idx]->ui();
        const Color color = shown_color(*_args, idx);
        // A cube whose hex text cube_can_skip_refresh accepts for its color is left alone. The
        // edited cube is always refreshed.
        if (idx != src_idx && cube_can_skip_refresh(ui->le_hec->text().toStdString(), color))
            continue;
        const auto set_if = [source](auto* control, auto value) {
            // The control being typed into is skipped so its text and cursor stay as the user left
            // them.
            if (control != source)
                control->setValue(value);
        };
        if (ui->le_hec != source)
            ui->le_hec->setText(QString::fromStdString(color.hec()));
        set_if(ui->hs_rgb_r, color.r());
        set_if(ui->hs_rgb_g, color.g());
        set_if(ui->hs_rgb_b, color.b());
        set_if(ui->sp_rgb_r, color.r());
        set_if(ui->sp_rgb_g, color.g());
        set_if(ui->sp_rgb_b, color.b());
        // HSV sliders get positions from cube_hsv_slider_pos, the counterpart of the division by
        // 1000 in _connect_cube.
        set_if(ui->hs_hsv_h, cube_hsv_slider_pos(0, color.h()));
        set_if(ui->hs_hsv_s, cube_hsv_slider_pos(1, color.s()));
        set_if(ui->hs_hsv_v, cube_hsv_slider_pos(2, color.v()));
        set_if(ui->dp_hsv_h, double(color.h()));
        set_if(ui->dp_hsv_s, double(color.s()));
        set_if(ui->dp_hsv_v, double(color.v()));
    }
    // Repainting and ps_color_changed come after every control holds the new values.
    update_index();
    _updated_colors = false;
}

void CubeTable::update_index()
{
    for (Cube* cube : _cubes)
        cube->square()->update();
    emit ps_color_changed(true);
}

void CubeTable::modify_rule()
{
    // Rebuilds the existing set under the current hm_rule, then refreshes and records history.
    _args->sys_color_set.create(_args->hm_rule.toStdString());
    update_color();
    emit ps_history_backup(true);
}

void CubeTable::create_set(bool direct)
{
    // A call with direct false does nothing.
    if (!direct)
        return;
    _args->sys_color_set.initialize();
    _args->sys_color_set.create(_args->hm_rule.toStdString());
    update_color();
    emit ps_history_backup(true);
}

void CubeTable::modify_box_visibility()
{
    for (Cube* cube : _cubes) {
        // The RGB and HSV groups follow show_rgb and show_hsv in every cube alike.
        cube->ui()->gbox_rgb->setVisible(_args->show_rgb);
        cube->ui()->gbox_hsv->setVisible(_args->show_hsv);
    }
}

void CubeTable::set_vision(const VisionFilter* filter)
{
    for (Cube* cube : _cubes)
        cube->square()->set_vision(filter);
}

void CubeTable::update_all()
{
    for (Cube* cube : _cubes)
        cube->square()->update();
    update();
}

std::function<void()> CubeTable::clipboard_act(const QString& kind)
{
    if (kind != QLatin1String("rgb") && kind != QLatin1String("hsv") &&
        kind != QLatin1String("hec"))
        return [] {};
    return [this, kind] {
        // Always the set color, also while one of its assistant colors is activated.
        const int idx = _args->sys_activated_idx;
        if (idx < 0 || idx >= 5)
            return;
        ColorTextPrefixes prefixes;
        prefixes.r_prefix = _args->r_prefix;
        prefixes.rgb_prefix = _args->rgb_prefix;
        prefixes.hec_prefix = _args->hec_prefix;
        prefixes.lst_prefix = _args->lst_prefix;
        QGuiApplication::clipboard()->setText(
            color_text(_args->sys_color_set[idx], kind, prefixes));
    };
}

std::function<void()> CubeTable::active_by_num(int idx)
{
    if (idx < 0 || idx >= 5)
        return [] {};
    return [this, idx] {
        _args->sys_activated_idx = idx;
        // Choosing a color by number clears any assistant activation, so the set color is shown.
        _args->sys_activated_assit_idx = -1;
        update_index();
    };
}

void CubeTable::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The current state is passed in along with the width, and the boxes change only when the
    // answer differs.
    const bool shown = cube_numeric_boxes_shown(width(), _numeric_boxes_shown);
    if (shown != _numeric_boxes_shown)
        _apply_numeric_boxes(shown);
}

void CubeTable::_apply_numeric_boxes(bool shown)
{
    _numeric_boxes_shown = shown;
    for (Cube* cube : _cubes) {
        Ui::ScrollCube* ui = cube->ui();
        for (QWidget* box : {static_cast<QWidget*>(ui->sp_rgb_r), static_cast<QWidget*>(ui->sp_rgb_g),
                             static_cast<QWidget*>(ui->sp_rgb_b), static_cast<QWidget*>(ui->dp_hsv_h),
                             static_cast<QWidget*>(ui->dp_hsv_s), static_cast<QWidget*>(ui->dp_hsv_v)})
            box->setVisible(shown);
    }
}

void CubeTable::update_text()
{
    // Retranslates each cube's form texts; the number values are untouched.
    for (Cube* cube : _cubes)
        cube->ui()->retranslateUi(cube);
}
