#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QImage>
#include <QString>

#include "pacore/color/transpt.h"
#include "pacore/color/vision.h"

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QWidget;
class QColor;
class QPaintDevice;

// The drag-and-drop bookkeeping of the wheel, the board, the depot and the image view: the local
// file a drag brings is checked once as it enters and remembered until it is dropped or leaves,
// and a document dragged out of the view itself is never taken back in.
class FileDrops
{
public:
    // `accepts` tells whether the view takes a given local file. With `refused`, a regular file
    // that the view does not take is let in too and handed to `refused` when it is dropped, so
    // that the view can say why nothing happens.
    explicit FileDrops(std::function<bool(const QString& path)> accepts,
                       std::function<void(const QString& path)> refused = {});

    // Accepts and remembers the drag's first local file when the view takes it (or, with
    // `refused`, when it is any regular file); ignores the drag otherwise, and always while a
    // drag out of this view runs.
    void enter(QDragEnterEvent* event);
    // Keeps accepting a remembered drag as it moves over the view.
    void move(QDragMoveEvent* event);
    // Forgets the drag at once, so that the view's hover marks come back.
    void leave();
    // The remembered file, the drop accepted; or "" with the drop ignored (a file the view does
    // not take goes to `refused` then). Forgets the file.
    QString drop(QDropEvent* event);
    // True while a drag that the view takes is over it.
    bool holds_drag() const { return !_path.isEmpty(); }

    // Drags the document file at `path` out of `source` (see drag_document_out); drops of it back
    // onto the same view are refused while it runs.
    void drag_out(QWidget* source, const QString& path, bool depot);

private:
    std::function<bool(const QString&)> _accepts;
    std::function<void(const QString&)> _refused;
    QString _path;
    bool _path_refused = false; // the remembered file is one the view does not take
    bool _dragging_out = false;
};

// The info circles that hovering near a color point shows in the wheel, the board and the image
// view: what the pointer means now, kept between moves, and the repaints that showing or hiding
// them needs.
class HoverCircles
{
public:
    explicit HoverCircles(QWidget* view) : _view(view) {}

    // Hit-tests `p` against the main points `mains` and the assistant points `assits` (radii as
    // get_outer_circles takes them). `setting` is the view's show_info_pts entry: 1 or 3 main
    // points take part, 2 or 3 assistant points.
    void track(Point p, int activated, const std::vector<Point>& mains,
               const std::vector<std::vector<Point>>& assits, double main_radius,
               double assit_radius, double info_radius, int setting);
    // Forgets the circles; repaints when `repaint`.
    void clear(bool repaint);

    const std::optional<OuterCircles>& result() const { return _circles; }
    explicit operator bool() const { return _circles.has_value(); }
    const OuterCircles& operator*() const { return *_circles; }
    const OuterCircles* operator->() const { return &*_circles; }

private:
    QWidget* _view;
    std::optional<OuterCircles> _circles;
};

// The simulated color vision that the views paint through: one for the window, held by the main
// window and handed to each view that shows colors. It changes what is painted only, never a
// stored color.
class VisionFilter
{
public:
    void set(const vision::Simulation& simulation) { _simulation = simulation; }
    const vision::Simulation& simulation() const { return _simulation; }
    bool active() const { return _simulation.active(); }

    QColor map(const QColor& color) const;
    // In place; an image of another format becomes ARGB32_Premultiplied first.
    void map(QImage& image) const;

private:
    vision::Simulation _simulation;
};

// A view's paint event through the filter: while a simulation is on, the view paints into an
// image of its size that is mapped and drawn onto the view when this goes; otherwise straight
// onto the view. Declare it before the QPainter that paints on device(), so the painter ends
// first.
class SimulatedFrame
{
public:
    SimulatedFrame(QWidget* view, const VisionFilter* filter);
    ~SimulatedFrame();
    SimulatedFrame(const SimulatedFrame&) = delete;
    SimulatedFrame& operator=(const SimulatedFrame&) = delete;

    QPaintDevice* device();

private:
    QWidget* _view;
    const VisionFilter* _filter;
    QImage _frame;
};
