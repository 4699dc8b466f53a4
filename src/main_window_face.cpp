// The program's face: language, interface theme with its icons and outline colors, about box
// and the stays-on-top switch.

#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTranslator>
#include <QUrl>

#include "pacore/state/app_info.h"
#include "pacore/state/args.h"
#include "pacore/views/icon.h"
#include "pacore/views/theme.h"
#include "pacore/fill_places.h"
#include "ui_main_window.h"
#include "wgets/board.h"
#include "wgets/channel.h"
#include "wgets/choice.h"
#include "wgets/cube.h"
#include "wgets/depot.h"
#include "wgets/general.h"
#include "wgets/image.h"
#include "wgets/mode.h"
#include "wgets/operation.h"
#include "wgets/rule.h"
#include "wgets/script.h"
#include "wgets/settings.h"
#include "wgets/transformation.h"
#include "wgets/wheel.h"

namespace {

// Texts of Qt's own dialogs and edit menus, requested here so that the program's translation
// files carry them: with the program's translator installed, Qt shows them translated too.
const char* const qt_texts[][2] = {
    QT_TRANSLATE_NOOP("QColorDialog", "Hu&e:"),
    QT_TRANSLATE_NOOP("QColorDialog", "&Sat:"),
    QT_TRANSLATE_NOOP("QColorDialog", "&Val:"),
    QT_TRANSLATE_NOOP("QColorDialog", "&Red:"),
    QT_TRANSLATE_NOOP("QColorDialog", "&Green:"),
    QT_TRANSLATE_NOOP("QColorDialog", "Bl&ue:"),
    QT_TRANSLATE_NOOP("QColorDialog", "A&lpha channel:"),
    QT_TRANSLATE_NOOP("QColorDialog", "&HTML:"),
    QT_TRANSLATE_NOOP("QColorDialog", "Cursor at %1, %2\nPress ESC to cancel"),
    QT_TRANSLATE_NOOP("QColorDialog", "Select Color"),
    QT_TRANSLATE_NOOP("QColorDialog", "&Pick Screen Color"),
    QT_TRANSLATE_NOOP("QColorDialog", "&Basic colors"),
    QT_TRANSLATE_NOOP("QColorDialog", "&Custom colors"),
    QT_TRANSLATE_NOOP("QColorDialog", "&Add to Custom Colors"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "OK"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Save"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Save All"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Open"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "&Yes"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Yes to &All"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "&No"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "N&o to All"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Abort"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Retry"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Ignore"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Close"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Cancel"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Discard"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Help"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Apply"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Reset"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Restore Defaults"),
    QT_TRANSLATE_NOOP("QLineEdit", "&Undo"),
    QT_TRANSLATE_NOOP("QLineEdit", "&Redo"),
    QT_TRANSLATE_NOOP("QLineEdit", "Cu&t"),
    QT_TRANSLATE_NOOP("QLineEdit", "&Copy"),
    QT_TRANSLATE_NOOP("QLineEdit", "&Paste"),
    QT_TRANSLATE_NOOP("QLineEdit", "Delete"),
    QT_TRANSLATE_NOOP("QLineEdit", "Select All"),
    QT_TRANSLATE_NOOP("QAbstractSpinBox", "&Select All"),
    QT_TRANSLATE_NOOP("QAbstractSpinBox", "&Step up"),
    QT_TRANSLATE_NOOP("QAbstractSpinBox", "Step &down"),
};

// Reads the whole file as UTF-8 text. `ok` must point to a bool, since it is written
// unconditionally. `*ok` tells only whether the file opened; when it did not, the text is empty.
QString read_utf8(const QString& path, bool* ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Rebuilds, in the language now installed, the texts that other methods pick by position.
// `_info_descs` follows the order of app_info::AboutText, because `_show_about` indexes it with
// those names. `_failure_descs` holds translation at 0, style sheet at 1 and language at 2, the
// indexes that `_install_translator`, `_apply_theme` and `_report_missing_language` use. The `{}`
// marks are later filled in by fill_places, so a translation must keep them.
void Pallisto::_func_tr_()
{
    _info_descs = QStringList{
        QCoreApplication::translate("Pallisto", "About"),
        QCoreApplication::translate("Pallisto", "Version: {}"),
        QCoreApplication::translate("Pallisto", "Author: {}"),
        QCoreApplication::translate("Pallisto", "Update: {}"),
        QCoreApplication::translate(
            "Pallisto", "Copyright (C) 2023 The Pallisto developers. All rights reserved."),
        QCoreApplication::translate(
            "Pallisto",
            "Pallisto is free software: you may use, copy, study and share it under the terms "
            "of the licence it comes with. It is given as it is, without warranty of any "
            "kind."),
        QCoreApplication::translate("Pallisto", "OK"),
        QCoreApplication::translate("Pallisto", "Visit Website"),
        QCoreApplication::translate(
            "Pallisto",
            "Pallisto is built with the Qt libraries (version {} at build time, version {} "
            "running), used under the GNU Lesser General Public License version 3; see "
            "Qt's licensing overview at https://www.qt.io/licensing/ for details."),
        QCoreApplication::translate(
            "Pallisto", "The pictures, documents and translations of Pallisto are shared under the "
                        "Creative Commons Attribution-ShareAlike 4.0 International licence."),
        QCoreApplication::translate(
            "Pallisto",
            "The default interface font is LXGW WenKai, made available under the SIL Open "
            "Font License 1.1."),
        QCoreApplication::translate("Pallisto", "Support Pallisto!"),
        QCoreApplication::translate("Pallisto", "{} ({})"),
        QCoreApplication::translate(
            "Pallisto",
            "The translations other than Chinese and English are machine-made and may read "
            "awkwardly in places."),
    };
    // Reordering these three breaks the fixed indexes 0, 1 and 2 used by the failure reports.
    _failure_descs = QStringList{
        QCoreApplication::translate(
            "Pallisto",
            "Could not load the translation file '{}'; the texts are shown in English."),
        QCoreApplication::translate(
            "Pallisto", "Could not load the style sheet '{}'; the built-in look is used."),
        QCoreApplication::translate(
            "Pallisto", "The language '{}' is not installed; the texts are shown in English."),
    };
    for (const auto& entry : qt_texts)
        QCoreApplication::translate(entry[0], entry[1]);
}

// Swaps both translators and then redraws every text. The old translators are removed before
// anything is loaded, so the "default" language leaves none installed and the texts fall back to
// their English source. Each widget's `_func_tr_` runs before any `update_text`, so the updates
// read tables that are already in the new language.
void Pallisto::_install_translator()
{
    // On the first call there is no translator yet; making one gives removeTranslator a valid
    // pointer, and removing one that was never installed does nothing.
    if (!_tr)
        _tr = std::make_unique<QTranslator>();
    QCoreApplication::removeTranslator(_tr.get());
    if (_qt_tr)
        QCoreApplication::removeTranslator(_qt_tr.get());
    // Qt's translator is dropped even for "default", so switching back to English also returns
    // Qt's own dialogs to English.
    _qt_tr.reset();
    const QString langs = QDir(_resource_dir).filePath(QStringLiteral("langs"));
    bool loaded = false;
    if (_args->lang != QLatin1String("default")) {
        // Qt's own texts (file dialogs, message box buttons, the edit menus of text fields) come
        // from the distribution's Qt translations; installed first, so that the program's own
        // file, installed after it, decides where both carry a text. Missing files leave them
        // in English.
        auto qt_tr = std::make_unique<QTranslator>();
        // Qt builds the file name from the locale. For example, lang "de" looks for qtbase_de.qm
        // in Qt's translations folder, trying the locale's languages in turn.
        if (qt_tr->load(QLocale(_args->lang), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qt_tr.get());
            // The translator is kept only when it loaded; a failed one is destroyed at the end of
            // the block.
            _qt_tr = std::move(qt_tr);
        }
        _tr = std::make_unique<QTranslator>(); // a failed load must leave nothing of the last
        // An empty delimiter string lets Qt use its default "_" when it shortens a name that does
        // not match. "fr" looks for `<resources>/langs/fr.qm`.
        loaded = _tr->load(_args->lang, langs, QString(), QStringLiteral(".qm"));
        if (loaded)
            QCoreApplication::installTranslator(_tr.get());
    }

    // The tables must be refilled first, because the update_text calls below build their labels
    // from them.
    _func_tr_();
    _wget_wheel->_func_tr_();
    _wget_rule->_func_tr_();
    _wget_operation->_func_tr_();
    _wget_mode->_func_tr_();
    _wget_image->_func_tr_();
    _wget_board->_func_tr_();
    _wget_depot->_func_tr_();
    _wget_script->_func_tr_();
    _wget_channel->_func_tr_();
    _wget_transformation->_func_tr_();

    // retranslateUi restores the form's own texts in the new language; the calls after it then
    // overwrite the texts each view sets itself.
    _ui->retranslateUi(this);
    _update_vision_text();
    _wget_cube_table->update_text();
    _wget_wheel->update_text();
    _wget_rule->update_text();
    _wget_operation->update_text();
    // The operation dock's function buttons are labelled according to the view in front, so they
    // are given the current index.
    _wget_operation->update_functn_text(_curr_view_idx);
    _wget_mode->update_text();
    _wget_image->update_text();
    _wget_board->update_text();
    _wget_depot->update_text();
    _wget_script->update_text();
    _wget_channel->update_text();
    _wget_transformation->update_text();
    // The settings dialog and the choice dialog may not exist yet, so they are refreshed only when
    // already made.
    if (_settings)
        _settings->update_text();
    if (_choice) {
        _choice->_func_tr_();
        _choice->update_text();
    }

    _update_title();
    _update_pick_action();
    update();

    // Only the program's own file counts as a failure; a missing Qt file stays silent. For lang
    // "fr" without fr.qm, the label names `<resources>/langs/fr.qm`. Otherwise the empty text
    // clears any earlier translation failure.
    const bool failed = _args->lang != QLatin1String("default") && !loaded;
    _set_load_failure(
        QStringLiteral("translation"),
        failed ? fill_places(
                     _failure_descs[0], {QDir(langs).filePath(_args->lang + QStringLiteral(".qm"))})
               : QString());
}

// A style_id and bakgd_id with no palette give nullopt, which means the built-in look. The sheet
// is applied first, and whether its template could be read decides the failure text that
// `_apply_theme` shows.
void Pallisto::_setup_interface_style(bool change_pn_colors)
{
    const std::optional<theme::Palette> palette = theme::palette(_args->style_id, _args->bakgd_id);
    _apply_theme(palette, _apply_style_sheet(palette), change_pn_colors);
}

void Pallisto::_apply_theme(const std::optional<theme::Palette>& palette, bool sheet_read,
                            bool change_pn_colors)
{
    // Without a theme there is no style failure to report, and the listed actions all fall back to
    // the application icon.
    if (!palette) {
        _set_load_failure(QStringLiteral("style"), QString());
        const QIcon icon = app_icon();
        for (QAction* action :
             {_ui->actionWheel, _ui->actionImage, _ui->actionBoard, _ui->actionDepot,
              _ui->actionSettings, _ui->actionAbout, _ui->actionInfo, _ui->actionSave,
              _ui->actionOpen, _ui->actionSaveImage, _ui->actionOpenImage, _ui->actionImport,
              _ui->actionExport, _ui->actionQuit, _ui->actionDirectQuit})
            action->setIcon(icon);
    } else {
        // With a theme whose template could not be read, the label names the template's path.
        _set_load_failure(
            QStringLiteral("style"),
            sheet_read ? QString()
                       : fill_places(_failure_descs[1], {_style_sheet_path()}));
        // The palette's list-selection colors serve as the icons' fore and back colors.
        _apply_themed_icons(palette->qc_list_selected, palette->qc_list_over);
    }

    if (change_pn_colors) {
        // outlines receives the optional as it is, so the outline colors are also stored when
        // there is no palette.
        const theme::Outlines outlines = theme::outlines(palette);
        const auto store = [this](const char* key, const theme::Rgb& rgb) {
            // Each color is stored in the settings as a three-number array `[r, g, b]`.
            _args->modify_settings(key, nlohmann::ordered_json::array({rgb[0], rgb[1], rgb[2]}));
        };
        store("positive_color", outlines.positive);
        store("negative_color", outlines.negative);
        store("wheel_ed_color", outlines.wheel_edge);
    }
    update();
}

QString Pallisto::_style_sheet_path() const
{
    return QDir(_resource_dir).filePath(QStringLiteral("styles/default.qss"));
}

bool Pallisto::_apply_style_sheet(const std::optional<theme::Palette>& palette)
{
    // read starts true, so having no palette (an empty sheet) never counts as a failure.
    bool read = true;
    QString sheet;
    if (palette) {
        const QString style_template = read_utf8(_style_sheet_path(), &read);
        // The arrows of number boxes and lists are pictures in the theme's colors, made anew in
        // the run's temporary folder before the sheet that names them is applied.
        const QString icon_dir = _args->global_temp_dir && _args->global_temp_dir->isValid()
                                     ? _args->global_temp_dir->path()
                                     : QString();
        // The arrow pictures are written before the sheet that names them is set. This happens
        // even when the template was unreadable. When there is no usable temporary folder,
        // icon_dir is empty.
        theme::write_arrows(*palette, icon_dir);
        // An unreadable template leaves the sheet empty, which clears any sheet in force and gives
        // the built-in look that the failure text promises.
        if (read)
            sheet = theme::fill_style_sheet(style_template, *palette, _args->font_family,
                                            _args->font_weight, _args->font_size, icon_dir);
    }
    // Setting a sheet polishes every widget anew, even when it is the one in force.
    if (qApp->styleSheet() != sheet)
        qApp->setStyleSheet(sheet);
    return read;
}

// Each entry names one icon and every action that shares it. get_icon is given the application
// icon as the fallback, for when the themed one cannot be made in the fore and back colors.
void Pallisto::_apply_themed_icons(const QString& forecolor, const QString& backcolor)
{
    const QIcon fallback = app_icon();
    const QString temp_dir = _args->global_temp_dir && _args->global_temp_dir->isValid()
                                 ? _args->global_temp_dir->path()
                                 : QString();
    const std::pair<const char*, std::vector<QAction*>> themed[] = {
        {"wheel", {_ui->actionWheel, _ui->actionCreate}},
        {"image", {_ui->actionImage, _ui->actionLocate}},
        {"board", {_ui->actionBoard, _ui->actionDerive}},
        {"depot", {_ui->actionDepot, _ui->actionAttach}},
        {"open", {_ui->actionOpen, _ui->actionOpenImage, _ui->actionImport}},
        {"save", {_ui->actionSave, _ui->actionSaveImage, _ui->actionExport}},
        {"settings", {_ui->actionSettings}},
        {"home", {_ui->actionHomepage}},
        {"update", {_ui->actionUpdate}},
        {"quit", {_ui->actionQuit, _ui->actionDirectQuit}},
        {"about", {_ui->actionAbout}},
        {"info", {_ui->actionInfo}},
    };
    for (const auto& [name, actions] : themed) {
        const QIcon themed_icon =
            icon::get_icon(QString::fromLatin1(name), forecolor, backcolor, temp_dir, fallback);
        for (QAction* action : actions)
            action->setIcon(themed_icon);
    }
    // The Transformation dock's move buttons, in their order: up, down, left, right, home, zoom
    // in, zoom out.
    const char* const move_icons[] = {"up", "down", "left", "right", "reset", "zoom_in", "zoom_out"};
    // The buttons line up by index with move_icons, so the list must not hold more than those
    // seven. Buttons that are null are skipped.
    const auto& buttons = _wget_transformation->move_btns();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i])
            buttons[i]->setIcon(icon::get_icon(QString::fromLatin1(move_icons[i]), forecolor,
                                               backcolor, temp_dir, fallback));
    // The image view remakes its own icons for the new colors.
    _wget_image->init_icon();
}

