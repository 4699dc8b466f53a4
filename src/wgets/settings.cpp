/*
 * Builds the settings dialog's controls from the settings_form table and moves values between them
 * and the shared Args. _build_pages makes one Row per form field, with controls chosen by its
 * Kind, and opens a new group box for each run of fields sharing a tab and group; _build_shortcuts
 * adds line edits per keymap entry. initialize fills every control from Args and, with _filling
 * set, records what the controls show (_filled_shown, _filled_keys). application reads each row
 * back through _shown and hands it, with those records and the key check's result, to form::apply,
 * then emits one signal per changed area. Untranslated texts sit in the "source_text" property, so
 * update_text can retranslate at any time; it also rebuilds combo box items while keeping their
 * selection.
 */
#include "wgets/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "pacore/state/args.h"
#include "pacore/check.h"
#include "pacore/state/keymap.h"
#include "pacore/state/languages.h"
#include "pacore/views/settings_form.h"
#include "pacore/fill_places.h"
#include "ui_settings_dialog.h"
#include "wgets/general.h"

namespace form = settings_form;
using Json = nlohmann::ordered_json;

namespace {

// The same context as the literal "SettingsDialog" used with QT_TRANSLATE_NOOP and translate
// below, so all of them share one translation table.
constexpr const char* kContext = "SettingsDialog";
// Dynamic property that holds a widget's untranslated text for update_text.
constexpr const char* kSource = "source_text";

// Callers pass source texts converted with toLatin1, so those sources must be Latin-1 to be found.
QString tr_text(const char* source)
{
    return QCoreApplication::translate(kContext, source);
}

// Stores only the source text; the visible text is set by update_text.
QLabel* make_label(QWidget* parent, const QString& source)
{
    auto* label = new QLabel(parent);
    label->setMinimumSize(200, 25);
    label->setMaximumSize(400, 40);
    label->setProperty(kSource, source);
    return label;
}

// Int fields pass their double limits through int(), which truncates any fraction.
QSpinBox* make_spin(QWidget* parent, int low, int high)
{
    auto* box = new NoWheelSpinBox(parent);
    box->setRange(low, high);
    return box;
}

QDoubleSpinBox* make_real(QWidget* parent, double low, double high, double step)
{
    auto* box = new NoWheelDoubleSpinBox(parent);
    // Two decimals means a value with more digits is rounded when shown, which is why initialize
    // records the shown value rather than the stored one.
    box->setDecimals(2);
    box->setRange(low, high);
    box->setSingleStep(step);
    return box;
}

// The fields' normal and wrong looks of the key check.
const QString kKeyNormal = QStringLiteral("color: #202020; background-color: #F9FFDF;");
const QString kKeyWrong = QStringLiteral("color: #202020; background-color: #FFB6AE;");

} // namespace

// The controls are kept in creation order, and _shown and _show read them by position: a Range row
// holds the low box, the "to" label and the high box, so its values sit at c[0] and c[2].
struct Settings::Row
{
    const form::Field* field;
    std::vector<QWidget*> controls;
};

Settings::Settings(Args* args, QWidget* parent)
    : QDialog(parent), _ui(std::make_unique<Ui::SettingsDialog>()), _args(args)
{
    _ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(app_icon());
    resize(560, 600);
    _build_pages();
    _build_shortcuts();

    QDialogButtonBox* buttons = _ui->button_box;
    connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, [this] {
        application();
        hide();
    });
    connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &QDialog::hide);
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            &Settings::update_values);
    connect(buttons->button(QDialogButtonBox::Reset), &QPushButton::clicked, this,
            &Settings::reset_values);
    update_text();
}

Settings::~Settings() = default;

