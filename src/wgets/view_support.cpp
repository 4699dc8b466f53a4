/*
 * Implements the view helpers. FileDrops vets a drag's file once on enter, keeps it through moves,
 * and on drop either returns it or passes it to the refused callback. HoverCircles reruns
 * get_outer_circles per pointer position and repaints only when circles exist now or did before.
 * VisionFilter pushes colors and images through the vision simulation. SimulatedFrame diverts a
 * paint event into an offscreen image that is mapped and drawn when it is destroyed.
 */
#include "wgets/view_support.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QPainter>
#include <QWidget>

#include "pacore/views/window_rules.h"
#include "wgets/general.h"

FileDrops::FileDrops(std::function<bool(const QString& path)> accepts,
                     std::function<void(const QString& path)> refused)
    : _accepts(std::move(accepts)), _refused(std::move(refused))
{
}

void FileDrops::enter(QDragEnterEvent* event)
{
    const QString path = window_rules::first_local_path(event->mimeData());
    const bool taken = !path.isEmpty() && _accepts(path);
    // The refusal route opens only when a refused callback exists and the path is a regular file;
    // a folder, or a drag with no local path, is ignored.
    const bool told = !taken && _refused && !path.isEmpty() && QFileInfo(path).isFile();
    // While a drag out of this view runs, even a file that `accepts` would take is ignored, so the
    // view's own document never lands back on it.
    if (_dragging_out || (!taken && !told)) {
        event->ignore();
        return;
    }
    _path = path;
    // Which branch let the drag in decides at drop time whether the path is returned or handed to
    // _refused.
    _path_refused = !taken;
    event->acceptProposedAction();
}

void FileDrops::move(QDragMoveEvent* event)
{
    if (_path.isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void FileDrops::leave()
{
    _path.clear();
}

QString FileDrops::drop(QDropEvent* event)
{
    const QString path = _path;
    // The path is cleared before every return, so a later move event without a fresh enter is
    // ignored.
    _path.clear();
    if (path.isEmpty()) {
        event->ignore();
        return path;
    }
    event->acceptProposedAction();
    if (_path_refused) {
        _refused(path);
        return QString();
    }
    return path;
}

void FileDrops::drag_out(QWidget* source, const QString& path, bool depot)
{
    _dragging_out = true;
    // The flag is set only for as long as drag_document_out runs.
    drag_document_out(source, path, depot);
    _dragging_out = false;
}

void HoverCircles::track(Point p, int activated, const std::vector<Point>& mains,
                         const std::vector<std::vector<Point>>& assits, double main_radius,
                         double assit_radius, double info_radius, int setting)
{
    const bool had = _circles.has_value();
    _circles = get_outer_circles(p, activated, mains, assits, main_radius, assit_radius,
                                 info_radius, _circles, setting == 1 || setting == 3,
                                 setting >= 2);
    // Repaints when circles exist now or existed before, so hiding them erases the old marks,
    // while a move that never comes near a point triggers no repaint.
    if (_circles || had)
        _view->update();
}

void HoverCircles::clear(bool repaint)
{
    _circles.reset();
    if (repaint)
        _view->update();
}

// ---- VisionFilter, SimulatedFrame ----

QColor VisionFilter::map(const QColor& color) const
{
    if (!active())
        return color;
    const Rgb out = _simulation.map({std::uint8_t(color.red()), std::uint8_t(color.green()),
                                     std::uint8_t(color.blue())});
    return QColor(out[0], out[1], out[2], color.alpha());
}

void VisionFilter::map(QImage& image) const
{
    if (!active() || image.isNull())
        return;
    // Only ARGB32_Premultiplied pixels are mapped as premultiplied. ARGB32 and RGB32 are mapped as
    // straight values, and any other format is converted to premultiplied first.
    bool premultiplied = true;
    switch (image.format()) {
    case QImage::Format_ARGB32_Premultiplied:
        break;
    case QImage::Format_ARGB32:
    case QImage::Format_RGB32:
        premultiplied = false;
        break;
    default:
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    for (int y = 0; y < image.height(); ++y)
        _simulation.map_pixels(reinterpret_cast<std::uint32_t*>(image.scanLine(y)),
                               std::size_t(image.width()), premultiplied);
}

SimulatedFrame::SimulatedFrame(QWidget* view, const VisionFilter* filter)
    : _view(view), _filter(filter && filter->active() ? filter : nullptr)
{
    if (!_filter)
        return;
    const qreal ratio = view->devicePixelRatioF();
    // The image is sized in device pixels, and the ratio is stored on it so painter coordinates
    // stay in widget units. For example, a 200×100 widget at ratio 2 gives a 400×200 image.
    _frame = QImage(view->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    _frame.setDevicePixelRatio(ratio);
    _frame.fill(Qt::transparent);
}

SimulatedFrame::~SimulatedFrame()
{
    if (!_filter)
        return;
    // Mapping and drawing happen once, here, so the painter on device() must have ended before
    // this destructor runs.
    _filter->map(_frame);
    QPainter painter(_view);
    painter.drawImage(0, 0, _frame);
}

QPaintDevice* SimulatedFrame::device()
{
    return _filter ? static_cast<QPaintDevice*>(&_frame) : _view;
}
