/*
 * Builds the Transformation dock's five group boxes (Move, Zoom, Enhance, Inverse, Cover) and
 * turns clicks into signals. Move buttons emit ps_move using move_step, and zoom buttons emit
 * ps_zoom with zoom_step or its reciprocal. Enhance, inverse and cover each build a
 * TransformRequest from their own widgets and emit ps_enhance only when a request comes back. The
 * three "reserve result" boxes mirror one another through _set_reserve. Texts are set in two
 * steps: _func_tr_ fills _tr_groups and _tr_texts, then update_text copies them onto the widgets,
 * so a language change needs both calls in that order.
 */
#include "wgets/transformation.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalBlocker>

#include "pacore/state/args.h"
#include "wgets/general.h"

Transformation::Transformation(Args* args, QWidget* parent) : QWidget(parent), _args(args)
{
    // Registering the metatype lets TransformRequest be carried by ps_enhance across queued
    // connections as well as direct ones.
    qRegisterMetaType<TransformRequest>();
    QGridLayout* outer = dock_scroll_grid(this);
    // Each grid is handed to dock_group_box with its box and is used below to lay out that group;
    // index g also picks the group's title from _tr_groups.
    std::array<QGridLayout*, 5> grids{};
    for (std::size_t g = 0; g < _groups.size(); ++g) {
        _groups[g] = dock_group_box(this, grids[g]);
        // The groups stack down column 1, one per row, in the same order as their titles.
        outer->addWidget(_groups[g], int(g), 1);
    }

    // Move: a cross of up, left, home, right, down; Zoom: in and out.
    static const std::array<const char*, 7> names{"up",   "down",    "left",    "right",
                                                  "home", "zoom_in", "zoom_out"};
    for (std::size_t i = 0; i < _move_btns.size(); ++i) {
        // Indices 0 to 4 go into the Move box and 5 to 6 into the Zoom box; this index order is
        // the one the connect calls below rely on (0 up, 1 down, 2 left, 3 right, 4 home, 5 zoom
        // in, 6 zoom out).
        auto* button = new QPushButton(_groups[i < 5 ? 0 : 1]);
        button->setObjectName(QStringLiteral("pbtn_%1").arg(QLatin1String(names[i])));
        button->setFixedSize(40, 40);
        button->setStyleSheet(QStringLiteral("padding: 0px 0px 0px 0px;"));
        _move_btns[i] = button;
    }
    grids[0]->setSpacing(6);
    // The grid cells form a cross: up at (0,2), then left, home and right across row 1 in columns
    // 1 to 3, and down at (2,2). The grid positions therefore do not follow the array order.
    grids[0]->addWidget(_move_btns[0], 0, 2);
    grids[0]->addWidget(_move_btns[2], 1, 1);
    grids[0]->addWidget(_move_btns[4], 1, 2);
    grids[0]->addWidget(_move_btns[3], 1, 3);
    grids[0]->addWidget(_move_btns[1], 2, 2);
    push_to_top(grids[0], 3, 4);
    grids[1]->setSpacing(6);
    grids[1]->addWidget(_move_btns[5], 0, 1);
    // Zoom in sits in column 1 and zoom out in column 3, with column 2 left empty between them.
    grids[1]->addWidget(_move_btns[6], 0, 3);
    push_to_top(grids[1], 1, 4);
    connect(_move_btns[0], &QPushButton::clicked, this, &Transformation::move_up);
    connect(_move_btns[1], &QPushButton::clicked, this, &Transformation::move_down);
    connect(_move_btns[2], &QPushButton::clicked, this, &Transformation::move_left);
    connect(_move_btns[3], &QPushButton::clicked, this, &Transformation::move_right);
    connect(_move_btns[4], &QPushButton::clicked, this, &Transformation::reset_home);
    connect(_move_btns[5], &QPushButton::clicked, this, &Transformation::zoom_in);
    connect(_move_btns[6], &QPushButton::clicked, this, &Transformation::zoom_out);

    // Creates the reserve box of group i and stores it in _reserve_boxes[i] (0 enhance, 1 inverse,
    // 2 cover). Wiring every box to _set_reserve makes a toggle of any one box set the other two.
    auto reserve_box = [this](QGroupBox* box, std::size_t i) {
        auto* check = new QCheckBox(box);
        check->setObjectName(QStringLiteral("ckb_reserve_%1").arg(i));
        connect(check, &QCheckBox::toggled, this, &Transformation::_set_reserve);
        _reserve_boxes[i] = check;
        return check;
    };
    auto button = [](QGroupBox* box, const char* name) {
        auto* b = new QPushButton(box);
        b->setObjectName(QLatin1String(name));
        return b;
    };

    _rhc_ehs = new RGBHSVCkb(_groups[2], QStringLiteral("rgb"), true);
    _rhc_ehs->setObjectName(QStringLiteral("rhc_ehs"));
    _ckb_use_result = new QCheckBox(_groups[2]);
    _ckb_use_result->setObjectName(QStringLiteral("ckb_use_result"));
    _sdt_width = new SlideText(_groups[2], {0.0, 100.0}, 100, 10, 1, 0, 100.0);
    _sdt_space = new SlideText(_groups[2], {0.0, 100.0}, 100, 10, 1, 0, 0.0);
    _sdt_factor = new SlideText(_groups[2], {0.0, 100.0}, 100, 10, 1, 0, 0.0);
    _sdt_width->setObjectName(QStringLiteral("sdt_width"));
    _sdt_space->setObjectName(QStringLiteral("sdt_space"));
    _sdt_factor->setObjectName(QStringLiteral("sdt_factor"));
    _btn_enhance = button(_groups[2], "pbtn_enhance");
    int row = 0;
    // Enhance rows from top to bottom: channel picker, reserve box, use-result box, width, space,
    // factor, button. reserve_box is called inside the list, so _reserve_boxes[0] is filled here;
    // row ends at 7 for push_to_top.
    for (QWidget* w :
         std::initializer_list<QWidget*>{_rhc_ehs, reserve_box(_groups[2], 0), _ckb_use_result,
                                         _sdt_width, _sdt_space, _sdt_factor, _btn_enhance})
        grids[2]->addWidget(w, row++, 0);
    push_to_top(grids[2], row, 1);
    // While "use result color" is checked the space slider is disabled; unchecking the box enables
    // it again.
    connect(_ckb_use_result, &QCheckBox::toggled, this,
            [this](bool on) { _sdt_space->set_disabled(on); });
    connect(_btn_enhance, &QPushButton::clicked, this, &Transformation::_enhance);

    _rhc_inv = new RGBHSVCkb(_groups[3], QStringLiteral("rgb"), true);
    _rhc_inv->setObjectName(QStringLiteral("rhc_inv"));
    _btn_inverse = button(_groups[3], "pbtn_inverse");
    grids[3]->addWidget(_rhc_inv, 0, 0);
    grids[3]->addWidget(reserve_box(_groups[3], 1), 1, 0);
    grids[3]->addWidget(_btn_inverse, 2, 0);
    push_to_top(grids[3], 3, 1);
    connect(_btn_inverse, &QPushButton::clicked, this, &Transformation::_inverse);

    _rhc_cov = new RGBHSVCkb(_groups[4], QStringLiteral("rgb"), true);
    _rhc_cov->setObjectName(QStringLiteral("rhc_cov"));
    _btn_cover = button(_groups[4], "pbtn_cover");
    grids[4]->addWidget(_rhc_cov, 0, 0);
    grids[4]->addWidget(reserve_box(_groups[4], 2), 1, 0);
    grids[4]->addWidget(_btn_cover, 2, 0);
    push_to_top(grids[4], 3, 1);
    connect(_btn_cover, &QPushButton::clicked, this, &Transformation::_cover);

    // update_text reads the lists that _func_tr_ fills, so _func_tr_ must run first.
    // QStringList::value returns an empty string for a missing index, so calling update_text too
    // early would blank the texts rather than crash.
    _func_tr_();
    update_text();
}

