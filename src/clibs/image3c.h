#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <QThread>
#include <QVector>

#include "pacore/image/image_engine.h"

// The image worker thread of one image view. The view sets run_category and run_args (fields of
// ImageEngine) and calls start(); the thread runs that one command and answers only through the
// signals below, which reach the GUI thread queued. A start while the thread runs does nothing.
// The image arithmetic lives in ImageEngine and pacore/image; this class only sequences.
class Image3C : public QThread, public ImageEngine
{
    Q_OBJECT

public:
    // temp_dir: the temporary folder of the run, where pasted images are written.
    explicit Image3C(const QString& temp_dir, QObject* parent = nullptr);
    ~Image3C() override; // asks the running command (a decode too) to stop and waits

    // How far the threads deriving a category stand back from the GUI thread (a nice value).
    static constexpr int worker_nice = 5;

    // show_image(image), save_load_data(image), set_base_image(image), discard_derived() and
    // discard_display() come from ImageEngine and are called on the GUI thread while no command
    // runs. Files are opened by the command "open", which decodes on this thread.

signals:
    void ps_proceses(int percent); // progress 0..100 of an open, init or category command
    void ps_describe(int stage);   // stage code 0..17
    // category * 10 + channel: that derived image is made, and the frame holds its pictures
    void ps_finished(int image_code, const ImageFrame& frame);
    // 1 done (the frame shows the result), 2 cover size differs, 3 cover unreadable; 2 and 3
    // are followed by 1
    void ps_enhanced(int state, const ImageFrame& frame);
    void ps_extracts(const QVector<QPointF>& locations); // five (x, y) fractions of W-1, H-1
    void ps_failed(const QString& message); // the command was refused or stopped; nothing was
                                            // written half-way

protected:
    void run() override;
};
