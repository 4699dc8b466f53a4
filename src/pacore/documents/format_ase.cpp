#include "pacore/documents/format_ase.h"

#include <cstring>
#include <string>

#include "pacore/documents/big_endian.h"
#include "pacore/error.h"

// Layout (all numbers big-endian): "ASEF", version 1.0 as two 16-bit numbers, a 32-bit block
// count, then blocks of a 16-bit kind (0x0001 color, 0xC001 group start, 0xC002 group end) and a
// 32-bit length of what follows. A color block holds a 16-bit name length in UTF-16 units
// including the terminating 0, the name, a four-byte model ("RGB ", "CMYK", "LAB ", "Gray"), one
// 32-bit float per component and a 16-bit type (0 global, 1 spot, 2 process).

namespace {

constexpr std::uint16_t kColorBlock = 0x0001;

const char* const kTypes[] = {"Global", "Spot", "Process"};

struct Model
{
    const char* mode; // as given to and by callers
    const char* tag;  // four bytes in the file
    size_t count;     // components
};

const Model kModels[] = {
    {"RGB", "RGB ", 3},
    {"CMYK", "CMYK", 4},
    {"LAB", "LAB ", 3},
    {"Gray", "Gray", 1},
};

void put_float(BigEndianOut& out, double value)
{
    const float single = static_cast<float>(value);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &single, sizeof bits);
    out.put32(bits);
}

// A color block's length after its kind and length: the name's length, its units (with the
// terminator), the model's tag, its components and the type.
qsizetype block_length(qsizetype units, size_t components)
{
    return 2 + 2 * units + 4 + 4 * static_cast<qsizetype>(components) + 2;
}

[[noreturn]] void fail(const std::string& what)
{
    throw InvalidArgument("broken swatch exchange file: " + what + ".");
}

// Bounds-checked big-endian reading: nothing is read past `end`.
class AseReader
{
public:
    AseReader(const QByteArray& bytes, qsizetype pos, qsizetype end)
        : _data(reinterpret_cast<const unsigned char*>(bytes.constData())), _pos(pos), _end(end)
    {
    }

    qsizetype pos() const { return _pos; }
    qsizetype left() const { return _end - _pos; }

    const unsigned char* take(qsizetype count)
    {
        if (count < 0 || count > left())
            fail("unexpected end of data at byte " + std::to_string(_pos));
        const unsigned char* at = _data + _pos;
        _pos += count;
        return at;
    }

    std::uint16_t u16()
    {
        const unsigned char* p = take(2);
        return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
    }

    std::uint32_t u32()
    {
        const std::uint32_t high = u16();
        return (high << 16) | u16();
    }

    double f32()
    {
        const std::uint32_t bits = u32();
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    const unsigned char* _data;
    qsizetype _pos;
    qsizetype _end;
};

const Model* model_by_mode(const QString& mode)
{
    for (const Model& model : kModels) {
        if (mode == QLatin1String(model.mode))
            return &model;
    }
    return nullptr;
}

AseEntry read_color(AseReader& in)
{
    AseEntry entry;
    const qsizetype units = in.u16();
    const unsigned char* name = in.take(2 * units);
    for (qsizetype k = 0; k < units; ++k) {
        const auto code = static_cast<char16_t>((name[2 * k] << 8) | name[2 * k + 1]);
        if (code == 0)
            break; // the terminator (or an early one)
        entry.name.append(QChar(code));
    }
    const unsigned char* tag = in.take(4);
    const QByteArray tag_text(reinterpret_cast<const char*>(tag), 4);
    const Model* model = nullptr;
    for (const Model& candidate : kModels) {
        if (tag_text == candidate.tag)
            model = &candidate;
    }
    // An unknown model keeps its text; its components are whatever lies before the type field.
    const qsizetype count = model ? qsizetype(model->count) : (in.left() - 2) / 4;
    entry.mode = model ? QString::fromLatin1(model->mode) : QString::fromLatin1(tag_text).trimmed();
    entry.values.reserve(static_cast<int>(count > 0 ? count : 0));
    for (qsizetype i = 0; i < count; ++i)
        entry.values.push_back(in.f32());
    const std::uint16_t type = in.u16();
    entry.type = type < 3 ? QString::fromLatin1(kTypes[type]) : QStringLiteral("Process");
    return entry;
}

} // namespace

QByteArray write_ase(const std::vector<AseEntry>& entries)
{
    // Each entry's model, type and name are checked, and its block's length worked out, before
    // anything is written.
    std::vector<const Model*> models;
    std::vector<std::uint16_t> types;
    models.reserve(entries.size());
    types.reserve(entries.size());
    constexpr qsizetype header = 12; // signature, version, block count
    constexpr qsizetype block_head = 6; // kind, length
    qsizetype size = header;
    // Entries made by one writer share their mode's and type's text: each text is looked up once.
    const AseEntry* checked = nullptr;
    for (const AseEntry& entry : entries) {
        const qsizetype units = entry.name.size() + 1;
        if (units > 0xFFFF)
            throw InvalidArgument("swatch name is too long: " + std::to_string(units - 1) +
                                  " characters.");
        if (checked && entry.mode.isSharedWith(checked->mode) && entry.type.isSharedWith(checked->type) &&
            entry.values.size() == checked->values.size()) {
            models.push_back(models.back());
            types.push_back(types.back());
            size += block_head + block_length(units, models.back()->count);
            continue;
        }
        checked = &entry;
        const Model* model = model_by_mode(entry.mode);
        if (!model)
            throw InvalidArgument("unknown swatch color mode: " + entry.mode.toStdString() + ".");
        if (static_cast<size_t>(entry.values.size()) != model->count)
            throw InvalidArgument("swatch color mode " + entry.mode.toStdString() + " takes " +
                                  std::to_string(model->count) + " values.");
        int type = -1;
        for (int t = 0; t < 3; ++t) {
            if (entry.type == QLatin1String(kTypes[t]))
                type = t;
        }
        if (type < 0)
            throw InvalidArgument("unknown swatch color type: " + entry.type.toStdString() + ".");
        models.push_back(model);
        types.push_back(static_cast<std::uint16_t>(type));
        size += block_head + block_length(units, model->count);
    }

    BigEndianOut out(size);
    out.put("ASEF", 4);
    out.put16(1);
    out.put16(0);
    out.put32(static_cast<std::uint32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const AseEntry& entry = entries[i];
        const qsizetype units = entry.name.size() + 1;
        out.put16(kColorBlock);
        out.put32(static_cast<std::uint32_t>(block_length(units, models[i]->count)));
        out.put16(static_cast<std::uint16_t>(units));
        for (QChar ch : entry.name)
            out.put16(ch.unicode());
        out.put16(0);
        out.put(models[i]->tag, 4);
        for (double value : entry.values)
            put_float(out, value);
        out.put16(types[i]);
    }
    return out.take();
}