void Settings::_build_pages()
{
    // The position of field.tab in form::tabs() picks the page, so every field's tab must be one
    // of these three.
    QWidget* pages[] = {_ui->interface_contents, _ui->rule_contents, _ui->system_contents};
    QGroupBox* group = nullptr;
    QString group_key;
    int row_idx = 0;
    for (const form::Field& field : form::fields()) {
        int page = 0;
        while (qstrcmp(form::tabs()[size_t(page)], field.tab) != 0)
            ++page;
        QWidget* contents = pages[page];
        const QString key = QString::fromLatin1(field.tab) + '/' + QString::fromLatin1(field.group);
        // A new box opens whenever tab/group differs from the previous field's, so a group split
        // by another group's fields gets two boxes; the row count restarts in each box.
        if (!group || key != group_key) {
            group = new QGroupBox(contents);
            group->setProperty(kSource, QString::fromLatin1(field.group));
            // Created with the group as parent, the grid becomes the group's layout, which is
            // fetched back by cast for each row.
            new QGridLayout(group);
            contents->layout()->addWidget(group);
            _groups.push_back(group);
            group_key = key;
            row_idx = 0;
        }
        auto* grid = static_cast<QGridLayout*>(group->layout());
        Row row{&field, {}};
        // Every row gets a label in column 0, even when its text is cleared below, so the rows of
        // a box stay aligned.
        QLabel* label = make_label(group, QString::fromLatin1(field.label));
        _labels.push_back(label);
        switch (field.kind) {
        case form::Kind::Int:
            row.controls.push_back(make_spin(group, int(field.low), int(field.high)));
            break;
        case form::Kind::Real:
            row.controls.push_back(make_real(group, field.low, field.high, field.step));
            break;
        case form::Kind::Check: {
            // The check box carries the label text; the row's label stays empty.
            auto* box = new QCheckBox(group);
            box->setProperty(kSource, QString::fromLatin1(field.label));
            label->setProperty(kSource, QString());
            row.controls.push_back(box);
            break;
        }
        case form::Kind::Choice: {
            // Created empty; update_text fills the items.
            auto* list = new NoWheelComboBox(group);
            row.controls.push_back(list);
            break;
        }
        case form::Kind::Rgb:
            // Three 0 to 255 boxes, read back in the same order as a three-element array.
            for (int i = 0; i < 3; ++i)
                row.controls.push_back(make_spin(group, 0, 255));
            break;
        case form::Kind::Range:
            row.controls.push_back(make_real(group, field.low, field.high, field.step));
            // The "to" text is marked for extraction and stored untranslated like any other label.
            row.controls.push_back(
                make_label(group, QString::fromLatin1(QT_TRANSLATE_NOOP("SettingsDialog", "to"))));
            // Registered in _labels so update_text translates it too.
            _labels.push_back(static_cast<QLabel*>(row.controls.back()));
            // Lifts make_label's 200-pixel minimum width so the short word takes little room
            // between the boxes.
            row.controls.back()->setMinimumSize(0, 25);
            row.controls.push_back(make_real(group, field.low, field.high, field.step));
            break;
        case form::Kind::Text:
        case form::Kind::FontList:
            row.controls.push_back(new QLineEdit(group));
            break;
        case form::Kind::Texts:
            // field.count edits; _show fills only as many as both the edits and the value provide.
            for (int i = 0; i < field.count; ++i)
                row.controls.push_back(new QLineEdit(group));
            break;
        case form::Kind::InfoFlags: {
            auto* major = new QCheckBox(group);
            major->setProperty(kSource, QString::fromLatin1(field.label));
            auto* minor = new QCheckBox(group);
            // The second box's text is the field's first item; with no items, value(0) is empty
            // and the box stays without text.
            minor->setProperty(kSource, field.items.value(0));
            label->setProperty(kSource, QString());
            row.controls = {major, minor};
            break;
        }
        case form::Kind::Button: {
            auto* button = new QPushButton(group);
            button->setProperty(kSource, field.items.value(0));
            // Only the "restore_layout" button emits ps_restore_layout; every other button field
            // emits ps_clean_up.
            const bool restore = qstrcmp(field.key, "restore_layout") == 0;
            connect(button, &QPushButton::clicked, this, [this, restore] {
                if (restore)
                    emit ps_restore_layout();
                else
                    emit ps_clean_up();
            });
            row.controls.push_back(button);
            break;
        }
        }
        grid->addWidget(label, row_idx, 0);
        // The row's controls side by side in one cell (the two info boxes one above the other),
        // so that no row widens the page beyond the dialog.
        auto* cell = new QWidget(group);
        QBoxLayout* line = field.kind == form::Kind::InfoFlags
                               ? static_cast<QBoxLayout*>(new QVBoxLayout(cell))
                               : static_cast<QBoxLayout*>(new QHBoxLayout(cell));
        line->setContentsMargins(0, 0, 0, 0);
        int column = 0;
        for (QWidget* control : row.controls) {
            // Moves the control from the group into the cell that carries the row's layout.
            control->setParent(cell);
            // Names are the field key and the control's position, so a Range field with key k
            // yields k_0, k_1 for the label and k_2.
            control->setObjectName(QString::fromLatin1(field.key) + '_' + QString::number(column++));
            // Labels get stretch 0 and inputs 1, so the "to" label keeps its width and the boxes
            // share the rest.
            line->addWidget(control, qobject_cast<QLabel*>(control) ? 0 : 1);
        }
        if (field.kind == form::Kind::Check || field.kind == form::Kind::Button)
            line->addStretch(1);
        grid->addWidget(cell, row_idx, 1);
        ++row_idx;
        // _rows follows the order of form::fields(); application passes its values to form::apply
        // in this order.
        _rows.push_back(row);
    }
    for (QWidget* contents : pages)
        static_cast<QBoxLayout*>(contents->layout())->addStretch(1);
}

