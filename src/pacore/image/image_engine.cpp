#include "pacore/image/image_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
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
#include "pacore/image/pixel_rows.h"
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


// Rows of a band handed to the derivation of a picture: rows [r0, r1) of the result are written
// through `out`.
struct BandRows
{
    int r0;
    int r1;
    PixelRowsOut out;
};

// A derived picture of the base image's size with its frame, made band by band on two threads:
// body(BandRows) writes a band's rows, whose part of the frame's first half is made at once,
// while the rows are in the cache. Throws std::bad_alloc when there is no memory for it. Bands
// have the frame's band height.
template <typename Body> ImageFrame derive_frame(int width, int height, const Body& body)
{
    BandedFrame frame(width, height);
    if (frame.isNull())
        throw std::bad_alloc();
    const int rows = frame.band_rows();
    const int bands = (height + rows - 1) / rows;
    const PixelRowsOut out{frame.row(0), width, height, frame.stride()};
    run_split(
        std::size_t(bands),
        [&](std::size_t begin, std::size_t end) {
            for (std::size_t b = begin; b < end; ++b) {
                const int r0 = int(b) * rows;
                const int r1 = std::min(height, r0 + rows);
                body(BandRows{r0, r1, out});
                frame.band_done(r0, r1);
            }
        },
        2);
    return frame.finish();
}

// An edge map of the base image: the same values as the edge of the padded whole.
ImageFrame edge_map(const RgbArray& rgb, bool hsv, EdgeAxis axis)
{
    return derive_frame(rgb.width, rgb.height, [&](const BandRows& b) {
        if (hsv)
            hsv_edge_rows(rows_of(rgb), axis, b.r0, b.r1, b.out);
        else
            rgb_edge_rows(rows_of(rgb), axis, b.r0, b.r1, b.out);
    });
}

// The final edge map of two edge maps of the base image's size.
ImageFrame final_map(const QImage& vertical, const QImage& horizontal)
{
    return derive_frame(vertical.width(), vertical.height(), [&](const BandRows& b) {
        final_edge_rows(rows_of(vertical), rows_of(horizontal), b.r0, b.r1,
                        b.out);
    });
}

// A channel image of an RGB picture.
ImageFrame rgb_channel(const QImage& full, int channel)
{
    return derive_frame(full.width(), full.height(), [&](const BandRows& b) {
        split_rgb_rows(rows_of(full), channel, b.r0, b.r1, b.out);
    });
}

// A channel image of the HSV category from the base image's RGB pixels.
ImageFrame hsv_channel(const RgbArray& rgb, int channel)
{
    return derive_frame(rgb.width, rgb.height, [&](const BandRows& b) {
        hsv_channel_rows(rows_of(rgb), channel, b.r0, b.r1, b.out);
    });
}

} // namespace

struct ImageEngine::Impl
{
    ImageEngine& engine;
    ImageEngineEvents* events = nullptr;

    // The base image's RGB pixels, shared with the frames of categories 0 and 4.
    std::shared_ptr<const RgbArray> rgb;

    // Derived full images by category (0 stands for 0 and 4), with their frames, least recently
    // used first out when they hold more than the budget.
    struct Kept
    {
        ImageFrame frame; // its full picture is the category's full image
        std::uint64_t used = 0;
        std::size_t bytes = 0;
    };
    std::map<int, Kept> kept;
    std::uint64_t clock = 0;

    RgbArray cover;
    HsvArray cover_hsv;
    QImage display_source; // the shown derived image, until a transformation takes it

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

    // ---- open and init ----

    void open(const QVariantList& args)
    {
        if (args.size() != 1 || args[0].userType() != QMetaType::QString) {
            throw CommandFailed(QStringLiteral("The command \"open\" takes a file path."));
        }
        stage(LoadingRgb);
        progress(0);
        engine.open_too_large = false;
        DecodedImage decoded =
            decode_image_file(args[0].toString(), [this] { return events->cancelled(); });
        check_cancel();
        if (!decoded.error.isEmpty()) {
            engine.open_too_large = decoded.too_large;
            throw CommandFailed(decoded.error);
        }
        init(ImageScript(), Scope{0.0, 100.0}, std::move(decoded.image));
    }

