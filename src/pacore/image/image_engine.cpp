#include "pacore/image/image_engine.h"

struct ImageEngine::Impl
{
};

ImageEngine::ImageEngine(const QString& temp_dir) : _temp_dir(temp_dir), _impl(new Impl) {}

ImageEngine::~ImageEngine() = default;

void ImageEngine::run(ImageEngineEvents& events)
{
    events.failed(QStringLiteral("The image engine is not built yet."));
}

void ImageEngine::set_base_image(const QImage& image)
{
    img_data = image;
    discard_derived();
}

void ImageEngine::discard_derived()
{
    rgb_data = RgbArray();
    hsv_data = HsvArray();
    discard_display();
}

void ImageEngine::discard_display()
{
    display = QImage();
    ori_display_data = RgbArray();
    res_display_data = RgbArray();
    rev_display_data = HsvArray();
}

void ImageEngine::load_image(int category, int channel) {}

QString ImageEngine::save_load_data(const QImage& image)
{
    return QString();
}

QString ImageEngine::image_path(int category, int channel) const
{
    if ((category == 0 || category == 4) && channel == 0) {
        return _temp_dir + QStringLiteral("/0_0.png");
    }
    return _temp_dir + QStringLiteral("/%1_%2.png").arg(category).arg(channel);
}

void ImageEngine::set_random_source(std::function<double()> uniform) {}
