// Paints the sample photograph shipped in the resource folder's samples: a landscape at dusk
// (sky, sun, hills, a lake with reflections, trees) with fine grain, so that the image view has
// something like a real photo to open, extract from and show as edge maps. Run at build time on
// the offscreen platform: samplegen OUTPUT_FILE (JPEG).

#include <cmath>
#include <cstdint>
#include <cstdio>

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// A small fixed pseudo-random sequence, so the picture is the same at every build.
std::uint32_t next(std::uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

double unit(std::uint32_t& state)
{
    return double(next(state) % 1000000) / 1000000.0;
}

QPainterPath ridge(double width, double base, double amplitude, double phase, double height)
{
    QPainterPath path(QPointF(0, height));
    for (int x = 0; x <= int(width); x += 8) {
        const double t = x / width;
        path.lineTo(x, base - amplitude * (0.6 * std::sin(t * 7.0 + phase) +
                                           0.4 * std::sin(t * 17.0 + 2 * phase)));
    }
    path.lineTo(width, height);
    path.closeSubpath();
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: samplegen OUTPUT_FILE\n");
        return 2;
    }
    const int w = 960;
    const int h = 640;
    const double horizon = h * 0.58;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0.0, QColor(38, 52, 110));
    sky.setColorAt(0.45, QColor(186, 92, 120));
    sky.setColorAt(0.8, QColor(246, 156, 84));
    sky.setColorAt(1.0, QColor(252, 210, 120));
    p.fillRect(QRectF(0, 0, w, horizon), sky);

    QRadialGradient sun(w * 0.68, horizon - 40, 90);
    sun.setColorAt(0.0, QColor(255, 244, 200));
    sun.setColorAt(0.35, QColor(255, 214, 120));
    sun.setColorAt(1.0, QColor(255, 170, 90, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(w * 0.68, horizon - 40), 90, 90);

    p.setBrush(QColor(92, 70, 120));
    p.drawPath(ridge(w, horizon - 30, 40, 0.4, horizon + 1));
    p.setBrush(QColor(48, 66, 78));
    p.drawPath(ridge(w, horizon - 5, 22, 2.1, horizon + 1));

    QLinearGradient lake(0, horizon, 0, h);
    lake.setColorAt(0.0, QColor(230, 150, 96));
    lake.setColorAt(0.3, QColor(120, 84, 120));
    lake.setColorAt(1.0, QColor(24, 40, 70));
    p.fillRect(QRectF(0, horizon, w, h - horizon), lake);
    std::uint32_t state = 12345u;
    p.setPen(QPen(QColor(255, 226, 160, 150), 2));
    for (int i = 0; i < 70; ++i) { // the sun's glitter on the water
        const double y = horizon + 6 + unit(state) * (h - horizon) * 0.6;
        const double half = 6 + unit(state) * 40 * (1.0 - (y - horizon) / (h - horizon));
        const double x = w * 0.68 + (unit(state) - 0.5) * 80;
        p.drawLine(QPointF(x - half, y), QPointF(x + half, y));
    }

    p.setPen(Qt::NoPen);
    for (int i = 0; i < 16; ++i) { // trees on the left shore
        const double x = 20 + i * 22 + unit(state) * 10;
        const double top = horizon - 60 - unit(state) * 90;
        QPainterPath tree(QPointF(x, top));
        tree.lineTo(x - 18, horizon + 12);
        tree.lineTo(x + 18, horizon + 12);
        tree.closeSubpath();
        p.setBrush(QColor(20 + int(unit(state) * 20), 52 + int(unit(state) * 30), 40));
        p.drawPath(tree);
    }
    p.end();

    // Fine grain, as a camera sensor leaves.
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int n = int(next(state) % 13) - 6;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255),
                           qBound(0, qBlue(c) + n, 255));
        }
    }
    return image.save(QString::fromLocal8Bit(argv[1]), "JPG", 90) ? 0 : 1;
}
