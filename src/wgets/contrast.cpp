/*
 * Builds a read-only table of contrast figures for the five set colors: rows are the colors as
 * text, and columns are the same colors plus white and black as ground. _fill reads the colors
 * from Args and asks vision_check::contrast_table for ratios, levels, APCA Lc and look-alike
 * conflicts under the current VisionFilter's simulation. It writes these into the table, a summary
 * line, a conflict list and a legend. The strings come from _descs, filled by _func_tr_ in Desc
 * order, so _func_tr_ has to run before any fill. update_text, update_color and set_vision all
 * rebuild everything through _fill.
 */
#include "wgets/contrast.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>
#include <QVBoxLayout>

#include "pacore/state/args.h"
#include "wgets/view_support.h"

namespace {

// Each value indexes _descs, so the order here must match the list built in _func_tr_. A new entry
// needs its string at the same position there.
enum Desc
{
    Normal,     // "normal %1 · large %2"
    Seen,       // "seen: %1 · %2"
    White,
    Black,
    Safe,
    Unsafe,
    ConflictLine,
    Legend,
    SimulatedNote,
    TextOn,
    Short,
};

// Looks up the text in the "Contrast" context, the same one cube.cpp uses for deficiency names, so
// both share one set of translations.
QString tr_contrast(const char* text)
{
    return QCoreApplication::translate("Contrast", text);
}

} // namespace

