#include "wgets/view_support.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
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
    const bool told = !taken && _refused && !path.isEmpty() && QFileInfo(path).isFile();
    if (_dragging_out || (!taken && !told)) {
        event->ignore();
        return;
    }
    _path = path;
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
    if (_circles || had)
        _view->update();
}

void HoverCircles::clear(bool repaint)
{
    _circles.reset();
    if (repaint)
        _view->update();
}
