#include "pacore/image/image_decode.h"

#include <limits>
#include <memory>
#include <mutex>
#include <new>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QStringList>

#include "pacore/image/frame.h"
#include "pacore/large_buffer.h"

QString check_image_size(long long width, long long height)
{
    if (width <= 0 || height <= 0) {
        return QCoreApplication::translate("Image", "The image is empty (%1 x %2 pixels).")
            .arg(width)
            .arg(height);
    }
    if (width > max_image_pixels / height) {
        return QCoreApplication::translate(
                   "Image", "The image is too large: %1 x %2 pixels. The limit is %3 megapixels "
                            "(%4 pixels, such as 8000 x 5000).")
            .arg(width)
            .arg(height)
            .arg(max_image_pixels / 1'000'000)
            .arg(max_image_pixels);
    }
    return QString();
}

QByteArray sniff_image_format(const QByteArray& head)
{
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (head.startsWith("\xff\xd8\xff"))
        return "jpeg";
    if (head.startsWith("BM") && head.size() >= 26)
        return "bmp";
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)))
        return "tiff";
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return "webp";
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return "gif";
    return QByteArray();
}

int count_jpeg_scans(const QByteArray& bytes, int stop_after)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n < 4 || b[0] != 0xff || b[1] != 0xd8)
        return 0;
    int scans = 0;
    qsizetype i = 2;
    while (i + 1 < n && scans < stop_after) {
        if (b[i] != 0xff) { // entropy-coded data or garbage: look for the next marker
            ++i;
            continue;
        }
        const unsigned char m = b[i + 1];
        if (m == 0xff) { // fill byte
            ++i;
            continue;
        }
        i += 2;
        if (m == 0x00 || (m >= 0xd0 && m <= 0xd7) || m == 0x01) // stuffing, restarts, TEM
            continue;
        if (m == 0xd9) // end of image
            break;
        if (i + 1 >= n)
            break;
        const qsizetype length = (qsizetype(b[i]) << 8) | b[i + 1];
        if (length < 2)
            break;
        if (m == 0xda)
            ++scans;
        i += length;
    }
    return scans;
}

namespace {

// The warnings an image plugin prints while it decodes on this thread. Some decoders do not fail
// on data cut short: they warn, fill the rest and report success. The handler is installed while
// any decode runs and passes every other message on.
class DecoderWarnings
{
public:
    DecoderWarnings()
    {
        _sink = &_caught;
        const std::lock_guard<std::mutex> lock(_mutex);
        if (_users++ == 0) {
            _previous = qInstallMessageHandler(&DecoderWarnings::handle);
        }
    }
    ~DecoderWarnings()
    {
        _sink = nullptr;
        const std::lock_guard<std::mutex> lock(_mutex);
        if (--_users == 0) {
            qInstallMessageHandler(_previous);
        }
    }
    DecoderWarnings(const DecoderWarnings&) = delete;
    DecoderWarnings& operator=(const DecoderWarnings&) = delete;

    // The first warning that says the data ended early, or empty.
    QString truncation() const
    {
        for (const QString& text : _caught) {
            if (text.contains(QLatin1String("premature end"), Qt::CaseInsensitive)) {
                return text.trimmed();
            }
        }
        return QString();
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (_sink && type == QtWarningMsg) {
            _sink->append(text);
            return;
        }
        QtMessageHandler previous = nullptr;
        {
            const std::lock_guard<std::mutex> lock(_mutex);
            previous = _previous;
        }
        if (previous) {
            previous(type, context, text);
        }
    }