void Transformation::move_up()
{
    // Up sends a negative dy and down a positive one; left and right do the same with dx.
    emit ps_move(0, -_args->move_step);
}

void Transformation::move_down()
{
    emit ps_move(0, _args->move_step);
}

void Transformation::move_left()
{
    emit ps_move(-_args->move_step, 0);
}

void Transformation::move_right()
{
    emit ps_move(_args->move_step, 0);
}

void Transformation::reset_home()
{
    // ps_home is only ever emitted with true here.
    emit ps_home(true);
}

void Transformation::zoom_in()
{
    emit ps_zoom(_args->zoom_step);
}

void Transformation::zoom_out()
{
    // Zoom out divides by the same step, so one zoom in followed by one zoom out gives back the
    // same scale: with zoom_step 1.25, in multiplies by 1.25 and out by 0.8.
    emit ps_zoom(1.0 / _args->zoom_step);
}

void Transformation::_set_reserve(bool checked)
{
    // The box that was clicked already matches `checked` and is skipped. The null test skips slots
    // that reserve_box has not filled.
    for (QCheckBox* box : _reserve_boxes) {
        if (box && box->isChecked() != checked) {
            // Blocking signals stops setChecked on the other boxes from emitting toggled and
            // re-entering this method for each of them.
            const QSignalBlocker blocker(box);
            box->setChecked(checked);
        }
    }
}

