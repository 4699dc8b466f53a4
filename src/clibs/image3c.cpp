#include "clibs/image3c.h"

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
    SignalEvents events(*this);
    ImageEngine::run(events);
}