Contrast::Contrast(Args* args, QWidget* parent) : QWidget(parent), _args(args)
{
    setObjectName(QStringLiteral("contrast"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    _summary = new QLabel(this);
    _summary->setWordWrap(true);
    // There is one row per set color and one column per ground; the table is display only, with no
    // editing, selection or focus.
    _table = new QTableWidget(5, vision_check::ground_count, this);
    _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _table->setSelectionMode(QAbstractItemView::NoSelection);
    _table->setFocusPolicy(Qt::NoFocus);
    _table->setWordWrap(false);
    _table->setIconSize(QSize(14, 14));
    _conflicts = new QLabel(this);
    _conflicts->setWordWrap(true);
    _conflicts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _legend = new QLabel(this);
    _legend->setWordWrap(true);
    layout->addWidget(_summary);
    layout->addWidget(_table, 1);
    layout->addWidget(_conflicts);
    layout->addWidget(_legend);
    // _func_tr_ must come first: _fill indexes _descs, which is empty until then.
    _func_tr_();
    update_text();
}

// Only the pointer is kept and the widget never deletes it; nullptr turns simulation off and the
// table is rebuilt at once.
void Contrast::set_vision(const VisionFilter* filter)
{
    _vision = filter;
    update_color();
}

void Contrast::_func_tr_()
{
    _descs = QStringList{
        tr("normal %1 · large %2"),
        tr("seen: %1 · %2"),
        tr("White"),
        tr("Black"),
        tr("Safe: the five colors stay apart under every simulated deficiency."),
        tr("Unsafe: some colors look alike under a simulated deficiency."),
        tr("%1: #%2 and #%3 (ΔE OK %4)"),
        tr("Each cell: the row's color as text on the column's color as ground. The WCAG 2 "
                    "contrast ratio (two decimals, cut), the best level it passes for normal and "
                    "for large text (AA 4.5 and 3, AAA 7 and 4.5), and the APCA lightness "
                    "contrast Lc. Pairs closer than ΔE OK 0.02 under a fully developed deficiency "
                    "look alike."),
        tr("\"seen\": the same for the colors as %1 at %2 % shows them."),
        tr("text #%1"),
        tr("Rows: text; columns: ground. WCAG 2 ratio, level for normal · large text, APCA Lc."),
    };
}

// Uses _descs as they stand, so after a language change _func_tr_ has to be called before this.
void Contrast::update_text()
{
    _fill();
}

void Contrast::update_color()
{
    _fill();
}

void Contrast::_fill()
{
    std::array<Rgb, 5> colors{};
    for (int i = 0; i < 5; ++i)
        colors[i] = _args->sys_color_set[i].rgb();
    // Without a filter a default-constructed Simulation is passed, and the "seen" figures depend
    // on what contrast_table does with it.
    const vision::Simulation simulation = _vision ? _vision->simulation() : vision::Simulation();
    _shown = vision_check::contrast_table(colors, simulation);

    // Header icon: a 14 by 14 fill in the color as the filter maps it, so headers show the
    // simulated look. The gray outline at 0..13 stays inside the pixmap.
    auto swatch = [this](const Rgb& rgb) {
        QPixmap pixmap(14, 14);
        QColor color(rgb[0], rgb[1], rgb[2]);
        if (_vision)
            color = _vision->map(color);
        pixmap.fill(color);
        QPainter painter(&pixmap);
        painter.setPen(QColor(128, 128, 128));
        painter.drawRect(0, 0, 13, 13);
        return QIcon(pixmap);
    };
    // Two zero-padded uppercase hex digits per channel, e.g. {255, 8, 0} gives "FF0800".
    auto hex = [](const Rgb& rgb) {
        return QStringLiteral("%1%2%3")
            .arg(rgb[0], 2, 16, QLatin1Char('0'))
            .arg(rgb[1], 2, 16, QLatin1Char('0'))
            .arg(rgb[2], 2, 16, QLatin1Char('0'))
            .toUpper();
    };
    for (int r = 0; r < 5; ++r) {
        // Row headers use the colors from the computed table, so headers and cells always agree.
        auto* header = new QTableWidgetItem(swatch(_shown.colors[r]), _descs[TextOn].arg(hex(_shown.colors[r])));
        _table->setVerticalHeaderItem(r, header);
    }
    for (int c = 0; c < vision_check::ground_count; ++c) {
        // Columns 0 to 4 are the five colors, column 5 is white and any later column is black.
        const Rgb ground = c < 5 ? _shown.colors[c] : c == 5 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
        const QString name = c < 5 ? QStringLiteral("#") + hex(ground) : _descs[c == 5 ? White : Black];
        _table->setHorizontalHeaderItem(c, new QTableWidgetItem(swatch(ground), name));
    }
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < vision_check::ground_count; ++c) {
            const vision_check::Cell& cell = _shown.cells[r][c];
            QStringList lines;
            // Cell text: the ratio, the level names for normal and large text, then Lc, one per
            // line.
            lines << vision_check::ratio_text(cell.ratio) + QStringLiteral(" : 1");
            lines << _descs[Normal].arg(tr_contrast(vision_check::level_name(cell.levels, false)),
                                        tr_contrast(vision_check::level_name(cell.levels, true)));
            lines << vision_check::lc_text(cell.lc);
            // The "seen" line appears only when both simulated figures exist.
            if (cell.seen_ratio && cell.seen_lc)
                lines << _descs[Seen].arg(vision_check::ratio_text(*cell.seen_ratio) + QStringLiteral(" : 1"),
                                          vision_check::lc_text(*cell.seen_lc));
            // Items are created on the first fill and reused afterwards, so a refill only rewrites
            // text.
            QTableWidgetItem* item = _table->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                _table->setItem(r, c, item);
            }
            item->setText(lines.join(QLatin1Char('\n')));
            item->setTextAlignment(Qt::AlignCenter);
        }
    _table->resizeColumnsToContents();
    _table->resizeRowsToContents();

    // The summary says "Safe" only when contrast_table reported no conflict at all.
    _summary->setText(_shown.conflicts.empty() ? _descs[Safe] : _descs[Unsafe]);
    QStringList lines;
    // Each conflict names the deficiency, both colors and ΔE with three decimals, e.g. 0.0154
    // gives "0.015".
    for (const vision::Conflict& c : _shown.conflicts)
        lines << _descs[ConflictLine]
                     .arg(tr_contrast(vision_check::kind_names()[int(c.kind)]))
                     .arg(QString::fromStdString(_args->sys_color_set[c.a].hec()))
                     .arg(QString::fromStdString(_args->sys_color_set[c.b].hec()))
                     .arg(c.delta_e, 0, 'f', 3);
    _conflicts->setText(lines.join(QLatin1Char('\n')));
    // The list is hidden when empty so it takes no space.
    _conflicts->setVisible(!lines.isEmpty());
    QString legend = _descs[Legend];
    // While a simulation is shown, the legend gains the note with the deficiency name and
    // severity.
    if (_shown.simulated)
        legend += QLatin1Char(' ') +
                  _descs[SimulatedNote]
                      .arg(tr_contrast(vision_check::kind_names()[int(simulation.kind())]))
                      .arg(simulation.severity());
    // The label carries only the short text; the full legend is in the tooltips of the label and
    // the table.
    _legend->setText(_descs[Short]);
    _legend->setToolTip(legend);
    _table->setToolTip(legend);
}
