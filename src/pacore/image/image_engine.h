#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QString>
#include <QVariant>

#include "pacore/color/color_array.h"
#include "pacore/image/frame.h"
#include "pacore/image/image_act.h"

// What the engine reports while a command runs. The worker thread forwards each call as a queued
// signal; tests record them.
class ImageEngineEvents
{
public:
    virtual ~ImageEngineEvents() = default;
    virtual void progress(int percent) = 0;    // 0..100, truncated
    virtual void stage(int code) = 0;          // stage code 0..17
    // A derived image (category * 10 + channel) is made; the frame holds its pictures.
    virtual void finished(int image_code, const ImageFrame& frame) = 0;
    // 1 done (the frame shows the result), 2 cover size differs, 3 cover unreadable (2 and 3
    // come with an empty frame and are followed by 1).
    virtual void enhanced(int state, const ImageFrame& frame) = 0;
    virtual void extracts(const ExtractedLocations& locations) = 0;
    virtual void failed(const QString& message) = 0; // the command stopped; nothing half-written
    // Asked between steps: true stops the command (the worker is being destroyed).
    virtual bool cancelled() { return false; }
};

// The image analysis engine behind the image worker: the base image and its RGB pixels, the
// derived images kept in memory between commands (within a budget; one that is dropped is made
// again when asked for), and the displayed image with its transformation results. It runs one
// command at a time (run) and has no thread of its own. Derived images leave it as frames of
// shared, immutable pictures: nothing is written to files.
class ImageEngine
{
public:
    explicit ImageEngine(const QString& temp_dir);
    virtual ~ImageEngine();
    ImageEngine(const ImageEngine&) = delete;
    ImageEngine& operator=(const ImageEngine&) = delete;

    // ---- The command of the next run. ----
    // run_category: the text "open", "init", "enhance_rgb", "enhance_hsv", "inverse_rgb",
    // "inverse_hsv", "cover_rgb", "cover_hsv" or "extract", or an integer category 0..7.
    // run_args:
    //   "open"            [file path]: decode the file (a failure changes nothing), then "init"
    //   "init"            [] or [script]; script = [filter name] | ["ZOOM", ratio]
    //                     | ["CROP", [x0, y0, x1, y1]] (fractions of the image)
    //   0..7              [] or [channel 0..6] (channel 0 when none)
    //   "enhance_*"       [channels, separations, factors, reserve, width]
    //   "inverse_*"       [channels, reserve]
    //   "cover_*"         [channels, reserve, file path]
    //   "extract"         [sample count, extraction type]
    // channels: a list of 0, 1, 2 (R, G, B or H, S, V); separations and factors: one number or a
    // list with one per channel.
    QVariant run_category;
    QVariantList run_args;

    // ---- State. ----
    QImage img_data; // the base image, any pixel format; after "init" its 8-bit RGB form
    bool open_too_large = false; // the last "open" was refused for the image's size
    RgbArray ori_display_data; // the shown derived image, taken when a transformation needs it
    RgbArray res_display_data; // the current transformation result (RGB)
    HsvArray rev_display_data; // the HSV form of the result after an HSV transformation, or empty
    QImage display;            // RGB888 view over res_display_data, or null

    // Runs run_category with run_args, reporting to events. Bad commands, unreadable or oversized
    // images end in events.failed(message); the engine never throws.
    void run(ImageEngineEvents& events);

    // The base image as 8-bit RGB, or empty; written by "init" only.
    const RgbArray& rgb_data() const;

    // Makes an image the base image and discards every derived array (opening an image).
    void set_base_image(const QImage& image);
    // Discards rgb_data, the derived images and the display data.
    void discard_derived();
    // Discards the display data only (another category or channel chosen).
    void discard_display();

    // Makes a derived image (the full picture of a frame) the displayed image: the display data
    // and any transformation result are discarded, and the next transformation or extraction
    // starts from its pixels. Called while no command runs.
    void show_image(const QImage& rgb888);

    // The most bytes the kept derived images may hold, for an image of that many RGB bytes.
    static std::size_t cache_budget(std::size_t rgb_bytes);
    // Writes a pasted image as the next free "load_{n}.png"; the path, or empty on failure.
    QString save_load_data(const QImage& image);

    const QString& temp_dir() const { return _temp_dir; }

    // The uniform [0, 1) source of extraction; by default an unseeded-by-the-user generator
    // seeded from the system. Tests inject their own.
    void set_random_source(std::function<double()> uniform);

private:
    struct Impl;
    QString _temp_dir;
    std::unique_ptr<Impl> _impl;
};
