#include "pacore/image/image_engine.h"

#include <cmath>
#include <new>
#include <random>
#include <stdexcept>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "pacore/color/color.h"
#include "pacore/error.h"
#include "pacore/image/edges.h"
#include "pacore/image/image_decode.h"
#include "pacore/image/png_writer.h"
#include "pacore/image/prepare.h"
#include "pacore/image/transform.h"
#include "pacore/parallel.h"

namespace {

// A command that cannot go on; its message reaches the view.
struct CommandFailed : std::runtime_error
{
    explicit CommandFailed(const QString& message)
        : std::runtime_error(message.toStdString()), text(message)
    {
    }
    QString text;
};

// The worker is being destroyed: stop quietly.
struct CommandCancelled
{
};

// The part [a, a + l] of the progress range that a command reports in.
struct Scope
{
    double a;
    double l;
    double at(double fraction) const { return a + l * fraction; }
    Scope front(double share) const { return {a, l * share}; }
    Scope rest(double share) const { return {a + l * share, l * (1.0 - share)}; }
};

enum Stage
{
    Finishing = 0,
    LoadingRgb = 1,
    SavingRgb = 2,
    LoadingHsv = 3,
    SavingHsv = 4,
    // loading and saving stages of categories 1-3 and 5-7 follow, in pairs
    ApplyingFilter = 17
};

// Loading stage of an edge category (1-3, 5-7); its saving stage is the next code.
int loading_stage(int category)
{
    return category <= 3 ? 5 + 2 * (category - 1) : 11 + 2 * (category - 5);
}

bool integral(const QVariant& v, long long* out)
{
    switch (v.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        *out = v.toLongLong();
        return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9e15) {
            *out = static_cast<long long>(d);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

bool number(const QVariant& v, double* out)
{
    const int t = v.userType();
    if (t == QMetaType::Bool || t == QMetaType::QString || t == QMetaType::QByteArray ||
        !v.canConvert<double>()) {
        return false;
    }
    bool ok = false;
    *out = v.toDouble(&ok);
    return ok && std::isfinite(*out);
}

// A number or a list of numbers.
std::vector<double> numbers(const QVariant& v, const char* what)
{
    std::vector<double> out;
    double x;
    if (v.userType() == QMetaType::QVariantList) {
        for (const QVariant& item : v.toList()) {
            if (!number(item, &x)) {
                throw CommandFailed(QStringLiteral("Each %1 must be a number.").arg(what));
            }
            out.push_back(x);
        }
    } else if (number(v, &x)) {
        out.push_back(x);
    }
    if (out.empty()) {
        throw CommandFailed(QStringLiteral("Expect a %1 or a list of them.").arg(what));
    }
    return out;
}

std::vector<int> channel_list(const QVariant& v)
{
    std::vector<int> out;
    const QVariantList items =
        v.userType() == QMetaType::QVariantList ? v.toList() : QVariantList{v};
    for (const QVariant& item : items) {
        long long k;
        if (!integral(item, &k) || k < 0 || k > 2) {
            throw CommandFailed(QStringLiteral("Channels must be 0, 1 or 2."));
        }
        out.push_back(static_cast<int>(k));
    }
    return out;
}

void expect_args(const QVariantList& args, int count, const QString& command)
{
    if (args.size() != count) {
        throw CommandFailed(QStringLiteral("The command \"%1\" takes %2 arguments, not %3.")
                                .arg(command)
                                .arg(count)
                                .arg(args.size()));
    }
}

void copy_into(const RgbArray& from, RgbArray& to)
{
    to.reshape(from.height, from.width);
    std::copy(from.data.begin(), from.data.end(), to.data.begin());
}

} // namespace

struct ImageEngine::Impl
{
    ImageEngine& engine;
    ImageEngineEvents* events = nullptr;

    // Intermediates kept between commands; clear() keeps their buffers for the next image.
    RgbArray padded_rgb;
    HsvArray padded_hsv;
    RgbArray edge_rgb[2]; // vertical, horizontal
    RgbArray edge_hsv[2];
    RgbArray final_rgb, final_hsv;
    RgbArray channel_images[2]; // two channel images are written at a time,
    PngWriter writers[2];       // each by its own writer and thread
    RgbArray cover;
    HsvArray cover_hsv;

    // The program's own draws come from a generator seeded by the system, never by the user.
    std::mt19937_64 generator{std::random_device{}()};
    UniformSource system_uniform = [this] {
        return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
    };
    UniformSource uniform; // injected by tests; empty means system_uniform

    explicit Impl(ImageEngine& e) : engine(e) {}

    void progress(double value) { events->progress(static_cast<int>(std::trunc(value))); }
    void stage(int code) { events->stage(code); }
    void check_cancel()
    {
        if (events->cancelled()) {
            throw CommandCancelled();
        }
    }

    void clear_intermediates()
    {
        padded_rgb.clear();
        padded_hsv.clear();
        edge_rgb[0].clear();
        edge_rgb[1].clear();
        edge_hsv[0].clear();
        edge_hsv[1].clear();
    }

    // ---- init ----

    void init(const ImageScript& script, Scope sc)
    {
        QImage base = engine.img_data;
        if (base.isNull()) {
            throw CommandFailed(QStringLiteral("No image is open."));
        }
        check_size(base.width(), base.height());
        switch (script.kind) {
        case ImageScript::Kind::Filter:
            stage(ApplyingFilter);
            progress(sc.a);
            base = apply_standard_filter(base, script.filter);
            break;
        case ImageScript::Kind::Zoom: {
            stage(ApplyingFilter);
            progress(sc.a);
            const QSize size = zoom_size(base.width(), base.height(), script.ratio);
            if (size != base.size()) {
                check_size(size.width(), size.height());
                base = resample_lanczos(base, size.width(), size.height());
            }
            break;
        }
        case ImageScript::Kind::Crop: {
            stage(ApplyingFilter);
            progress(sc.a);
            if (script.box != std::array<double, 4>{0.0, 0.0, 1.0, 1.0}) {
                const QRect box = crop_rect(base.width(), base.height(), script.box);
                if (box.isEmpty()) {
                    throw CommandFailed(QCoreApplication::translate("Image", "The crop box holds no pixel."));
                }
                base = base.copy(box);
            }
            break;
        }
        case ImageScript::Kind::None:
            stage(LoadingRgb);
            progress(sc.a);
            break;
        }
        if (base.isNull()) {
            throw CommandFailed(QCoreApplication::translate("Image", "Not enough memory to prepare the image."));
        }
        // Edge maps need at least 5 x 5 pixels; a crop can leave fewer, so small results of a
        // script are enlarged as a plain image is.
        const QSize enlarged = enlarged_size(base.width(), base.height());
        if (enlarged != base.size()) {
            check_size(enlarged.width(), enlarged.height());
            base = resample_lanczos(base, enlarged.width(), enlarged.height());
            if (base.isNull()) {
                throw CommandFailed(QCoreApplication::translate("Image", "Not enough memory to prepare the image."));
            }
        }
        check_cancel();
        progress(sc.at(0.6));
        const QImage rgb = to_rgb888(base);
        if (rgb.isNull()) {
            throw CommandFailed(QCoreApplication::translate("Image", "Not enough memory to prepare the image."));
        }
        // The base image changes, so everything derived from the old one goes.
        engine.img_data = base;
        engine.hsv_data.clear();
        clear_intermediates();
        rgb_array_from_image(rgb, engine.rgb_data);
        progress(sc.at(0.8));
        write_file(0, engine.rgb_data);
        events->finished(0);
        events->finished(40);
        stage(Finishing);
        progress(sc.at(1.0));
    }

    static void check_size(long long w, long long h)
    {
        const QString refusal = check_image_size(w, h);
        if (!refusal.isEmpty()) {
            throw CommandFailed(refusal);
        }
    }

    // ---- categories ----

    void category(int c, Scope sc)
    {
        switch (c) {
        case 0:
            if (engine.rgb_data.empty()) {
                init(ImageScript(), sc.front(0.4));
                sc = sc.rest(0.4);
            }
            stage(SavingRgb);
            progress(sc.at(0.6));
            write_channels(0, engine.rgb_data, 1);
            break;
        case 4:
            if (engine.rgb_data.empty()) {
                category(0, sc.front(0.2));
                sc = sc.rest(0.2);
            }
            stage(LoadingHsv);
            progress(sc.a);
            if (engine.hsv_data.empty()) {
                Color::rgb2hsv_array(engine.rgb_data, engine.hsv_data);
            }
            stage(SavingHsv);
            progress(sc.at(0.6));
            write_channels(4, engine.rgb_data, 1);
            break;
        case 1:
        case 2:
        case 5:
        case 6: {
            const bool hsv = c >= 5;
            const EdgeAxis axis = (c == 1 || c == 5) ? EdgeAxis::Vertical : EdgeAxis::Horizontal;
            if (hsv ? engine.hsv_data.empty() : engine.rgb_data.empty()) {
                category(hsv ? 4 : 0, sc.front(0.35));
                sc = sc.rest(0.35);
            }
            stage(loading_stage(c));
            progress(sc.a);
            RgbArray& edge = (hsv ? edge_hsv : edge_rgb)[axis == EdgeAxis::Vertical ? 0 : 1];
            if (hsv) {
                if (padded_hsv.empty()) {
                    pad_mirror(engine.hsv_data, padded_hsv);
                }
                edge.reshape(engine.hsv_data.height, engine.hsv_data.width);
                progress(sc.at(0.4));
                hsv_edge(padded_hsv, axis, edge);
            } else {
                if (padded_rgb.empty()) {
                    pad_mirror(engine.rgb_data, padded_rgb);
                }
                edge.reshape(engine.rgb_data.height, engine.rgb_data.width);
                progress(sc.at(0.4));
                rgb_edge(padded_rgb, axis, edge);
            }
            check_cancel();
            stage(loading_stage(c) + 1);
            progress(sc.at(0.8));
            write_channels(c, edge, 0);
            break;
        }
        case 3:
        case 7: {
            const bool hsv = c == 7;
            RgbArray* edges = hsv ? edge_hsv : edge_rgb;
            if (edges[0].empty()) {
                category(c - 2, sc.front(0.6));
                sc = sc.rest(0.6);
            }
            if (edges[1].empty()) {
                category(c - 1, sc.front(0.5));
                sc = sc.rest(0.5);
            }
            stage(loading_stage(c));
            progress(sc.a);
            RgbArray& result = hsv ? final_hsv : final_rgb;
            final_edge(edges[0], edges[1], result);
            check_cancel();
            stage(loading_stage(c) + 1);
            progress(sc.at(0.8));
            write_channels(c, result, 0);
            if (hsv) {
                padded_hsv.clear();
            } else {
                padded_rgb.clear();
            }
            edges[0].clear();
            edges[1].clear();
            break;
        }
        default:
            throw CommandFailed(QStringLiteral("Unknown image category %1.").arg(c));
        }
        stage(Finishing);
        progress(sc.at(1.0));
    }

    void write_file(int image_code, const RgbArray& pixels)
    {
        const QString error = writers[0].write(engine.image_path(image_code / 10, image_code % 10),
                                               pixels.data.data(), pixels.width, pixels.height,
                                               std::ptrdiff_t(pixels.width) * 3);
        if (!error.isEmpty()) {
            throw CommandFailed(error);
        }
    }

    // The full image (channel 0, unless it is the shared "0_0.png") and the channel images 1-6,
    // two files at a time on two threads, announced in order.
    void write_channels(int c, const RgbArray& full, int first_channel)
    {
        for (int ch = first_channel; ch <= 6; ch += 2) {
            check_cancel();
            const int count = std::min(2, 7 - ch);
            const RgbArray* images[2] = {nullptr, nullptr};
            for (int i = 0; i < count; ++i) {
                const int channel = ch + i;
                if (channel == 0) {
                    images[i] = &full;
                } else if (c == 4) {
                    split_hsv_channel(engine.hsv_data, channel, channel_images[i]);
                    images[i] = &channel_images[i];
                } else {
                    split_rgb_channel(full, channel, channel_images[i]);
                    images[i] = &channel_images[i];
                }
            }
            QString errors[2];
            run_split(
                std::size_t(count),
                [&](std::size_t begin, std::size_t end) {
                    for (std::size_t i = begin; i < end; ++i) {
                        const RgbArray& img = *images[i];
                        errors[i] =
                            writers[i].write(engine.image_path(c, ch + int(i)), img.data.data(),
                                             img.width, img.height, std::ptrdiff_t(img.width) * 3);
                    }
                },
                2);
            for (int i = 0; i < count; ++i) {
                if (!errors[i].isEmpty()) {
                    throw CommandFailed(errors[i]);
                }
                events->finished(c * 10 + ch + i);
            }
        }
    }

    // ---- transformations ----

    void require_display()
    {
        if (engine.ori_display_data.empty()) {
            throw CommandFailed(QStringLiteral("No image is displayed."));
        }
    }

    // The RGB source: the current result itself when reserving, else a fresh copy of the loaded
    // data (which is never changed).
    RgbArray& rgb_source(bool reserve)
    {
        if (!(reserve && !engine.res_display_data.empty())) {
            copy_into(engine.ori_display_data, engine.res_display_data);
        }
        return engine.res_display_data;
    }

    HsvArray& hsv_source(bool reserve)
    {
        if (reserve) {
            if (engine.rev_display_data.empty()) {
                const RgbArray& rgb = engine.res_display_data.empty() ? engine.ori_display_data
                                                                      : engine.res_display_data;
                Color::rgb2hsv_array(rgb, engine.rev_display_data);
            }
        } else {
            Color::rgb2hsv_array(engine.ori_display_data, engine.rev_display_data);
        }
        return engine.rev_display_data;
    }

    void finish_rgb()
    {
        engine.rev_display_data.clear();
        engine.display = image_from_rgb_array(engine.res_display_data);
        events->enhanced(1);
    }

    void finish_hsv()
    {
        Color::hsv2rgb_array(engine.rev_display_data, engine.res_display_data);
        engine.display = image_from_rgb_array(engine.res_display_data);
        events->enhanced(1);
    }

    void transform(const QString& name, const QVariantList& args)
    {
        const bool hsv = name.endsWith(QLatin1String("_hsv"));
        if (name.startsWith(QLatin1String("enhance_"))) {
            expect_args(args, 5, name);
            EnhanceParams p;
            p.channels = channel_list(args[0]);
            p.separations = numbers(args[1], "separation");
            p.factors = numbers(args[2], "factor");
            const bool reserve = args[3].toBool();
            p.width = numbers(args[4], "width").front();
            for (const auto* values : {&p.separations, &p.factors}) {
                if (values->size() != 1 && values->size() < p.channels.size()) {
                    throw CommandFailed(
                        QStringLiteral("Give one separation and factor, or one per channel."));
                }
            }
            require_display();
            if (hsv) {
                enhance_hsv(hsv_source(reserve), p);
                finish_hsv();
            } else {
                enhance_rgb(rgb_source(reserve), p);
                finish_rgb();
            }
        } else if (name.startsWith(QLatin1String("inverse_"))) {
            expect_args(args, 2, name);
            const std::vector<int> channels = channel_list(args[0]);
            const bool reserve = args[1].toBool();
            require_display();
            if (hsv) {
                inverse_hsv(hsv_source(reserve), channels);
                finish_hsv();
            } else {
                inverse_rgb(rgb_source(reserve), channels);
                finish_rgb();
            }
        } else {
            expect_args(args, 3, name);
            const std::vector<int> channels = channel_list(args[0]);
            const bool reserve = args[1].toBool();
            const QString path = args[2].toString();
            require_display();
            const DecodedImage decoded = path.isEmpty()
                                             ? DecodedImage{QImage(), QStringLiteral("-")}
                                             : decode_image_file(path);
            int problem = 0;
            if (!decoded.error.isEmpty()) {
                problem = 3;
            } else {
                rgb_array_from_image(to_rgb888(decoded.image), cover);
                if (cover.height != engine.ori_display_data.height ||
                    cover.width != engine.ori_display_data.width) {
                    problem = 2;
                }
            }
            if (problem) {
                events->enhanced(problem);
            }
            if (hsv) {
                HsvArray& data = hsv_source(reserve);
                if (!problem) {
                    Color::rgb2hsv_array(cover, cover_hsv);
                    cover_hsv_channels(data, channels);
                }
                finish_hsv();
            } else {
                RgbArray& data = rgb_source(reserve);
                if (!problem) {
                    cover_rgb(data, cover, channels);
                }
                finish_rgb();
            }
        }
    }

    void cover_hsv_channels(HsvArray& data, const std::vector<int>& channels)
    {
        ::cover_hsv(data, cover_hsv, channels);
    }

    // ---- extraction ----

    void extract(const QVariantList& args)
    {
        expect_args(args, 2, QStringLiteral("extract"));
        long long samples, type;
        if (!integral(args[0], &samples) || !integral(args[1], &type)) {
            throw CommandFailed(QStringLiteral("Extraction takes a sample count and a type."));
        }
        require_display();
        const RgbArray& data =
            engine.res_display_data.empty() ? engine.ori_display_data : engine.res_display_data;
        const UniformSource& source = uniform ? uniform : system_uniform;
        events->extracts(extract_image(data, samples, static_cast<int>(type), source));
    }

    // ---- dispatch ----

    void run_command()
    {
        const QVariant& command = engine.run_category;
        const QVariantList& args = engine.run_args;
        long long category_number;
        if (integral(command, &category_number)) {
            if (category_number < 0 || category_number > 7) {
                throw CommandFailed(
                    QStringLiteral("Unknown image category %1.").arg(category_number));
            }
            if (!args.isEmpty()) {
                throw CommandFailed(QStringLiteral("Image categories take no arguments."));
            }
            category(static_cast<int>(category_number), Scope{0.0, 100.0});
            return;
        }
        const QString name =
            command.userType() == QMetaType::QString ? command.toString() : QString();
        if (name == QLatin1String("init")) {
            QString error;
            const std::optional<ImageScript> script = parse_image_script(args, &error);
            if (!script) {
                throw CommandFailed(error);
            }
            init(*script, Scope{0.0, 100.0});
        } else if (name == QLatin1String("enhance_rgb") || name == QLatin1String("enhance_hsv") ||
                   name == QLatin1String("inverse_rgb") || name == QLatin1String("inverse_hsv") ||
                   name == QLatin1String("cover_rgb") || name == QLatin1String("cover_hsv")) {
            transform(name, args);
        } else if (name == QLatin1String("extract")) {
            extract(args);
        } else {
            throw CommandFailed(
                QStringLiteral("Unknown image command \"%1\".").arg(command.toString().left(40)));
        }
    }
};

ImageEngine::ImageEngine(const QString& temp_dir)
    : _temp_dir(temp_dir), _impl(std::make_unique<Impl>(*this))
{
}

ImageEngine::~ImageEngine() = default;

void ImageEngine::run(ImageEngineEvents& events)
{
    _impl->events = &events;
    try {
        _impl->run_command();
    } catch (const CommandFailed& failure) {
        events.failed(failure.text);
    } catch (const CommandCancelled&) {
    } catch (const InvalidArgument& error) {
        events.failed(QString::fromStdString(error.what()));
    } catch (const std::bad_alloc&) {
        events.failed(QCoreApplication::translate("Image", "Not enough memory for this image."));
    } catch (const std::length_error&) {
        events.failed(QCoreApplication::translate("Image", "Not enough memory for this image."));
    } catch (const std::exception& error) {
        events.failed(QString::fromStdString(error.what()));
    }
    _impl->events = nullptr;
}

void ImageEngine::set_base_image(const QImage& image)
{
    img_data = image;
    discard_derived();
}

void ImageEngine::discard_derived()
{
    rgb_data.clear();
    hsv_data.clear();
    _impl->clear_intermediates();
    discard_display();
}

void ImageEngine::discard_display()
{
    display = QImage();
    ori_display_data.clear();
    res_display_data.clear();
    rev_display_data.clear();
}

void ImageEngine::load_image(int category, int channel)
{
    const QString path = image_path(category, channel);
    if (!QFileInfo::exists(path)) {
        display = QImage();
        return;
    }
    const DecodedImage decoded = decode_image_file(path);
    const QImage rgb = decoded.error.isEmpty() ? to_rgb888(decoded.image) : QImage();
    if (rgb.isNull()) {
        display = QImage();
        res_display_data.clear();
        rev_display_data.clear();
        return;
    }
    rgb_array_from_image(rgb, ori_display_data);
    copy_into(ori_display_data, res_display_data);
    rev_display_data.clear();
    display = image_from_rgb_array(res_display_data);
}

QString ImageEngine::save_load_data(const QImage& image)
{
    if (image.isNull() || !check_image_size(image.width(), image.height()).isEmpty()) {
        return QString();
    }
    const QImage rgb = to_rgb888(image);
    if (rgb.isNull()) {
        return QString();
    }
    for (int n = 0; n < 1000000; ++n) {
        const QString path = _temp_dir + QStringLiteral("/load_%1.png").arg(n);
        if (QFileInfo::exists(path)) {
            continue;
        }
        const QString error =
            write_png_rgb(path, rgb.constBits(), rgb.width(), rgb.height(), rgb.bytesPerLine());
        return error.isEmpty() ? path : QString();
    }
    return QString();
}

QString ImageEngine::image_path(int category, int channel) const
{
    if ((category == 0 || category == 4) && channel == 0) {
        return _temp_dir + QStringLiteral("/0_0.png");
    }
    return _temp_dir + QStringLiteral("/%1_%2.png").arg(category).arg(channel);
}

void ImageEngine::set_random_source(std::function<double()> uniform)
{
    _impl->uniform = std::move(uniform);
}
