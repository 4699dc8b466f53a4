// Feeds arbitrary bytes to the value checks, as JSON values where they take any value and as raw
// text where they take text: none of them may throw, and their results keep their promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include "pacore/check.h"

namespace {

// An existing image file, so that descriptions naming it reach the location parser; inputs name
// it as %IMG%.
const QString& image_path()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file_path = dir.filePath(QStringLiteral("a.png"));
        QFile file(file_path);
        file.open(QIODevice::WriteOnly);
        return file_path;
    }();
    return path;
}

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void check_text(const QString& text)
{
    if (const auto key = check_key(text))
        require(*key == text && check_key(*key).has_value());
    const QString file_name = check_file_name(text);
    require(check_file_name(file_name) == file_name);
    require(check_is_num(file_name, 0,
                         QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz"
                                        "ABCDEFGHIJKLMNOPQRSTUVWXYZ()[]_-+=., ")));
    check_is_num(text, 3);
    const QString name = fmt_name(text);
    require(!name.isEmpty());

    const ImageDesc desc = check_image_desc(text);
    require(desc.locs.empty() || desc.locs.size() == 5);
    for (const auto& list : desc.locs) {
        for (const ImageLocation& loc : list) {
            if (loc)
                require(loc->x() >= 0 && loc->x() <= 1 && loc->y() >= 0 && loc->y() <= 1);
        }
    }
    require(check_image_desc(text, false).locs.empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    text.replace(QStringLiteral("%IMG%"), image_path());
    check_text(text);

    const auto value = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
    if (value.is_discarded())
        return 0;
    check_key(value);
    check_file_name(value);
    check_is_num(value, 2);
    for (const QString& item : check_nonempt_str_lst(value))
        require(!item.isEmpty() && check_file_name(item) == item);
    require(!fmt_name(value).isEmpty());
    const auto [created, modified] = fmt_im_time(value, 1.7e9);
    require(created >= 0 && created <= modified && modified <= 1.7e9);
    return 0;
}
