#pragma once

#include <memory>
#include <vector>

#include <QDialog>
#include <QString>

#include <nlohmann/json.hpp>

class Args;
class QLabel;
class QLineEdit;
class QGroupBox;

namespace Ui {
class SettingsDialog;
}

// The settings dialog: every setting of the shared state in four tabs. Its rows come from the
// settings form table of the core, so it holds no list of settings of its own; it reads the
// shared state when filled and writes it back through the checked setter when applied.
class Settings : public QDialog
{
    Q_OBJECT

public:
    explicit Settings(Args* args, QWidget* parent = nullptr);
    ~Settings() override;

    // Fills the controls from the shared state and shows the dialog (it does not block).
    void showup();
    // Fills the controls from the shared state.
    void initialize();
    // Writes the controls to the shared state and emits what changed.
    void application();
    // Apply: application(), then initialize().
    void update_values();
    // Reset: every setting back to its default.
    void reset_values();
    // The key check, run on every change of a key field except while filling.
    void verify_shortcut_keymaps();
    void update_text();

    // The key field of keymap entry `entry`, column 0-2 (for tests).
    QLineEdit* key_field(int entry, int column) const;

signals:
    void ps_rule_changed();
    void ps_lang_changed();
    void ps_skey_changed();
    void ps_settings_changed();
    void ps_clean_up();
    void ps_restore_layout();
    void ps_theme_changed(bool change_pn_colors);
    // A value the checks refused, with the message to show; the old value was kept.
    void ps_refused(const QString& text);

private:
    struct Row;
    void _build_pages();
    void _build_shortcuts();
    nlohmann::ordered_json _shown(const Row& row) const;
    void _show(Row& row, const nlohmann::ordered_json& value);
    void _func_tr_();

    std::unique_ptr<Ui::SettingsDialog> _ui;
    Args* _args;
    std::vector<Row> _rows;                 // one per row of the settings form, in its order
    std::vector<QGroupBox*> _groups;        // with their untranslated titles as a property
    std::vector<QLabel*> _labels;           // with their untranslated texts as a property
    std::vector<QLineEdit*> _key_fields;    // three per keymap entry, in entry order
    std::vector<QString> _accepted_keys;    // the key check's list; empty until a key is typed
    std::vector<QString> _filled_keys;      // the key fields' texts when the dialog was filled
    std::vector<nlohmann::ordered_json> _filled_shown; // each row's shown value when filled
    bool _filling = false;
};