// Reports a failure only when -l named a language other than "default" and the language in effect
// differs from it. For example, `-l xx` with lang ending up "default" shows the missing-language
// text with `xx`.
void Pallisto::_report_missing_language()
{
    const QString& asked = _sys_argv.lang;
    if (!asked.isEmpty() && asked != QLatin1String("default") && asked != _args->lang)
        _set_load_failure(QStringLiteral("language"),
                          fill_places(_failure_descs[2], {asked}));
}

void Pallisto::_set_load_failure(const QString& kind, const QString& text)
{
    // Each kind holds at most one text. Setting a kind again replaces its text, and an empty text
    // removes the kind.
    if (text.isEmpty())
        _load_failures.remove(kind);
    else
        _load_failures.insert(kind, text);
    // The label is made only once there is something to show, so a clean start adds nothing to the
    // status bar.
    if (!_load_failure_label && _load_failures.isEmpty())
        return;
    if (!_load_failure_label) {
        // It is a permanent widget, so the views' temporary status messages do not hide it.
        _load_failure_label = new QLabel(statusBar());
        _load_failure_label->setObjectName(QStringLiteral("load_failure_label"));
        statusBar()->addPermanentWidget(_load_failure_label);
    }
    // QMap returns its values in key order, so the texts read in the order language, style,
    // translation, whatever order they arrived in.
    const QStringList texts = _load_failures.values();
    _load_failure_label->setText(texts.join(QLatin1Char(' ')));
    // Once made, the label is hidden rather than deleted when every kind is cleared.
    _load_failure_label->setVisible(!texts.isEmpty());
}