    // Prepares the base image; on failure the engine stays as it was.
    void init(const ImageScript& script, Scope sc, QImage base)
    {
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
        auto pixels = std::make_shared<RgbArray>();
        {
            // An opaque 32-bit picture (a decoded JPEG) is read as it is, without an RGB888 copy.
            const QImage converted =
                base.format() == QImage::Format_RGB32 ? base : to_rgb888(base);
            if (converted.isNull()) {
                throw CommandFailed(QCoreApplication::translate("Image", "Not enough memory to prepare the image."));
            }
            base = QImage(); // the decoded picture goes before the array comes
            rgb_array_from_image(converted, *pixels);
        }
        // The base image changes, so everything derived from the old one goes. Filters, zoom and
        // crop work on the 8-bit RGB form of the base anyway, so that form is the base from now
        // on, sharing the pixels.
        kept.clear();
        rgb = std::move(pixels);
        engine.img_data = shared_rgb_image(rgb);
        progress(sc.at(0.8));
        const ImageFrame& frame = keep_base().frame;
        events->finished(0, frame);
        events->finished(40, frame);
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

    // ---- derived images ----

    // The base RGB of the open image, when a category needs it first.
    void prepare(Scope sc)
    {
        if (engine.img_data.isNull()) {
            throw CommandFailed(QStringLiteral("No image is open."));
        }
        init(ImageScript(), sc, engine.img_data);
    }

    // The base image's frame, kept as category 0.
    const Kept& keep_base() { return keep(0, make_frame(shared_rgb_image(rgb))); }

    const Kept& keep(int c, ImageFrame frame)
    {
        Kept entry;
        entry.bytes = frame.bytes() - (c == 0 ? std::size_t(frame.full.sizeInBytes()) : 0);
        entry.frame = std::move(frame);
        entry.used = ++clock;
        kept[c] = std::move(entry);
        // Drop the least recently used until the rest fit; the newest always stays.
        const std::size_t budget = ImageEngine::cache_budget(rgb ? rgb->data.size() : 0);
        for (;;) {
            std::size_t total = 0;
            auto oldest = kept.end();
            for (auto it = kept.begin(); it != kept.end(); ++it) {
                total += it->second.bytes;
                if (it->first != c && (oldest == kept.end() || it->second.used < oldest->second.used))
                    oldest = it;
            }
            if (total <= budget || oldest == kept.end())
                break;
            kept.erase(oldest);
        }
        return kept.at(c);
    }

    // The full image of a category (0 and 4 share one), made with its prerequisites when it is
    // not kept; reports on the scope and narrows it to what is left.
    ImageFrame full(int c, Scope& sc)
    {
        const int key = c == 4 ? 0 : c;
        auto found = kept.find(key);
        if (found != kept.end()) {
            found->second.used = ++clock;
            return found->second.frame;
        }
        switch (c) {
        case 0:
        case 4:
            if (!rgb) {
                throw CommandFailed(QStringLiteral("No image is open."));
            }
            return keep_base().frame;
        case 1:
        case 2:
        case 5:
        case 6: {
            if (!rgb) {
                prepare(sc.front(0.35));
                sc = sc.rest(0.35);
            }
            const bool hsv = c >= 5;
            const EdgeAxis axis = (c == 1 || c == 5) ? EdgeAxis::Vertical : EdgeAxis::Horizontal;
            stage(loading_stage(c));
            progress(sc.a);
            progress(sc.at(0.4));
            ImageFrame edge = edge_map(*rgb, hsv, axis);
            check_cancel();
            stage(loading_stage(c) + 1);
            progress(sc.at(0.8));
            return keep(c, std::move(edge)).frame;
        }
        case 3:
        case 7: {
            // Held here, so that keeping the result cannot drop them while they are read.
            ImageFrame vertical, horizontal;
            if (kept.count(c - 2)) {
                vertical = full(c - 2, sc);
            } else {
                Scope front = sc.front(0.6);
                vertical = full(c - 2, front);
                sc = sc.rest(0.6);
            }
            if (kept.count(c - 1)) {
                horizontal = full(c - 1, sc);
            } else {
                Scope front = sc.front(0.5);
                horizontal = full(c - 1, front);
                sc = sc.rest(0.5);
            }
            stage(loading_stage(c));
            progress(sc.a);
            ImageFrame result = final_map(vertical.full, horizontal.full);
            check_cancel();
            stage(loading_stage(c) + 1);
            progress(sc.at(0.8));
            return keep(c, std::move(result)).frame;
        }
        default:
            throw CommandFailed(QStringLiteral("Unknown image category %1.").arg(c));
        }
    }

    // A category command: the full image of the category with its prerequisites, then the asked
    // channel image, handed over as a frame.
    void category(int c, int channel, Scope sc)
    {
        if (c == 0) {
            if (!rgb) {
                prepare(sc.front(0.4));
                sc = sc.rest(0.4);
            }
            stage(SavingRgb);
            progress(sc.at(0.6));
        } else if (c == 4) {
            if (!rgb) {
                prepare(sc.front(0.2));
                sc = sc.rest(0.2);
            }
            stage(LoadingHsv);
            progress(sc.a);
            stage(SavingHsv);
            progress(sc.at(0.6));
        }
        ImageFrame frame = full(c, sc);
        check_cancel();
        if (channel != 0)
            frame = c == 4 ? hsv_channel(*rgb, channel) : rgb_channel(frame.full, channel);
        events->finished(c * 10 + channel, frame);
        stage(Finishing);
        progress(sc.at(1.0));
    }

    // ---- transformations ----

    void require_display()
    {
        if (engine.ori_display_data.empty() && !display_source.isNull()) {
            rgb_array_from_image(display_source, engine.ori_display_data);
            display_source = QImage();
        }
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
        show_result();
    }

    void finish_hsv()
    {
        Color::hsv2rgb_array(engine.rev_display_data, engine.res_display_data);
        show_result();
    }

    // The result is copied for the view: the next transformation may change it in place.
    void show_result()
    {
        engine.display = image_from_rgb_array(engine.res_display_data);
        events->enhanced(1, make_frame(engine.display));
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
                events->enhanced(problem, ImageFrame());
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
            long long channel = 0;
            if (args.size() > 1 || (args.size() == 1 && (!integral(args[0], &channel) ||
                                                         channel < 0 || channel > 6))) {
                throw CommandFailed(
                    QStringLiteral("An image category takes one channel 0 to 6, or none."));
            }
            category(static_cast<int>(category_number), static_cast<int>(channel),
                     Scope{0.0, 100.0});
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
            init(*script, Scope{0.0, 100.0}, engine.img_data);
        } else if (name == QLatin1String("open")) {
            open(args);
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
        // What the next derived picture needs is made ready now, while the view already has this
        // command's result: memory in place instead of fresh pages (52 MB for a 12 MP picture and
        // its halves), and the HSV tables.
        if (_impl->rgb) {
            prepare_frame_buffers(_impl->rgb->width, _impl->rgb->height);
            prepare_hsv_tables();
        }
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
    _impl->rgb.reset();
    _impl->kept.clear();
    discard_display();
}

void ImageEngine::discard_display()
{
    display = QImage();
    _impl->display_source = QImage();
    // The buffers go too: a large picture's display data would otherwise stay for good.
    ori_display_data = RgbArray();
    res_display_data = RgbArray();
    rev_display_data = HsvArray();
}

void ImageEngine::show_image(const QImage& rgb888)
{
    discard_display();
    _impl->display_source = rgb888;
}

const RgbArray& ImageEngine::rgb_data() const
{
    static const RgbArray none;
    return _impl->rgb ? *_impl->rgb : none;
}

std::size_t ImageEngine::cache_budget(std::size_t rgb_bytes)
{
    // Four full images with their halves, but at least 512 MiB: a photo of up to 12 megapixels
    // keeps every category.
    return std::max<std::size_t>(4 * rgb_bytes, std::size_t(512) << 20);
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

void ImageEngine::set_random_source(std::function<double()> uniform)
{
    _impl->uniform = std::move(uniform);
}
