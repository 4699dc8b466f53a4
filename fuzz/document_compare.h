#pragma once

// What the fuzz targets of the document readers compare: the one-pass readers (read_set_json,
// read_depot_json) against the readers over a parsed value, on the same bytes.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "pacore/documents/export.h"

// Every part of the records as text that tells every bit of its numbers apart, with the colors'
// overflow modes. A time at or after `clock` (read before both readers ran) is clipped to the
// current time, which differs between the two reads, and only marked as such.
inline std::string record_fingerprint(std::vector<PaletteRecord> records, double clock)
{
    std::string text;
    for (PaletteRecord& record : records) {
        for (double* time : {&record.time.first, &record.time.second}) {
            if (*time >= clock)
                *time = -2.0;
        }
        for (const Color& color : record.colors)
            text += color.get_overflow() + ' ';
    }
    return text + document_text(QStringLiteral("depot"), records, {});
}

inline std::string message_fingerprint(const std::optional<DocumentMessage>& message)
{
    return message ? std::to_string(message->number) + ": " + message->detail.toStdString() : "none";
}

inline double clock_seconds()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}