    QStringList _caught;
    static thread_local QStringList* _sink;
    static std::mutex _mutex;
    static int _users;
    static QtMessageHandler _previous;
};

thread_local QStringList* DecoderWarnings::_sink = nullptr;
std::mutex DecoderWarnings::_mutex;
int DecoderWarnings::_users = 0;
QtMessageHandler DecoderWarnings::_previous = nullptr;

// A BMP whose file header names more bytes than there are: the decoder shows the missing rows as
// black without a word.
bool short_bmp(QIODevice& device, const QByteArray& format)
{
    if (format != "bmp") {
        return false;
    }
    // The reader may have moved past the header while it read the size.
    const qint64 at = device.pos();
    if (device.isSequential() || !device.seek(0)) {
        return false;
    }
    const QByteArray head = device.read(6);
    device.seek(at);
    if (head.size() < 6 || !head.startsWith("BM")) {
        return false;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(head.constData());
    const quint32 declared =
        quint32(b[2]) | quint32(b[3]) << 8 | quint32(b[4]) << 16 | quint32(b[5]) << 24;
    return declared > 0 && device.size() > 0 && qint64(declared) > device.size();
}

// Reads a buffer until the decoding is cancelled; then every read fails, which ends the decoder.
class CancellableBuffer : public QBuffer
{
public:
    explicit CancellableBuffer(const DecodeCancel& cancelled) : _cancelled(cancelled) {}

protected:
    qint64 readData(char* data, qint64 max) override
    {
        if (_cancelled && _cancelled())
            return -1;
        return QBuffer::readData(data, max);
    }

private:
    const DecodeCancel& _cancelled;
};

DecodedImage decode_from(const QByteArray& bytes, const DecodeCancel& cancelled)
{
    const QByteArray format = sniff_image_format(bytes.left(32));
    if (format.isEmpty()) {
        return {QImage(), QCoreApplication::translate(
                              "Image", "The file is not a PNG, BMP, JPEG, TIFF, WebP or GIF image.")};
    }
    if (format == "jpeg" && count_jpeg_scans(bytes) > max_jpeg_scans) {
        return {QImage(), QCoreApplication::translate(
                              "Image", "The JPEG file has more than %1 scans; encoders write about ten.")
                              .arg(max_jpeg_scans)};
    }
    CancellableBuffer device(cancelled);
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        return {QImage(), QCoreApplication::translate(
                              "Image", "The file is not an image of a known format.")};
    }
    // The header's claim is checked before any pixel is allocated: a small file can claim a
    // huge image.
    const QSize claimed = reader.size();
    if (!claimed.isValid()) {
        return {QImage(), QCoreApplication::translate(
                              "Image", "The image size cannot be read from the file.")};
    }
    QString refusal = check_image_size(claimed.width(), claimed.height());
    if (!refusal.isEmpty()) {
        return {QImage(), refusal, claimed.width() > 0 && claimed.height() > 0};
    }
    if (short_bmp(device, reader.format())) {
        return {QImage(),
                QCoreApplication::translate("Image", "The image data end before the image does.")};
    }
    // The decoders write into a picture of the size and format they would make themselves, so it
    // can be a large buffer made here (see large_buffer.h).
    QImage image;
    const QImage::Format decoded_format = reader.imageFormat();
    if (decoded_format == QImage::Format_RGB32 || decoded_format == QImage::Format_ARGB32 ||
        decoded_format == QImage::Format_RGB888 || decoded_format == QImage::Format_Grayscale8)
        image = large_image(claimed.width(), claimed.height(), decoded_format);
    QString truncation;
    bool read = false;
    {
        const DecoderWarnings warnings;
        read = reader.read(&image) && !image.isNull();
        truncation = warnings.truncation();
    }
    if (cancelled && cancelled()) {
        return {QImage(), QStringLiteral("Decoding was cancelled.")};
    }
    if (!read) {
        return {QImage(), QCoreApplication::translate("Image", "The image cannot be decoded: %1")
                              .arg(reader.errorString())};
    }
    if (!truncation.isEmpty()) {
        return {QImage(),
                QCoreApplication::translate("Image", "The image data end before the image does: %1")
                    .arg(truncation)};
    }
    // A decoder may still deliver another size than its header said (a rotated or scaled frame).
    refusal = check_image_size(image.width(), image.height());
    if (!refusal.isEmpty()) {
        return {QImage(), refusal, true};
    }
    return {image, QString()};
}

} // namespace

DecodedImage decode_image_data(const QByteArray& bytes, const DecodeCancel& cancelled)
{
    return decode_from(bytes, cancelled);
}

DecodedImage decode_image_file(const QString& path, const DecodeCancel& cancelled)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {QImage(), QCoreApplication::translate("Image", "The file cannot be read: %1")
                              .arg(file.errorString())};
    }
    const auto unreadable = [&file] {
        return DecodedImage{QImage(), QCoreApplication::translate("Image", "The file cannot be read: %1")
                                          .arg(file.errorString())};
    };
    // Read whole, so that the format and the scans are told before a decoder sees the data; a
    // file of known size into a large buffer (see large_buffer.h), others as they come.
    const qint64 size = file.size();
    if (file.isSequential() || size <= 0 || size >= std::numeric_limits<int>::max()) {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return unreadable();
        return decode_from(bytes, cancelled);
    }
    std::unique_ptr<LargeBuffer> buffer;
    try {
        buffer = std::make_unique<LargeBuffer>(std::size_t(size));
    } catch (const std::bad_alloc&) {
        return {QImage(), QCoreApplication::translate("Image", "Not enough memory to prepare the image.")};
    }
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.read(buffer->data() + got, size - got);
        if (n < 0)
            return unreadable();
        if (n == 0)
            break; // the file shrank while it was read: what is there is decoded
        got += n;
    }
    return decode_from(QByteArray::fromRawData(buffer->data(), int(got)), cancelled);
}
