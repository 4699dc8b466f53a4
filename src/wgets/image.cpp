#include "wgets/image.h"

Image::Image(Args* args, QWidget* parent) : QWidget(parent), _args(args)
{
    setFocusPolicy(Qt::StrongFocus);
}

void Image::open_image(const QString& path)
{
    const QImage image(path);
    if (!image.isNull())
        open_image_direct(image);
}

void Image::open_image_direct(const QImage& image)
{
    if (image.isNull())
        return;
    _has_image = true;
    emit ps_image_changed(true);
    emit ps_status_changed({image.width(), image.height()});
}

void Image::open_image_dialog() {}

void Image::save_image() {}

void Image::extract_image(int) {}

void Image::update_color_loc() {}

void Image::home() {}

void Image::move(int, int) {}

void Image::zoom(double) {}

void Image::freeze_image() {}

void Image::crop_image(bool) {}

void Image::open_category() {}
