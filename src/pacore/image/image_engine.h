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
#include "pacore/image/image_act.h"

// What the engine reports while a command runs. The worker thread forwards each call as a queued
// signal; tests record them.
class ImageEngineEvents
{
public:
    virtual ~ImageEngineEvents() = default;
    virtual void progress(int percent) = 0;    // 0..100, truncated
    virtual void stage(int code) = 0;          // stage code 0..17
    virtual void finished(int image_code) = 0; // category * 10 + channel, file written
    virtual void enhanced(int state) = 0;      // 1 done, 2 cover size differs, 3 cover unreadable
    virtual void extracts(const ExtractedLocations& locations) = 0;
    virtual void failed(const QString& message) = 0; // the command stopped; nothing half-written
    // Asked between steps: true stops the command (the worker is being destroyed).
    virtual bool cancelled() { return false; }
};

// The image analysis engine behind the image worker: the base image, its RGB and HSV arrays, the
// edge-map intermediates kept between commands, and the displayed image with its transformation
// results. It runs one command at a time (run) and has no thread of its own; the fields are public
// because the image view reads them between commands.
class ImageEngine
{
public:
    explicit ImageEngine(const QString& temp_dir);
    virtual ~ImageEngine();
    ImageEngine(const ImageEngine&) = delete;
    ImageEngine& operator=(const ImageEngine&) = delete;

    // ---- The command of the next run. ----
    // run_category: the text "init", "enhance_rgb", "enhance_hsv", "inverse_rgb", "inverse_hsv",
    // "cover_rgb", "cover_hsv" or "extract", or an integer category 0..7.
    // run_args:
    //   "init"            [] or [script]; script = [filter name] | ["ZOOM", ratio]
    //                     | ["CROP", [x0, y0, x1, y1]] (fractions of the image)
    //   0..7              []
    //   "enhance_*"       [channels, separations, factors, reserve, width]
    //   "inverse_*"       [channels, reserve]
    //   "cover_*"         [channels, reserve, file path]
    //   "extract"         [sample count, extraction type]
    // channels: a list of 0, 1, 2 (R, G, B or H, S, V); separations and factors: one number or a
    // list with one per channel.
    QVariant run_category;
    QVariantList run_args;

    // ---- State read by the image view. ----
    QImage img_data;   // the base image, any pixel format; filters, zoom and crop replace it
    RgbArray rgb_data; // the base image as 8-bit RGB, or empty
    HsvArray hsv_data; // the same pixels as HSV floats, or empty
    RgbArray ori_display_data; // the loaded category image
    RgbArray res_display_data; // the current transformation result (RGB)
    HsvArray rev_display_data; // the HSV form of the result after an HSV transformation, or empty
    QImage display;            // RGB888 view over res_display_data, or null

    // Runs run_category with run_args, reporting to events. Bad commands, unreadable or oversized
    // images and failed writes end in events.failed(message); the engine never throws.
    void run(ImageEngineEvents& events);

    // Makes an image the base image and discards every derived array (opening an image).
    void set_base_image(const QImage& image);
    // Discards rgb_data, hsv_data, the intermediates and the display data.
    void discard_derived();
    // Discards the display data only (another category or channel chosen).
    void discard_display();

    // Loads the file of (category, channel) as the displayed image. A missing file empties
    // display only; a file that cannot be decoded empties the display and the results.
    void load_image(int category, int channel);
    // Writes a pasted image as the next free "load_{n}.png"; the path, or empty on failure.
    QString save_load_data(const QImage& image);

    // The file of a derived image ("{category}_{channel}.png"; categories 0 and 4 share "0_0.png").
    QString image_path(int category, int channel) const;
    const QString& temp_dir() const { return _temp_dir; }

    // The uniform [0, 1) source of extraction; by default an unseeded-by-the-user generator
    // seeded from the system. Tests inject their own.
    void set_random_source(std::function<double()> uniform);

private:
    struct Impl;
    QString _temp_dir;
    std::unique_ptr<Impl> _impl;
};