// Shows the modal about box. OK is both the default and the Escape button. The two other buttons
// open the main site or the support site once the box has closed.
void Pallisto::_show_about()
{
    using namespace app_info;
    QMessageBox box(this);
    box.setObjectName(QStringLiteral("about_box"));
    box.setWindowTitle(_info_descs[AboutTitle]);
    box.setTextFormat(Qt::RichText);
    // about_html builds the rich text from the translated list, the language, and Qt's version at
    // build time and at run time.
    box.setText(about_html(_info_descs, _args->lang, QStringLiteral(QT_VERSION_STR),
                           QString::fromLatin1(qVersion())));
    QPixmap picture(QStringLiteral(":/images/images/info_256.png"));
    if (!picture.isNull()) {
        // The picture is scaled to fit within 256 by 640, keeping its shape. A ratio of 2.0 then
        // halves its logical size, so a 256 by 256 picture takes 128 by 128 on screen while
        // staying sharp on dense displays.
        picture = picture.scaled(256, 640, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        picture.setDevicePixelRatio(2.0);
        box.setIconPixmap(picture);
    }
    QPushButton* ok = box.addButton(_info_descs[AboutOk], QMessageBox::RejectRole);
    QPushButton* site = box.addButton(_info_descs[AboutWebsite], QMessageBox::AcceptRole);
    QPushButton* support = box.addButton(_info_descs[AboutSupport], QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    // The box was closed with Escape or OK when neither site button was the one clicked, and then
    // nothing is opened.
    if (box.clickedButton() == site)
        QDesktopServices::openUrl(QUrl(_args->info_main_site));
    else if (box.clickedButton() == support)
        QDesktopServices::openUrl(QUrl(_args->info_aucc_site));
}
