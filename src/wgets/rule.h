#pragma once

#include <array>

#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QRadioButton;
class Args;

// The Rule dock: radio buttons choosing the harmony rule (written to the shared state and
// announced) and the color set's synchronization mode (taking effect at the next edit).
class Rule : public QWidget
{
    Q_OBJECT

public:
    explicit Rule(Args* args, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // As narrow as the groups one under the other, whichever way they stand now, so that the
    // dock can always be narrowed back.
    QSize minimumSizeHint() const override;
    // The width at which the two groups stand side by side.
    int side_by_side_width() const;

    // Checks the button of the current rule without announcing anything (after undo, redo,
    // opening a document, extraction and settings changes).
    void update_rule();

    void _func_tr_();
    void update_text();

signals:
    // The user chose a rule (also the one already checked); always true. The receiver
    // regenerates the set under the new rule.
    void ps_rule_changed(bool changed);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _arrange_groups(bool side_by_side);
    // What the scroll area adds around its contents: its frame and the vertical scroll bar.
    int _scroll_frame_width() const;
    void _rule_clicked(int idx);
    void _sync_clicked(int idx);

    Args* _args;
    QGroupBox* _gbox_rule = nullptr;
    QGroupBox* _gbox_sync = nullptr;
    QWidget* _contents = nullptr;
    QGridLayout* _grid = nullptr;
    bool _side_by_side = false;
    std::array<QRadioButton*, 8> _rule_buttons{};
    std::array<QRadioButton*, 7> _sync_buttons{};
    QButtonGroup* _rule_group = nullptr;
    QButtonGroup* _sync_group = nullptr;

    QString _tr_rule_title;
    QString _tr_sync_title;
    QStringList _tr_rules;
    QStringList _tr_syncs;
};