void Settings::_build_shortcuts()
{
    // A flat table with keys_per_entry slots per keymap entry: with three per entry, entry 4's
    // second field sits at 13.
    _key_fields.assign(size_t(keymap_size) * form::keys_per_entry, nullptr);
    QWidget* contents = _ui->shortcuts_contents;
    for (const form::ShortcutGroup& shortcut_group : form::shortcut_groups()) {
        auto* group = new QGroupBox(contents);
        group->setProperty(kSource, QString::fromLatin1(shortcut_group.title));
        auto* grid = new QGridLayout(group);
        contents->layout()->addWidget(group);
        _groups.push_back(group);
        int row_idx = 0;
        for (int entry : shortcut_group.entries) {
            QLabel* label = make_label(group, QString::fromLatin1(global_keymap_labels[size_t(entry)]));
            _labels.push_back(label);
            grid->addWidget(label, row_idx, 0);
            for (int k = 0; k < form::keys_per_entry; ++k) {
                auto* field = new QLineEdit(group);
                field->setMinimumSize(68, 25);
                field->setMaximumWidth(120);
                field->setObjectName(QStringLiteral("key_%1_%2").arg(entry).arg(k));
                // setText during initialize also emits textChanged, so the check is skipped while
                // _filling is set.
                connect(field, &QLineEdit::textChanged, this, [this] {
                    if (!_filling)
                        verify_shortcut_keymaps();
                });
                // Key column k goes to grid column 1 + k, to the right of the entry's label.
                grid->addWidget(field, row_idx, 1 + k);
                _key_fields[size_t(entry) * form::keys_per_entry + size_t(k)] = field;
            }
            ++row_idx;
        }
    }
    static_cast<QBoxLayout*>(contents->layout())->addStretch(1);
}

QLineEdit* Settings::key_field(int entry, int column) const
{
    // at() throws std::out_of_range for an entry or column outside the table.
    return _key_fields.at(size_t(entry) * form::keys_per_entry + size_t(column));
}

