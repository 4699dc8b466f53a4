#include "clibs/image3c.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Forwards the engine's reports as the worker's signals; emitted from the worker thread, they
// reach receivers on the GUI thread queued.
class SignalEvents : public ImageEngineEvents
{
public:
    explicit SignalEvents(Image3C& worker) : _worker(worker) {}
    void progress(int percent) override { emit _worker.ps_proceses(percent); }
    void stage(int code) override { emit _worker.ps_describe(code); }
    void finished(int image_code, const ImageFrame& frame) override
    {
        emit _worker.ps_finished(image_code, frame);
    }
    void enhanced(int state, const ImageFrame& frame) override
    {
        emit _worker.ps_enhanced(state, frame);
    }
    void extracts(const ExtractedLocations& locations) override
    {
        QVector<QPointF> points;
        for (const QPointF& loc : locations) {
            points.append(loc);
        }
        emit _worker.ps_extracts(points);
    }
    void failed(const QString& message) override { emit _worker.ps_failed(message); }
    bool cancelled() override { return _worker.isInterruptionRequested(); }

private:
    Image3C& _worker;
};

} // namespace

Image3C::Image3C(const QString& temp_dir, QObject* parent) : QThread(parent), ImageEngine(temp_dir)
{
    qRegisterMetaType<QVector<QPointF>>("QVector<QPointF>");
    qRegisterMetaType<ImageFrame>("ImageFrame");
}

Image3C::~Image3C()
{
    requestInterruption();
    quit();
    wait();
}

void Image3C::run()
{
    // While a category is derived, the picture is already on the screen and the user works on
    // it: the worker and the threads it starts (which take its nice value) give way to the GUI
    // thread, so that zooming, panning and dragging stay smooth on a machine with few cores.
    // Opening, which the user waits for, keeps the normal priority. Each command runs on a
    // thread of its own; Qt's thread priorities do nothing for ordinary threads on Linux, where
    // the nice value belongs to each thread.
    if (run_category.userType() != QMetaType::QString)
        ::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), worker_nice);
    SignalEvents events(*this);
    ImageEngine::run(events);
}
