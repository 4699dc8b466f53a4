// Arbitrary bytes read as each format pallisto-convert reads, and what is read written to every
// format: reading may refuse, never crash or hang; writing may fail (too many colors, a name an
// ACO cannot hold) but must then say why, and the web names are valid and unique.
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QSet>

#include "pacore/documents/convert.h"
#include "pacore/documents/web_export.h"

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const PaletteFormat readable[] = {PaletteFormat::Json, PaletteFormat::Aco, PaletteFormat::Ase,
                                             PaletteFormat::Gpl,  PaletteFormat::Xml, PaletteFormat::Txt};
    const PaletteFormat from = readable[data[0] % 6];
    const QByteArray bytes = fuzz_bytes(data + 1, size - 1);
    SourceRead read = read_palette_source(from, bytes, QStringLiteral("in"), DocumentSettings{});
    if (!read.source) {
        if (!read.message)
            __builtin_trap();
        return 0;
    }
    if (read.source->palette.colors.size() > 2000)
        return 0; // large palettes only cost time here
    for (PaletteFormat to : {PaletteFormat::Depot, PaletteFormat::Json, PaletteFormat::Aco, PaletteFormat::Ase,
                             PaletteFormat::Gpl, PaletteFormat::Xml, PaletteFormat::Css, PaletteFormat::Scss,
                             PaletteFormat::Tokens}) {
        const Converted out = convert_palette(*read.source, to, DocumentSettings{});
        if (out.failure.isEmpty() == out.bytes.isEmpty() && to != PaletteFormat::Scss)
            __builtin_trap(); // bytes without failure, or a failure with bytes
    }
    const QStringList identifiers = web_identifiers(read.source->palette.names);
    const QSet<QString> unique(identifiers.begin(), identifiers.end());
    if (unique.size() != identifiers.size())
        __builtin_trap();
    for (const QString& identifier : identifiers)
        if (identifier.isEmpty() || identifier.startsWith(QLatin1Char('-')) || identifier.endsWith(QLatin1Char('-')) ||
            identifier.front().isDigit())
            __builtin_trap();
    return 0;
}