// Reads a row back as JSON by position in its controls: a Choice gives the combo index rather than
// the text, and a Button gives null.
Json Settings::_shown(const Row& row) const
{
    const auto spin = [](QWidget* w) { return static_cast<QSpinBox*>(w)->value(); };
    const auto real = [](QWidget* w) { return static_cast<QDoubleSpinBox*>(w)->value(); };
    const auto text = [](QWidget* w) { return static_cast<QLineEdit*>(w)->text().toStdString(); };
    const auto check = [](QWidget* w) { return static_cast<QCheckBox*>(w)->isChecked(); };
    const std::vector<QWidget*>& c = row.controls;
    switch (row.field->kind) {
    case form::Kind::Int:
        return spin(c[0]);
    case form::Kind::Real:
        return real(c[0]);
    case form::Kind::Check:
        return check(c[0]);
    case form::Kind::Choice:
        return static_cast<QComboBox*>(c[0])->currentIndex();
    case form::Kind::Rgb:
        return Json::array({spin(c[0]), spin(c[1]), spin(c[2])});
    case form::Kind::Range:
        // c[1] is the "to" label and is skipped.
        return Json::array({real(c[0]), real(c[2])});
    case form::Kind::Text:
    case form::Kind::FontList:
        return text(c[0]);
    case form::Kind::Texts: {
        Json out = Json::array();
        for (QWidget* w : c)
            out.push_back(text(w));
        return out;
    }
    case form::Kind::InfoFlags:
        return Json::array({check(c[0]), check(c[1])});
    case form::Kind::Button:
        return Json();
    }
    // Reached only for a kind value outside the cases listed.
    return Json();
}

// Expects the JSON shape that _shown produces; nlohmann's get throws type_error when the value has
// another type.
void Settings::_show(Row& row, const Json& value)
{
    const auto text = [](const Json& v) {
        // A value that is not a string shows as an empty field instead of throwing.
        return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
    };
    const std::vector<QWidget*>& c = row.controls;
    switch (row.field->kind) {
    case form::Kind::Int:
        static_cast<QSpinBox*>(c[0])->setValue(value.get<int>());
        break;
    case form::Kind::Real:
        static_cast<QDoubleSpinBox*>(c[0])->setValue(value.get<double>());
        break;
    case form::Kind::Check:
        static_cast<QCheckBox*>(c[0])->setChecked(value.get<bool>());
        break;
    case form::Kind::Choice: {
        auto* list = static_cast<QComboBox*>(c[0]);
        if (row.field->map == form::ChoiceMap::Language) // the installed languages may change
            update_text();
        // The index is set after update_text has rebuilt the list, since that rebuild only
        // restores the previous index.
        list->setCurrentIndex(value.get<int>());
        break;
    }
    case form::Kind::Rgb:
        for (size_t i = 0; i < 3; ++i)
            static_cast<QSpinBox*>(c[i])->setValue(value[i].get<int>());
        break;
    case form::Kind::Range:
        static_cast<QDoubleSpinBox*>(c[0])->setValue(value[0].get<double>());
        static_cast<QDoubleSpinBox*>(c[2])->setValue(value[1].get<double>());
        break;
    case form::Kind::Text:
    case form::Kind::FontList:
        static_cast<QLineEdit*>(c[0])->setText(text(value));
        break;
    case form::Kind::Texts:
        // Stops at the shorter of the edits and the values, so extra edits keep their earlier
        // text.
        for (size_t i = 0; i < c.size() && i < value.size(); ++i)
            static_cast<QLineEdit*>(c[i])->setText(text(value[i]));
        break;
    case form::Kind::InfoFlags:
        static_cast<QCheckBox*>(c[0])->setChecked(value[0].get<bool>());
        static_cast<QCheckBox*>(c[1])->setChecked(value[1].get<bool>());
        break;
    case form::Kind::Button:
        break;
    }
}

void Settings::showup()
{
    // Filled before showing, so the dialog opens on the current state; show does not block.
    initialize();
    show();
    raise();
    activateWindow();
}

