/*
 * Builds the Script dock: five group boxes of buttons plus a zoom slider, where each click becomes
 * one of the widget's request signals and nothing is applied here. The constructor stacks the
 * groups in a scrolling grid and connects each button to a lambda that emits ps_extract,
 * ps_filter, ps_freeze, ps_print or ps_crop. It then calls _func_tr_ and update_text in that
 * order, because update_text reads the translated lists that _func_tr_ fills. A filter request
 * carries an ImageScript named from kFilterNames at the button's index with an empty value, while
 * the zoom request carries the slider's value under "ZOOM".
 */
#include "wgets/script.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

#include "pacore/state/args.h"
#include "pacore/views/image_requests.h"
#include "wgets/general.h"

namespace {

// The names sent by ps_filter, indexed like _filter_buttons and _tr_filters: button i shows label
// i and sends name i, so the two lists must stay in the same order and count.
const std::array<const char*, 10> kFilterNames{
    "BLUR",   "CONTOUR",    "DETAIL",  "EDGE_ENHANCE", "EDGE_ENHANCE_MORE",
    "EMBOSS", "FIND_EDGES", "SHARPEN", "SMOOTH",       "SMOOTH_MORE"};

// The button is left without text; update_text sets it, so a button is blank until that runs.
QPushButton* add_button(QGroupBox* box, QGridLayout* grid, int row, const QString& name)
{
    auto* button = new QPushButton(box);
    button->setObjectName(name);
    grid->addWidget(button, row, 0);
    return button;
}

} // namespace

Script::Script(Args* args, QWidget* parent) : QWidget(parent), _args(args)
{
    // Registers ImageScript with the meta-type system so ps_filter can carry it through queued
    // connections.
    qRegisterMetaType<ImageScript>();
    QGridLayout* outer = dock_scroll_grid(this);
    // Each slot starts null and is used below as grids[g], so dock_group_box must supply the grid
    // for each box; the size matches _groups.
    std::array<QGridLayout*, 5> grids{};
    for (std::size_t g = 0; g < _groups.size(); ++g) {
        _groups[g] = dock_group_box(this, grids[g]);
        // One group per row of the outer grid, in column 1, in the order extract, filter, snap,
        // crop, zoom.
        outer->addWidget(_groups[g], int(g), 1);
    }

    for (std::size_t i = 0; i < _extract_buttons.size(); ++i) {
        _extract_buttons[i] =
            add_button(_groups[0], grids[0], int(i), QStringLiteral("pbtn_extract_%1").arg(i));
        // i is captured by value, so each button keeps its own index: the third button emits
        // ps_extract(2), which matches _tr_extracts[2], "Dark Colorful".
        connect(_extract_buttons[i], &QPushButton::clicked, this,
                [this, i] { emit ps_extract(int(i)); });
    }
    // Called with the first row past the buttons (6 here), as for every group below.
    push_to_top(grids[0], int(_extract_buttons.size()), 1);

    for (std::size_t i = 0; i < _filter_buttons.size(); ++i) {
        _filter_buttons[i] =
            add_button(_groups[1], grids[1], int(i), QStringLiteral("pbtn_filter_%1").arg(i));
        connect(_filter_buttons[i], &QPushButton::clicked, this, [this, i] {
            // Filters send no value, only the untranslated name, e.g. button 7 sends "SHARPEN".
            emit ps_filter({QLatin1String(kFilterNames[i]), QVariant()});
        });
    }
    push_to_top(grids[1], int(_filter_buttons.size()), 1);

    _btn_freeze = add_button(_groups[2], grids[2], 0, QStringLiteral("pbtn_freeze"));
    _btn_save = add_button(_groups[2], grids[2], 1, QStringLiteral("pbtn_save"));
    push_to_top(grids[2], 2, 1);
    // Freeze and save both emit true; nothing here emits false on these signals.
    connect(_btn_freeze, &QPushButton::clicked, this, [this] { emit ps_freeze(true); });
    connect(_btn_save, &QPushButton::clicked, this, [this] { emit ps_print(true); });

    _btn_crop = add_button(_groups[3], grids[3], 0, QStringLiteral("pbtn_crop"));
    _btn_cancel = add_button(_groups[3], grids[3], 1, QStringLiteral("pbtn_cancel"));
    push_to_top(grids[3], 2, 1);
    // Crop and cancel share ps_crop: true asks for the crop and false cancels it.
    connect(_btn_crop, &QPushButton::clicked, this, [this] { emit ps_crop(true); });
    connect(_btn_cancel, &QPushButton::clicked, this, [this] { emit ps_crop(false); });

    _sdt_zoom = new SlideText(_groups[4], {0.0, 3.0}, 300000, 10000, 1000, 2, 1.0);
    _sdt_zoom->setObjectName(QStringLiteral("sdt_zoom"));
    grids[4]->addWidget(_sdt_zoom, 0, 0);
    _btn_zoom = add_button(_groups[4], grids[4], 1, QStringLiteral("pbtn_zoom"));
    push_to_top(grids[4], 2, 1);
    // Every slider change relabels the zoom button, because its text depends on the current value.
    connect(_sdt_zoom, &SlideText::ps_value_changed, this, [this] { _update_zoom_text(); });
    connect(_btn_zoom, &QPushButton::clicked, this, [this] {
        // The value is read at click time, so the request carries the slider's current ratio
        // rather than one stored earlier.
        emit ps_filter({QStringLiteral("ZOOM"), _sdt_zoom->get_value()});
    });

    _func_tr_();
    update_text();
}

