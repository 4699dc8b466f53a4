#pragma once

#include <memory>

#include <QDialog>
#include <QString>
#include <QWidget>

#include "pacore/color/color.h"

class Args;
class QAbstractButton;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace Ui {
class BoxDialog;
}

// The color square of the color box dialog: one color, painted as a centred rectangle; a double
// click opens the standard color dialog.
class BoxSqr : public QWidget
{
    Q_OBJECT

public:
    BoxSqr(Args* args, QWidget* parent = nullptr);

    // Takes the color that the text names (a hex code with or without "#", or three numbers) and
    // repaints; text that names no color leaves the square as it was.
    void change_color(const QString& text);
    void set_color(const Color& color);
    const Color& color() const { return _color; }

signals:
    // A color chosen in the standard color dialog, as its six-digit hex code.
    void ps_color_changed(const QString& hec);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QRectF _square() const;

    Args* _args;
    Color _color;
};

// The modeless dialog that shows and edits one box of a fixed board: its name, color and place.
class ColorBox : public QDialog
{
    Q_OBJECT

public:
    ColorBox(Args* args, QWidget* parent = nullptr);
    ~ColorBox() override;

    // Loads box idx of the grid list; an index past the boxes loads a new box at the end.
    void set_context(int idx);
    // Stores the fields into the grid list (OK and Apply).
    void application();
    // Apply: store, then load again from the remembered index.
    void update_values();
    // Reset: load again without storing.
    void reset_values();
    void set_default_name(const QString& name) { _default_name = name; }
    void _func_tr_();
    void update_text();

    int init_idx() const { return _init_idx; }
    // The fields of the form.
    QLineEdit* name_edit() const;
    QLineEdit* hec_edit() const;
    QSpinBox* index_box() const;
    QDialogButtonBox* buttons() const;
    BoxSqr* square() const { return _square; }

signals:
    // The grid list was changed.
    void ps_value_changed(bool value);

private:
    void _clicked(QAbstractButton* button);

    Args* _args;
    std::unique_ptr<Ui::BoxDialog> _ui;
    BoxSqr* _square = nullptr;
    QPushButton* _ok = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _apply = nullptr;
    QPushButton* _reset = nullptr;
    int _init_idx = -1;
    QString _default_name = QStringLiteral("Pallisto Color Box");

    struct Texts
    {
        QString title, ok, cancel, apply, reset, uninitialized;
    } _tr;
};