void Settings::initialize()
{
    // Blocks the key check on textChanged while filling; clearing _accepted_keys means an apply
    // without typing passes an empty list.
    _filling = true;
    _accepted_keys.clear();
    // One text per key field, in _key_fields order; the loop assumes the two lengths agree.
    const std::vector<QString> keys = form::key_field_texts(_args->shortcut_keymaps);
    _filled_keys = keys;
    for (size_t i = 0; i < _key_fields.size(); ++i) {
        _key_fields[i]->setText(keys[i]);
        // Clears the wrong look and tooltips left by an earlier check.
        _key_fields[i]->setStyleSheet(kKeyNormal);
        _key_fields[i]->setToolTip(QString());
    }
    _filled_shown.clear();
    for (Row& row : _rows) {
        _show(row, form::shown_value(*_args, *row.field));
        // As the control shows it (a two-decimal box rounds): applying leaves a row alone while it
        // still shows this.
        _filled_shown.push_back(_shown(row));
    }
    _filling = false;
}

void Settings::application()
{
    // Collects each row's shown value in _rows order, so the value at index i belongs to form
    // field i.
    std::vector<Json> shown;
    shown.reserve(_rows.size());
    for (const Row& row : _rows)
        shown.push_back(_shown(row));
    const form::Applied applied = form::apply(*_args, shown, _accepted_keys, _filled_shown);
    // Cleared so a later apply without new typing does not reuse this key check.
    _accepted_keys.clear();
    if (applied.keymap)
        emit ps_skey_changed();
    if (applied.rule)
        emit ps_rule_changed();
    if (applied.lang)
        emit ps_lang_changed();
    if (applied.theme)
        emit ps_theme_changed(applied.change_pn_colors);
    // Sent on every apply, after the specific signals.
    emit ps_settings_changed();
    if (!applied.refused.isEmpty()) {
        QStringList names;
        for (const QString& label : applied.refused)
            names << tr_text(label.toLatin1().constData());
        emit ps_refused(QCoreApplication::translate(
                            "SettingsDialog", "These values were not accepted and keep their former "
                                      "setting: %1.")
                            .arg(names.join(QLatin1String(", "))));
    }
}

void Settings::update_values()
{
    application();
    // Refilling shows what was really stored, so refused values return to their former setting;
    // Cancel only hides, and the next showup refills.
    initialize();
}

void Settings::reset_values()
{
    // Saved before init_settings so rule and language signals are sent only when the reset changed
    // them; the key and theme signals are always sent.
    const QString rule = _args->hm_rule;
    const QString lang = _args->lang;
    _args->init_settings();
    initialize();
    emit ps_skey_changed(); // the default keys are bound again at once
    if (_args->hm_rule != rule)
        emit ps_rule_changed();
    if (_args->lang != lang)
        emit ps_lang_changed();
    emit ps_settings_changed();
    emit ps_theme_changed(true);
}

void Settings::verify_shortcut_keymaps()
{
    // One text per field, in table order, checked against the texts present when the dialog was
    // filled.
    std::vector<QString> texts;
    texts.reserve(_key_fields.size());
    for (QLineEdit* field : _key_fields)
        texts.push_back(field->text());
    const form::KeyCheck check = form::check_key_fields(texts, _filled_keys);
    const auto entry_label = [](size_t field) {
        // Maps a field index to its entry's label: with three per entry, field 13 belongs to entry
        // 4.
        return tr_text(global_keymap_labels[field / form::keys_per_entry]);
    };
    for (size_t i = 0; i < _key_fields.size(); ++i) {
        QLineEdit* field = _key_fields[i];
        field->setStyleSheet(check.wrong[i] ? kKeyWrong : kKeyNormal);
        if (!check.wrong[i]) {
            field->setToolTip(QString());
        } else if (check.keeper[i] < 0) {
            field->setToolTip(QCoreApplication::translate("SettingsDialog", "Not a key name: it is not applied."));
        } else if (size_t(check.keeper[i]) != i) {
            field->setToolTip(
                QCoreApplication::translate("SettingsDialog",
                                            "\"%1\" keeps this key: Apply leaves this field empty.")
                    .arg(entry_label(size_t(check.keeper[i]))));
        } else {
            // This field keeps the key; the loop gathers the labels of the other fields that yield
            // to it, once per entry, so two fields of one entry give one name.
            QStringList others;
            for (size_t j = 0; j < _key_fields.size(); ++j)
                if (j != i && check.keeper[j] == int(i) && !others.contains(entry_label(j)))
                    others << entry_label(j);
            field->setToolTip(QCoreApplication::translate(
                                  "SettingsDialog",
                                  "This key also stands in %1: Apply keeps it here and empties the "
                                  "field there.")
                                  .arg(QLatin1Char('"') + others.join(QLatin1String("\", \"")) +
                                       QLatin1Char('"')));
        }
    }
    // Kept for application, which hands it to form::apply.
    _accepted_keys = check.accepted;
}

