#pragma once

#include <array>
#include <utility>

#include <QStringList>
#include <QVariant>
#include <QWidget>

class Args;
class QGroupBox;
class QPushButton;
class SlideText;

// A script for reopening the base image: a filter name ("BLUR", ...) with no value, or "ZOOM"
// with a ratio, or "CROP" with a box of fractions (x0, y0, x1, y1).
struct ImageScript
{
    QString name;
    QVariant value;
};
Q_DECLARE_METATYPE(ImageScript)

// The Script dock: extraction of five colors, the ten standard filters, freeze and save of the
// displayed image, crop and cancel, and resampling by a ratio. It only sends requests.
class Script : public QWidget
{
    Q_OBJECT

public:
    Script(Args* args, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {210, 145}; }

    void _func_tr_();
    void update_text();

signals:
    void ps_extract(int kind);
    void ps_filter(const ImageScript& script);
    void ps_crop(bool value);
    void ps_freeze(bool value);
    void ps_print(bool value);

private:
    void _update_zoom_text();

    Args* _args;
    std::array<QGroupBox*, 5> _groups{};
    std::array<QPushButton*, 6> _extract_buttons{};
    std::array<QPushButton*, 10> _filter_buttons{};
    QPushButton* _btn_freeze = nullptr;
    QPushButton* _btn_save = nullptr;
    QPushButton* _btn_crop = nullptr;
    QPushButton* _btn_cancel = nullptr;
    QPushButton* _btn_zoom = nullptr;
    SlideText* _sdt_zoom = nullptr;

    QStringList _tr_groups;
    QStringList _tr_extracts;
    QStringList _tr_filters;
    QStringList _tr_snap_crop; // freeze, save, crop, cancel
    QStringList _tr_zoom;      // "Zoom", "Zoom In", "Zoom Out", "Ratio - "
};
