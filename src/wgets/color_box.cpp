/*
 * BoxSqr paints one color as a centred rectangle and replaces it through the standard color dialog
 * on a double click. ColorBox is the modeless dialog around the square, with name, hex and index
 * fields from the generated form. set_context loads a box of sys_grid_list into the fields. Typing
 * in the hex field recolors the square at once, and a picked color writes its code back into the
 * field. OK and Apply store the fields through apply_box_edit and emit ps_value_changed; Apply and
 * Reset then reload from _init_idx, which stays -1 until set_context runs.
 */
#include "wgets/color_box.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "pacore/state/args.h"
#include "pacore/views/board_boxes.h"
#include "ui_box_dialog.h"
#include "wgets/general.h"

// ---- The color square. ----

BoxSqr::BoxSqr(Args* args, QWidget* parent)
    : QWidget(parent), _args(args), _color(Triple(std::array<double, 3>{255, 255, 255}), "rgb")
{
}

QRectF BoxSqr::_square() const
{
    // cubic_ratio is the share of each side the square fills. For example, a 200x100 widget with r
    // = 0.8 gives the rectangle (20, 10, 160, 80).
    const double r = _args->cubic_ratio;
    return {width() * (1.0 - r) / 2.0, height() * (1.0 - r) / 2.0, width() * r, height() * r};
}

void BoxSqr::change_color(const QString& text)
{
    // Text that stri2color cannot parse yields no color, so partial input while typing in the hex
    // field keeps the last valid color.
    const std::optional<Color> color = Color::stri2color(text.toStdString());
    if (color)
        set_color(*color);
}

void BoxSqr::set_color(const Color& color)
{
    _color = color;
    update();
}

void BoxSqr::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& neg = _args->negative_color;
    // The border uses the negative color, at 1.5 times negative_wid.
    p.setPen(QPen(QColor(neg[0], neg[1], neg[2]), 1.5 * _args->negative_wid));
    p.setBrush(QColor(_color.r(), _color.g(), _color.b()));
    p.drawRect(_square());
}

void BoxSqr::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only a left double click inside the painted rectangle opens the dialog.
    if (event->button() != Qt::LeftButton || !_square().contains(event->pos()))
        return;
    const QColor chosen = QColorDialog::getColor(QColor(_color.r(), _color.g(), _color.b()), this);
    // A cancelled dialog returns an invalid QColor, so the color stays as it was and no signal is
    // sent.
    if (!chosen.isValid())
        return;
    set_color(Color(Triple(std::array<double, 3>{double(chosen.red()), double(chosen.green()),
                                                 double(chosen.blue())}),
                    "rgb"));
    // The code is emitted without "#"; the constructor's connection adds it before writing the
    // field.
    emit ps_color_changed(QString::fromStdString(_color.hec()));
}

// ---- The dialog. ----

ColorBox::ColorBox(Args* args, QWidget* parent)
    : QDialog(parent), _args(args), _ui(std::make_unique<Ui::BoxDialog>())
{
    _ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(app_icon());
    setModal(false);

    // The square fills the form's placeholder widget, with a 1-pixel margin.
    auto* layout = new QGridLayout(_ui->color_box);
    layout->setContentsMargins(1, 1, 1, 1);
    _square = new BoxSqr(args, _ui->color_box);
    layout->addWidget(_square, 0, 0);

    // The buttons start with empty text; update_text labels them from the translations.
    _ok = _ui->buttonBox->addButton(QString(), QDialogButtonBox::AcceptRole);
    _cancel = _ui->buttonBox->addButton(QString(), QDialogButtonBox::RejectRole);
    _apply = _ui->buttonBox->addButton(QString(), QDialogButtonBox::ApplyRole);
    _reset = _ui->buttonBox->addButton(QString(), QDialogButtonBox::ResetRole);
    // One slot serves all four buttons and tells them apart by pointer.
    connect(_ui->buttonBox, &QDialogButtonBox::clicked, this, &ColorBox::_clicked);

    // Typing previews at once; a color picked on the square shows its code in the field.
    connect(_ui->hec_ledit, &QLineEdit::textChanged, _square, &BoxSqr::change_color);
    connect(_square, &BoxSqr::ps_color_changed, this,
            [this](const QString& hec) { _ui->hec_ledit->setText(QLatin1Char('#') + hec); });

    _func_tr_();
    update_text();
}

