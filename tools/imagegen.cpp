// Paints the program's pictures for the Qt resource file: a hue-and-saturation wheel with five
// colors on it, the program's name and its five-color swatches. Run at build time on the
// offscreen platform: imagegen OUTPUT_DIR writes the PNG files into OUTPUT_DIR; imagegen
// --desktop OUTPUT_DIR APP_ID writes the desktop's icons (PNG sizes and SVG) as a hicolor tree.

#include <cmath>
#include <cstdio>

#include <QColor>
#include <QConicalGradient>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

namespace {

// The five colors shown, in display order (2, 1, 0, 3, 4): hue in degrees, saturation, value.
struct Hsv
{
    double h, s, v;
};
constexpr Hsv five_colors[5] = {
    {158, 0.62, 0.80}, {184, 0.70, 0.86}, {206, 0.78, 0.92}, {236, 0.58, 0.84}, {28, 0.72, 0.96},
};

QColor to_color(const Hsv& c, double alpha = 1.0)
{
    return QColor::fromHsvF(std::fmod(c.h, 360.0) / 360.0, c.s, c.v, alpha);
}

QFont font(double pixel_size, int weight)
{
    QFont f(QStringLiteral("LXGW WenKai"));
    f.setPixelSize(static_cast<int>(pixel_size));
    f.setWeight(weight);
    return f;
}

// A disc whose hue turns with the angle and whose saturation grows from the centre outwards.
void paint_wheel(QPainter& p, QPointF center, double radius, double alpha, bool with_points)
{
    p.save();
    QConicalGradient hues(center, 0);
    for (int i = 0; i <= 12; ++i)
        hues.setColorAt(i / 12.0, QColor::fromHsvF((i % 12) / 12.0, 1.0, 1.0, alpha));
    p.setPen(Qt::NoPen);
    p.setBrush(hues);
    p.drawEllipse(center, radius, radius);

    QRadialGradient white(center, radius);
    white.setColorAt(0.0, QColor::fromRgbF(1, 1, 1, alpha));
    white.setColorAt(1.0, QColor::fromRgbF(1, 1, 1, 0));
    p.setBrush(white);
    p.drawEllipse(center, radius, radius);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.85 * alpha), radius * 0.02));
    p.drawEllipse(center, radius, radius);

    if (with_points) {
        const QPointF main_point = center;
        for (int i = 0; i < 5; ++i) {
            const Hsv& c = five_colors[i];
            // Qt's conical gradient runs counter-clockwise from the positive x axis.
            const double angle = c.h * M_PI / 180.0;
            const QPointF point(center.x() + std::cos(angle) * radius * c.s,
                                center.y() - std::sin(angle) * radius * c.s);
            p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.7 * alpha), radius * 0.012));
            p.drawLine(main_point, point);
            const double dot = radius * (i == 2 ? 0.085 : 0.065);
            p.setPen(QPen(QColor::fromRgbF(1, 1, 1, alpha), radius * 0.022));
            p.setBrush(to_color(c, alpha));
            p.drawEllipse(point, dot, dot);
            p.setBrush(Qt::NoBrush);
        }
    }
    p.restore();
}

// Five rounded swatches side by side, or stacked when vertical.
void paint_swatches(QPainter& p, QRectF area, bool vertical)
{
    p.save();
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    const double gap = (vertical ? area.height() : area.width()) * 0.03;
    const double step = ((vertical ? area.height() : area.width()) - 4 * gap) / 5.0;
    for (int i = 0; i < 5; ++i) {
        const double offset = i * (step + gap);
        const QRectF cell = vertical
                                ? QRectF(area.left(), area.top() + offset, area.width(), step)
                                : QRectF(area.left() + offset, area.top(), step, area.height());
        p.setBrush(to_color(five_colors[i]));
        const double round = std::min(cell.width(), cell.height()) * 0.18;
        p.drawRoundedRect(cell, round, round);
    }
    p.restore();
}

void paint_backdrop(QPainter& p, const QRectF& rect)
{
    QLinearGradient backdrop(rect.topLeft(), rect.bottomRight());
    backdrop.setColorAt(0.0, QColor(0x1d, 0x22, 0x2e));
    backdrop.setColorAt(1.0, QColor(0x2e, 0x35, 0x47));
    p.fillRect(rect, backdrop);
}

