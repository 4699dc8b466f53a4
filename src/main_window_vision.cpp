// Simulated color vision and the Contrast dock: the filter every view that shows colors paints
// through, its View-menu choices and status-bar note, and the dock that follows the colors.

#include "main_window.h"

#include <QActionGroup>
#include <QDockWidget>
#include <QGridLayout>
#include <QLabel>
#include <QStatusBar>

#include "pacore/state/args.h"
#include "pacore/views/vision_check.h"
#include "ui_main_window.h"
#include "wgets/board.h"
#include "wgets/contrast.h"
#include "wgets/cube.h"
#include "wgets/depot.h"
#include "wgets/image.h"
#include "wgets/view_support.h"
#include "wgets/wheel.h"

namespace {

// The order must follow the vision::Deficiency values: int(simulation.kind()) indexes this array,
// and each index is passed to _choose_vision.
std::array<QAction*, vision::deficiency_count> kind_actions(Ui::MainWindow& ui)
{
    return {ui.actionVisionNormal, ui.actionVisionProtan, ui.actionVisionDeutan,
            ui.actionVisionTritan, ui.actionVisionAchromat};
}

// Paired by index with vision_check::menu_severities, so the n-th action stands for the n-th
// percent there.
std::array<QAction*, vision_check::menu_severities.size()> severity_actions(Ui::MainWindow& ui)
{
    return {ui.actionSeverity25, ui.actionSeverity50, ui.actionSeverity75, ui.actionSeverity100};
}

} // namespace

void Pallisto::_setup_vision()
{
    // One filter, owned here, that every view below and the Contrast dock reach through a plain
    // pointer.
    _vision = std::make_unique<VisionFilter>();
    _wget_wheel->set_vision(_vision.get());
    _wget_image->set_vision(_vision.get());
    _wget_board->set_vision(_vision.get());
    _wget_depot->set_vision(_vision.get());
    _wget_cube_table->set_vision(_vision.get());

    // The Contrast dock: a tab beside the result table, closed until asked for.
    _wget_contrast = new Contrast(_args.get(), _ui->contrast_dock_contents);
    // The static_cast relies on the dock's contents having a grid layout.
    static_cast<QGridLayout*>(_ui->contrast_dock_contents->layout())->addWidget(_wget_contrast, 0, 0);
    _wget_contrast->set_vision(_vision.get());
    // Tabified before it is hidden, so showing it later puts it back as a tab. Raising the result
    // dock keeps that dock's tab in front.
    tabifyDockWidget(_ui->result_dock_widget, _ui->contrast_dock_widget);
    _ui->contrast_dock_widget->hide();
    _ui->result_dock_widget->raise();
    QDockWidget* dock = _ui->contrast_dock_widget;
    // A dock tabbed behind another reports itself not visible without being hidden, so the
    // checkmark follows isHidden while the refresh waits for real visibility.
    connect(dock, &QDockWidget::visibilityChanged, _ui->actionContrast, [this, dock](bool visible) {
        _ui->actionContrast->setChecked(!dock->isHidden());
        if (visible)
            _wget_contrast->update_color();
    });
    // When hidden, the dock is shown and raised so that its tab comes to the front; otherwise it
    // is hidden.
    connect(_ui->actionContrast, &QAction::triggered, this, [dock] {
        dock->setVisible(dock->isHidden());
        if (!dock->isHidden())
            dock->raise();
    });
    // A hidden dock skips the work; the visibilityChanged handler brings it up to date when it
    // appears.
    connect(_wget_cube_table, &CubeTable::ps_color_changed, _wget_contrast, [this] {
        if (_ui->contrast_dock_widget->isVisible())
            _wget_contrast->update_color();
    });

    auto* kinds = new QActionGroup(this);
    const auto by_kind = kind_actions(*_ui);
    for (int i = 0; i < int(by_kind.size()); ++i) {
        kinds->addAction(by_kind[i]);
        connect(by_kind[i], &QAction::triggered, this, [this, i] { _choose_vision(i); });
    }
    auto* severities = new QActionGroup(this);
    // ExclusiveOptional lets the group leave every entry unchecked, which _apply_vision does when
    // the stored severity is none of the menu's percents.
    severities->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const auto by_severity = severity_actions(*_ui);
    for (size_t i = 0; i < by_severity.size(); ++i) {
        severities->addAction(by_severity[i]);
        const int percent = vision_check::menu_severities[i];
        // The percent is copied into the lambda, so the loop index is not needed later.
        connect(by_severity[i], &QAction::triggered, this, [this, percent] { _choose_severity(percent); });
    }

    _vision_status = new QLabel(statusBar());
    _vision_status->setObjectName(QStringLiteral("vision_status"));
    statusBar()->addPermanentWidget(_vision_status);
    // Called after the label exists, so that _update_vision_text can fill it, and it sets the
    // menus to the stored settings.
    _apply_vision();
}

void Pallisto::_choose_vision(int kind)
{
    _args->modify_settings("vision_sim", Args::global_vision_sims.value(kind).toStdString());
    _apply_vision();
}

void Pallisto::_choose_severity(int percent)
{
    _args->modify_settings("vision_severity", percent);
    _apply_vision();
}

// The settings became the filter: every view paints again, the menu and the status bar follow.
void Pallisto::_apply_vision()
{
    if (!_vision)
        return;
    // The filter is rebuilt from the stored settings each time, whichever setting changed.
    _vision->set(vision_check::simulation_of(*_args));
    const vision::Simulation& simulation = _vision->simulation();
    // The kind group is exclusive, so checking one kind clears the others.
    kind_actions(*_ui)[int(simulation.kind())]->setChecked(true);
    const auto by_severity = severity_actions(*_ui);
    for (size_t i = 0; i < by_severity.size(); ++i)
        by_severity[i]->setChecked(_args->vision_severity == vision_check::menu_severities[i]);
    // Severity means nothing for normal vision, so its entries are disabled then.
    const bool graded = simulation.kind() != vision::Deficiency::Normal;
    for (QAction* action : by_severity)
        action->setEnabled(graded);
    _wget_wheel->update();
    _wget_image->update();
    _wget_board->update();
    _wget_depot->set_vision(_vision.get());
    _wget_cube_table->update_all();
    _wget_contrast->update_color();
    _update_vision_text();
}

void Pallisto::_update_vision_text()
{
    // _apply_vision can run before _setup_vision has made the label.
    if (!_vision_status)
        return;
    const vision::Simulation& simulation = _vision->simulation();
    // No note hides the label. Otherwise the note's first placeholder gets the translated kind
    // name and its second gets the severity.
    const std::optional<const char*> note = vision_check::status_note(simulation);
    _vision_status->setVisible(bool(note));
    if (note)
        _vision_status->setText(
            QCoreApplication::translate("Contrast", *note)
                .arg(QCoreApplication::translate("Contrast", vision_check::kind_names()[int(simulation.kind())]))
                .arg(simulation.severity()));
    // The dock's own texts follow the new simulation too.
    _wget_contrast->_func_tr_();
    _wget_contrast->update_text();
}
