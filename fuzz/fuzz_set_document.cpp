// Arbitrary bytes as the text of a set document: refused with a message or read, never a crash.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "pacore/documents/export.h"
#include "pacore/json_writer.h"

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz_bytes(data, size);
    DocumentSettings settings;
    settings.overflow = QStringLiteral("return");
    const SetReadResult read = read_set_json(bytes, settings);
    if (bool(read.record) == bool(read.message))
        __builtin_trap();
    if (read.record) {
        // What was read can be written again.
        if (document_text(QStringLiteral("set"), {*read.record}, settings, true) !=
            write_json(document_json(QStringLiteral("set"), {*read.record}, settings, true), 4))
            __builtin_trap();
        (void)get_export_color_list({*read.record}, true);
    }
    return 0;
}