ColorBox::~ColorBox() = default;

QLineEdit* ColorBox::name_edit() const
{
    return _ui->name_ledit;
}

QLineEdit* ColorBox::hec_edit() const
{
    return _ui->hec_ledit;
}

QSpinBox* ColorBox::index_box() const
{
    return _ui->index_spb;
}

QDialogButtonBox* ColorBox::buttons() const
{
    return _ui->buttonBox;
}

void ColorBox::_clicked(QAbstractButton* button)
{
    if (button == _ok) {
        // OK stores the fields and then closes; Cancel closes without storing.
        application();
        close();
    } else if (button == _cancel) {
        close();
    } else if (button == _apply) {
        update_values();
    } else if (button == _reset) {
        reset_values();
    }
}

void ColorBox::set_context(int idx)
{
    const GridList& list = _args->sys_grid_list;
    const int n = int(list.colors.size());
    _init_idx = idx;
    // For a box that holds a color, the index spin box covers 1..n, so the user can move the box.
    // The spin box shows the index 1-based.
    if (box_holds_color(list, idx)) {
        const std::size_t k = std::size_t(idx);
        _ui->index_spb->setRange(1, n);
        _ui->index_spb->setValue(idx + 1);
        const QString hec = QString::fromStdString(list.colors[k]);
        _ui->hec_ledit->setText(QLatin1Char('#') + hec);
        _square->change_color(hec);
        // The names list may be shorter than the colors list; a missing or empty name shows the
        // default name.
        const std::string name = k < list.names.size() ? list.names[k] : std::string();
        _ui->name_ledit->setText(name.empty() ? _default_name : QString::fromStdString(name));
        return;
    }
    // Otherwise the dialog prepares a new box at the end. For n = 3, _init_idx becomes 3 and the
    // spin box is fixed at 4, with white and the placeholder name.
    _init_idx = n;
    _ui->index_spb->setRange(n + 1, n + 1);
    _ui->index_spb->setValue(n + 1);
    _ui->hec_ledit->setText(QStringLiteral("#FFFFFF"));
    _square->change_color(QStringLiteral("FFFFFF"));
    _ui->name_ledit->setText(_tr.uninitialized);
}

void ColorBox::application()
{
    // The spin box's 1-based value becomes the 0-based target, while _init_idx is the position the
    // box was loaded from.
    const std::string name = box_name_from_text(_ui->name_ledit->text().toStdString());
    const int target = _ui->index_spb->value() - 1;
    apply_box_edit(_args->sys_grid_list, _init_idx, target, _square->color().hec(), name);
    emit ps_value_changed(true);
}

void ColorBox::update_values()
{
    application();
    set_context(_init_idx);
}

void ColorBox::reset_values()
{
    set_context(_init_idx);
}

void ColorBox::_func_tr_()
{
    _tr.title = QCoreApplication::translate("Info", "Information");
    _tr.ok = QCoreApplication::translate("Info", "OK");
    _tr.cancel = QCoreApplication::translate("Info", "Cancel");
    _tr.apply = QCoreApplication::translate("Info", "Apply");
    _tr.reset = QCoreApplication::translate("Info", "Reset");
    _tr.uninitialized = QCoreApplication::translate("Info", "Uninitialized Color Box");
}

void ColorBox::update_text()
{
    // retranslateUi resets the form's own texts; the title and button labels are set again after
    // it, so the translated ones win.
    _ui->retranslateUi(this);
    setWindowTitle(_tr.title);
    _ok->setText(_tr.ok);
    _cancel->setText(_tr.cancel);
    _apply->setText(_tr.apply);
    _reset->setText(_tr.reset);
}