void Script::_update_zoom_text()
{
    // zoom_button_kind's result indexes _tr_zoom, and QStringList::value gives an empty string for
    // an index outside the list, which leaves the button blank.
    _btn_zoom->setText(_tr_zoom.value(zoom_button_kind(_sdt_zoom->get_value())));
}

// Relabels every control from the _tr_ lists by index, so it can run again after _func_tr_ refills
// them; a missing entry yields empty text.
void Script::update_text()
{
    for (std::size_t g = 0; g < _groups.size(); ++g)
        _groups[g]->setTitle(_tr_groups.value(int(g)));
    for (std::size_t i = 0; i < _extract_buttons.size(); ++i)
        _extract_buttons[i]->setText(_tr_extracts.value(int(i)));
    for (std::size_t i = 0; i < _filter_buttons.size(); ++i)
        _filter_buttons[i]->setText(_tr_filters.value(int(i)));
    _btn_freeze->setText(_tr_snap_crop.value(0));
    _btn_save->setText(_tr_snap_crop.value(1));
    _btn_crop->setText(_tr_snap_crop.value(2));
    _btn_cancel->setText(_tr_snap_crop.value(3));
    // Index 3, "Ratio - ", is the slider's own text, not a button label.
    _sdt_zoom->set_text(_tr_zoom.value(3));
    // The zoom button's label depends on the slider value, so it goes through _update_zoom_text
    // instead of a fixed index.
    _update_zoom_text();
}

void Script::_func_tr_()
{
    // All texts are looked up under the "Script" context.
    auto tr = [](const char* text) { return QCoreApplication::translate("Script", text); };
    // Each list's order is the index order used by update_text, e.g. group 2's title is "Snap".
    _tr_groups = QStringList{tr("Extract"), tr("Filter"), tr("Snap"), tr("Crop"), tr("Zoom")};
    _tr_extracts = QStringList{tr("Bright Colorful"), tr("Light Colorful"), tr("Dark Colorful"),
                               tr("Bright"),          tr("Light"),          tr("Dark")};
    _tr_filters = QStringList{
        tr("Blur"),   tr("Contour"),    tr("Detail"),  tr("Edge Enhance"), tr("Edge Enhance More"),
        tr("Emboss"), tr("Find Edges"), tr("Sharpen"), tr("Smooth"),       tr("Smooth More")};
    _tr_snap_crop = QStringList{tr("Freeze Image"), tr("Save Image"), tr("Crop"), tr("Cancel")};
    _tr_zoom = QStringList{tr("Zoom"), tr("Zoom In"), tr("Zoom Out"), tr("Ratio - ")};
}