void Transformation::_enhance()
{
    // sys_activated_idx must index an existing color, because its color goes into the request
    // unchecked.
    const Color& activated = _args->sys_color_set[_args->sys_activated_idx];
    const auto request =
        enhance_request(_rhc_ehs->get_values().toStdString(), _ckb_use_result->isChecked(),
                        activated, _sdt_space->get_value(), _sdt_factor->get_value(),
                        _sdt_width->get_value(), _reserve_boxes[0]->isChecked());
    // enhance_request yields a value only when a request can be built; when it yields none,
    // nothing is emitted and the click has no effect.
    if (request)
        emit ps_enhance(*request);
}

void Transformation::_inverse()
{
    // Inverse and cover share channel_request. They differ only in the operation name and in which
    // channel picker and reserve box they read.
    const auto request = channel_request("inverse", _rhc_inv->get_values().toStdString(),
                                         _reserve_boxes[1]->isChecked());
    if (request)
        emit ps_enhance(*request);
}

void Transformation::_cover()
{
    const auto request = channel_request("cover", _rhc_cov->get_values().toStdString(),
                                         _reserve_boxes[2]->isChecked());
    if (request)
        emit ps_enhance(*request);
}

void Transformation::update_text()
{
    // Titles are taken by index, so _tr_groups must keep the order Move, Zoom, Enhance, Inverse,
    // Cover.
    for (std::size_t g = 0; g < _groups.size(); ++g)
        _groups[g]->setTitle(_tr_groups.value(int(g)));
    // All three reserve boxes share the text at index 0.
    for (QCheckBox* box : _reserve_boxes)
        box->setText(_tr_texts.value(0));
    _ckb_use_result->setText(_tr_texts.value(1));
    _sdt_width->set_text(_tr_texts.value(2));
    _sdt_space->set_text(_tr_texts.value(3));
    _sdt_factor->set_text(_tr_texts.value(4));
    _btn_enhance->setText(_tr_texts.value(5));
    _btn_inverse->setText(_tr_texts.value(6));
    _btn_cover->setText(_tr_texts.value(7));
    // Every channel picker gets the "Link" prompt (index 8) and the "Linked: " prefix (index 9).
    for (RGBHSVCkb* ckb : {_rhc_ehs, _rhc_inv, _rhc_cov})
        ckb->set_prefix_text(_tr_texts.value(8), _tr_texts.value(9));
}

void Transformation::_func_tr_()
{
    // The "Transformation" context must match the one used in the translation catalogue, or the
    // English source strings are shown instead.
    auto tr = [](const char* text) { return QCoreApplication::translate("Transformation", text); };
    _tr_groups = QStringList{tr("Move"), tr("Zoom"), tr("Enhance"), tr("Inverse"), tr("Cover")};
    _tr_texts =
        QStringList{tr("Reserve Result"), tr("Use Result Color"), tr("Width - "), tr("Space - "),
                    tr("Factor - "),      tr("Enhance"),          tr("Inverse"),  tr("Cover"),
                    tr("Link"),           tr("Linked: ")};
}
