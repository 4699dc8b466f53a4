/*
 * Looks up, by object name, each of the sixteen controls a cube widget carries, so a widget test
 * can drive its line edit, sliders, spin boxes and group boxes directly. The constructor resolves
 * every pointer once through find, and find stops the process on any absent name, so a constructed
 * Controls never holds a null pointer.
 */
#pragma once

// The named controls of one result cube, found once so that widget tests can drive them.

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QWidget>

// The named controls of one cube, as its form names them.
struct Controls
{
    explicit Controls(QWidget* cube)
        : le_hec(find<QLineEdit>(cube, "le_hec")), hs_rgb_r(find<QSlider>(cube, "hs_rgb_r")),
          hs_rgb_g(find<QSlider>(cube, "hs_rgb_g")), hs_rgb_b(find<QSlider>(cube, "hs_rgb_b")),
          hs_hsv_h(find<QSlider>(cube, "hs_hsv_h")), hs_hsv_s(find<QSlider>(cube, "hs_hsv_s")),
          hs_hsv_v(find<QSlider>(cube, "hs_hsv_v")), sp_rgb_r(find<QSpinBox>(cube, "sp_rgb_r")),
          sp_rgb_g(find<QSpinBox>(cube, "sp_rgb_g")), sp_rgb_b(find<QSpinBox>(cube, "sp_rgb_b")),
          dp_hsv_h(find<QDoubleSpinBox>(cube, "dp_hsv_h")),
          dp_hsv_s(find<QDoubleSpinBox>(cube, "dp_hsv_s")),
          dp_hsv_v(find<QDoubleSpinBox>(cube, "dp_hsv_v")), gbox_rgb(find<QWidget>(cube, "gbox_rgb")),
          gbox_hsv(find<QWidget>(cube, "gbox_hsv")), cube_color(find<QWidget>(cube, "cube_color"))
    {
    }

    template <typename T> static T* find(QWidget* cube, const char* name)
    {
        T* child = cube->findChild<T*>(QLatin1String(name));
        // qFatal aborts instead of returning null, so a renamed control in the form fails the test
        // run at construction rather than as a later crash.
        if (!child)
            qFatal("no control %s", name);
        return child;
    }

    QLineEdit* le_hec;
    QSlider *hs_rgb_r, *hs_rgb_g, *hs_rgb_b, *hs_hsv_h, *hs_hsv_s, *hs_hsv_v;
    QSpinBox *sp_rgb_r, *sp_rgb_g, *sp_rgb_b;
    QDoubleSpinBox *dp_hsv_h, *dp_hsv_s, *dp_hsv_v;
    QWidget *gbox_rgb, *gbox_hsv, *cube_color;
};
