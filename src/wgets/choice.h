#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class Args;

// Shows who waits for the user's colors (the service's "star" requests) and tells them the
// colors are ready: its button empties the list that "stat" reports.
class Choice : public QDialog
{
    Q_OBJECT

public:
    Choice(QWidget* parent, Args* args);

    // Rebuilds the text from the current list and shows the dialog without blocking.
    void showup();
    // Empties the list of pending requests and hides the dialog.
    void apply_choice();

    void _func_tr_();
    void update_text();

    // The label for `texts`: "A wanna ...", "A and B ...", "A, B and C ..."; with `spaced` (the
    // CJK languages) a space separates Latin characters from the translated joining texts.
    static QString choice_text(const QStringList& texts, const QString& comma,
                               const QString& and_text, const QString& ending, bool spaced);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Args* _args;
    QLabel* _choice_label = nullptr;
    QPushButton* _choice_btn = nullptr;
    QString _comma;
    QString _and;
    QString _ending;
    QString _title;
    QString _button;
};