void Settings::update_text()
{
    setWindowTitle(QCoreApplication::translate("SettingsDialog", "Settings"));
    for (int i = 0; i < int(form::tabs().size()); ++i)
        _ui->tab_widget->setTabText(i, tr_text(form::tabs()[size_t(i)]));
    QDialogButtonBox* buttons = _ui->button_box;
    buttons->button(QDialogButtonBox::Ok)->setText(QCoreApplication::translate("SettingsDialog", "OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QCoreApplication::translate("SettingsDialog", "Cancel"));
    buttons->button(QDialogButtonBox::Apply)->setText(QCoreApplication::translate("SettingsDialog", "Apply"));
    buttons->button(QDialogButtonBox::Reset)->setText(QCoreApplication::translate("SettingsDialog", "Reset"));
    // Covers the shortcut groups as well, since _build_shortcuts adds them to _groups.
    for (QGroupBox* group : _groups)
        group->setTitle(tr_text(group->property(kSource).toString().toLatin1().constData()));
    for (QLabel* label : _labels) {
        const QString source = label->property(kSource).toString();
        // Labels whose source was cleared (Check and InfoFlags rows) get empty text.
        label->setText(source.isEmpty() ? QString() : tr_text(source.toLatin1().constData()));
    }
    for (Row& row : _rows) {
        for (QWidget* control : row.controls) {
            const QString source = control->property(kSource).toString();
            if (source.isEmpty())
                continue;
            if (auto* box = qobject_cast<QCheckBox*>(control))
                box->setText(tr_text(source.toLatin1().constData()));
            else if (auto* button = qobject_cast<QPushButton*>(control))
                button->setText(tr_text(source.toLatin1().constData()));
        }
        // Only Choice rows have items to rebuild.
        if (row.field->kind != form::Kind::Choice)
            continue;
        auto* list = static_cast<QComboBox*>(row.controls[0]);
        const int current = list->currentIndex();
        // clear() and addItem change the combo's index. _filling is held true during the rebuild
        // and then restored, not cleared, because _show calls update_text while initialize has
        // already set it.
        const bool was_filling = _filling;
        _filling = true;
        list->clear();
        if (row.field->map == form::ChoiceMap::Language) {
            for (const InstalledLang& lang : _args->usr_langs) {
                // A code index past global_lang_codes falls back to "default"; these items use the
                // "Settings" context, not kContext.
                const char* code = lang.code_index < int(global_lang_codes.size())
                                       ? global_lang_codes[size_t(lang.code_index)]
                                       : QT_TRANSLATE_NOOP("Settings", "default");
                // Each item is the translated language name, then the installed id in the
                // translated "{} ({})" pattern.
                list->addItem(fill_places(
                    QCoreApplication::translate("Settings", "{} ({})"),
                    {QCoreApplication::translate("Settings", code), lang.id}));
            }
        } else {
            for (const QString& item : row.field->items)
                list->addItem(tr_text(item.toLatin1().constData()));
        }
        // Restores the selection by index, so it assumes the rebuilt list keeps the same order.
        list->setCurrentIndex(current);
        _filling = was_filling;
    }
}

void Settings::_func_tr_()
{
    // Retranslation needs nothing beyond update_text, which reads every source text again.
    update_text();
}