QImage new_image(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The splash picture, 1560 x 1000; zh adds a Chinese subtitle. It is opaque and kept without an
// alpha channel: the file then decodes into the screen's own pixel format with nothing to convert,
// which the splash, shown first at every start, waits for.
QImage design(bool zh)
{
    QImage image(1560, 1000, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paint_backdrop(p, image.rect());
    paint_wheel(p, QPointF(470, 500), 330, 1.0, true);

    p.setPen(QColor(0xf2, 0xf4, 0xf8));
    p.setFont(font(150, QFont::Bold));
    p.drawText(QRectF(880, 250, 640, 200), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("Pallisto"));
    p.setPen(QColor(0xb8, 0xc0, 0xd0));
    p.setFont(font(52, QFont::Normal));
    const QString subtitle =
        zh ? QString::fromUtf8("调色板软件") : QStringLiteral("Color Palette Generator");
    p.drawText(QRectF(886, 470, 640, 80), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
    paint_swatches(p, QRectF(888, 600, 560, 100), false);
    p.setPen(QColor(0x8a, 0x93, 0xa6));
    p.setFont(font(34, QFont::Normal));
    p.drawText(QRectF(888, 860, 600, 60), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("v2.8.27"));
    return image;
}

// The program's icon, drawn on a 128-unit square scaled to `size` pixels.
QImage icon(int size = 128)
{
    QImage image = new_image(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 128.0, size / 128.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x26, 0x2b, 0x38));
    p.drawEllipse(QPointF(64, 64), 62, 62);
    paint_wheel(p, QPointF(64, 64), 56, 1.0, true);
    return image;
}

// A sheet of paper with a folded corner, the shape of a dragged document.
QPainterPath sheet()
{
    QPainterPath path;
    path.moveTo(22, 8);
    path.lineTo(84, 8);
    path.lineTo(106, 30);
    path.lineTo(106, 120);
    path.lineTo(22, 120);
    path.closeSubpath();
    return path;
}

QImage document(bool depot, int size = 128)
{
    QImage image = new_image(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 128.0, size / 128.0);
    p.setPen(QPen(QColor(0x5a, 0x63, 0x75), 3));
    p.setBrush(QColor(0xfa, 0xfb, 0xfd));
    p.drawPath(sheet());
    p.setBrush(QColor(0xdd, 0xe1, 0xe8));
    p.drawPolygon(QPolygonF({QPointF(84, 8), QPointF(84, 30), QPointF(106, 30)}));
    p.setPen(Qt::NoPen);
    if (depot) {
        // A depot holds many sets: a grid of small cells.
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                p.setBrush(to_color(five_colors[(row * 3 + col) % 5]));
                p.drawRoundedRect(QRectF(32 + col * 22, 42 + row * 24, 18, 18), 4, 4);
            }
        }
    } else {
        paint_swatches(p, QRectF(32, 44, 64, 64), true);
    }
    return image;
}

// The about picture, 256 x 640: the wheel above, the name, and the five colors below.
QImage info()
{
    QImage image = new_image(256, 640);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(4, 4, 248, 632), 28, 28);
    p.setClipPath(card);
    paint_backdrop(p, image.rect());
    paint_wheel(p, QPointF(128, 140), 100, 1.0, true);
    p.setPen(QColor(0xf2, 0xf4, 0xf8));
    p.setFont(font(44, QFont::Bold));
    p.drawText(QRectF(0, 262, 256, 70), Qt::AlignCenter, QStringLiteral("Pallisto"));
    paint_swatches(p, QRectF(68, 350, 120, 250), true);
    return image;
}

// The image view's waiting picture: a large translucent wheel on a clear ground.
QImage waiting()
{
    QImage image = new_image(1024, 1024);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paint_wheel(p, QPointF(512, 512), 440, 0.35, true);
    return image;
}

bool save(const QImage& image, const QString& dir, const char* name)
{
    const QString path = dir + QLatin1Char('/') + QLatin1String(name);
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "imagegen: cannot write %s\n", qPrintable(path));
    return false;
}

QString svg_number(double value)
{
    return QString::number(value, 'f', 3);
}

QString svg_color(const QColor& color)
{
    return color.name(QColor::HexRgb);
}