std::vector<AseEntry> read_ase(const QByteArray& bytes)
{
    AseReader in(bytes, 0, bytes.size());
    if (std::memcmp(in.take(4), "ASEF", 4) != 0)
        fail("no ASEF signature");
    in.u16(); // version, 1.0 in every known file; others are read the same way
    in.u16();
    const std::uint32_t blocks = in.u32();

    std::vector<AseEntry> entries;
    for (std::uint32_t b = 0; b < blocks; ++b) {
        const std::uint16_t kind = in.u16();
        const std::uint32_t length = in.u32();
        if (length > static_cast<std::uint32_t>(in.left()))
            fail("block " + std::to_string(b + 1) + " runs past the end");
        const qsizetype end = in.pos() + static_cast<qsizetype>(length);
        // Group start and end blocks (a group's name, its end) and unknown kinds carry no color:
        // the colors inside a group are ordinary color blocks and are read in file order.
        if (kind == kColorBlock) {
            AseReader block(bytes, in.pos(), end);
            entries.push_back(read_color(block));
        }
        in.take(static_cast<qsizetype>(length));
    }
    return entries;
}

namespace {

AseEntry encode(const Color& color, const QString& ctp, const QString& type, const WhiteRef& white_ref)
{
    AseEntry entry;
    entry.type = type;
    const Rgb& rgb = color.rgb();
    if (ctp == QLatin1String("cmyk")) {
        const Cmyk cmyk = Color::rgb2cmyk(rgb);
        entry.mode = QStringLiteral("CMYK");
        entry.values = {cmyk[0], cmyk[1], cmyk[2], cmyk[3]};
    } else if (ctp == QLatin1String("lab")) {
        const Lab lab = Color::rgb2lab(rgb, white_ref);
        entry.mode = QStringLiteral("LAB");
        entry.values = {double(lab[0]) / 100, lab[1], lab[2]};
    } else if (ctp == QLatin1String("gray")) {
        entry.mode = QStringLiteral("Gray");
        entry.values = {(0.2125 * rgb[0] + 0.7154 * rgb[1] + 0.0721 * rgb[2]) / 255};
    } else {
        entry.mode = QStringLiteral("RGB");
        entry.values = {rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0};
    }
    return entry;
}

const AseValues& need(const AseEntry& entry, int count)
{
    if (entry.values.size() < count)
        throw InvalidArgument("swatch color " + entry.name.toStdString() + " has " +
                              std::to_string(entry.values.size()) + " values, expected " +
                              std::to_string(count) + ".");
    return entry.values;
}

std::string decode(const AseEntry& entry, const WhiteRef& white_ref)
{
    const QString mode = entry.mode.toLower();
    if (mode == QLatin1String("rgb")) {
        const auto& v = need(entry, 3);
        return Color::rgb2hec(Color::fmt_rgb({v[0] * 255, v[1] * 255, v[2] * 255}));
    }
    if (mode == QLatin1String("cmyk")) {
        const auto& v = need(entry, 4);
        return Color::rgb2hec(Color::cmyk2rgb({v[0], v[1], v[2], v[3]}));
    }
    if (mode == QLatin1String("lab")) {
        const auto& v = need(entry, 3);
        return Color::rgb2hec(Color::lab2rgb({v[0] * 100, v[1], v[2]}, white_ref));
    }
    if (mode == QLatin1String("gray")) {
        const double gray = need(entry, 1)[0] * 255;
        return Color::rgb2hec(Color::fmt_rgb({gray, gray, gray}));
    }
    return "FFFFFF";
}

} // namespace

QByteArray export_ase_colors(const ExportColorList& list, const QString& ctp, const QString& asetp,
                             const WhiteRef& white_ref)
{
    const QString type = asetp.left(1).toUpper() + asetp.mid(1).toLower();
    std::vector<AseEntry> entries;
    entries.reserve(list.colors.size());
    for (size_t i = 0; i < list.colors.size(); ++i) {
        AseEntry entry = encode(list.colors[i], ctp, type, white_ref);
        entry.name = list.names.value(static_cast<int>(i));
        entries.push_back(std::move(entry));
    }
    return write_ase(entries);
}

NamedColors import_ase_colors(const QByteArray& bytes, const WhiteRef& white_ref)
{
    NamedColors result;
    for (const AseEntry& entry : read_ase(bytes)) {
        result.colors.append(QString::fromStdString(decode(entry, white_ref)));
        result.names.append(entry.name);
    }
    return result;
}
