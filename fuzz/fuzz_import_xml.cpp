// Arbitrary bytes through the XML palette reader: it may refuse them, never crash or hang.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "pacore/error.h"
#include "pacore/documents/format_xml.h"

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz_bytes(data, size);
    try {
        const NamedColors read = import_xml_colors(bytes);
        if (read.colors.size() != read.names.size())
            __builtin_trap();
        // Remarks are few (one per kind) and each says something.
        if (read.notes.size() > 2)
            __builtin_trap();
        for (const QString& note : read.notes)
            if (note.isEmpty())
                __builtin_trap();
    } catch (const InvalidArgument&) {
    }
    return 0;
}