// The icon as SVG, drawn like icon(): the conical hue gradient as narrow overlapping wedges (SVG
// has no conical gradient), the white centre as a radial gradient, the five colors on top.
QByteArray icon_svg()
{
    const double cx = 64, cy = 64, r = 56;
    QString svg = QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">\n"
        "  <defs>\n"
        "    <radialGradient id=\"white\" cx=\"64\" cy=\"64\" r=\"56\" gradientUnits=\"userSpaceOnUse\">\n"
        "      <stop offset=\"0\" stop-color=\"#ffffff\"/>\n"
        "      <stop offset=\"1\" stop-color=\"#ffffff\" stop-opacity=\"0\"/>\n"
        "    </radialGradient>\n"
        "  </defs>\n"
        "  <circle cx=\"64\" cy=\"64\" r=\"62\" fill=\"#262b38\"/>\n  <g>\n");
    const int wedges = 90;
    for (int i = 0; i < wedges; ++i) {
        // Angles counter-clockwise from the positive x axis, as Qt's conical gradient runs; each
        // wedge reaches a little into the next so that no seam shows between them.
        const double a0 = i * 360.0 / wedges, a1 = (i + 1) * 360.0 / wedges + 0.6;
        const double hue = (i + 0.5) * 360.0 / wedges;
        const auto x = [&](double a) { return svg_number(cx + r * std::cos(a * M_PI / 180.0)); };
        const auto y = [&](double a) { return svg_number(cy - r * std::sin(a * M_PI / 180.0)); };
        svg += QStringLiteral("    <path d=\"M64 64L%1 %2A56 56 0 0 0 %3 %4Z\" fill=\"%5\"/>\n")
                   .arg(x(a0), y(a0), x(a1), y(a1), svg_color(QColor::fromHsvF(hue / 360.0, 1.0, 1.0)));
    }
    svg += QStringLiteral("  </g>\n  <circle cx=\"64\" cy=\"64\" r=\"56\" fill=\"url(#white)\"/>\n");
    svg += QStringLiteral("  <circle cx=\"64\" cy=\"64\" r=\"56\" fill=\"none\" stroke=\"#ffffff\" "
                          "stroke-opacity=\"0.85\" stroke-width=\"%1\"/>\n").arg(svg_number(r * 0.02));
    for (int i = 0; i < 5; ++i) {
        const Hsv& c = five_colors[i];
        const double angle = c.h * M_PI / 180.0;
        const QString px = svg_number(cx + std::cos(angle) * r * c.s);
        const QString py = svg_number(cy - std::sin(angle) * r * c.s);
        svg += QStringLiteral("  <line x1=\"64\" y1=\"64\" x2=\"%1\" y2=\"%2\" stroke=\"#ffffff\" "
                              "stroke-opacity=\"0.7\" stroke-width=\"%3\"/>\n").arg(px, py, svg_number(r * 0.012));
        svg += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\" stroke=\"#ffffff\" "
                              "stroke-width=\"%5\"/>\n")
                   .arg(px, py, svg_number(r * (i == 2 ? 0.085 : 0.065)), svg_color(to_color(c)),
                        svg_number(r * 0.022));
    }
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

// The icons of the desktop: the program's icon in the hicolor sizes and as SVG, and the icons of
// the set and depot documents, laid out as <dir>/hicolor/<size>/<context>/<name>.
bool write_desktop_icons(const QString& dir, const QString& app_id)
{
    const int sizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
    for (int size : sizes) {
        const QString folder = dir + QStringLiteral("/hicolor/%1x%1/").arg(size);
        if (!QDir().mkpath(folder + QStringLiteral("apps")) || !QDir().mkpath(folder + QStringLiteral("mimetypes")))
            return false;
        if (!save(icon(size), folder + QStringLiteral("apps"), qPrintable(app_id + QStringLiteral(".png"))) ||
            !save(document(false, size), folder + QStringLiteral("mimetypes"), "application-x-pallisto-set.png") ||
            !save(document(true, size), folder + QStringLiteral("mimetypes"), "application-x-pallisto-depot.png"))
            return false;
    }
    const QString scalable = dir + QStringLiteral("/hicolor/scalable/apps");
    QFile svg(scalable + QLatin1Char('/') + app_id + QStringLiteral(".svg"));
    if (!QDir().mkpath(scalable) || !svg.open(QIODevice::WriteOnly) || svg.write(icon_svg()) < 0 || !svg.flush()) {
        std::fprintf(stderr, "imagegen: cannot write %s\n", qPrintable(svg.fileName()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc == 4 && QLatin1String(argv[1]) == QLatin1String("--desktop"))
        return write_desktop_icons(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: imagegen OUTPUT_DIR | imagegen --desktop OUTPUT_DIR APP_ID\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "imagegen: cannot create %s\n", argv[1]);
        return 1;
    }
    const struct
    {
        QImage image;
        const char* name;
    } pictures[] = {
        {design(false), "design_en.png"},
        {design(true), "design_zh.png"},
        {icon(), "icon_128.png"},
        {document(false), "file_set_128.png"},
        {document(true), "file_depot_128.png"},
        {info(), "info_256.png"},
        {waiting(), "icon_trans_1024.png"},
    };
    for (const auto& picture : pictures) {
        if (!save(picture.image, dir, picture.name))
            return 1;
    }
    return 0;
}
