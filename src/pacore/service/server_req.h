#pragma once

#include <array>
#include <optional>

#include <QByteArray>
#include <QString>

#include "pacore/documents/export.h"

// The requests of the local result service and their replies, as pure functions over bytes: the
// socket side (clibs/server) only reads, limits and writes.

// The nine four-letter verbs.
enum class ServiceVerb
{
    Cidx, // change one color
    Star, // a client waits for the user's choice
    Stat, // is a choice still pending?
    Iset, // import a set document
    Oset, // export the current set
    Idpt, // open a depot document
    Odpt, // save the depot
    Data, // the current result
    Exit  // close the program
};

inline constexpr int service_verb_bytes = 4;        // the first receive
inline constexpr int service_argument_bytes = 1024; // the argument's single receive, at most

// The verb of the first four bytes; no value for an unknown verb or bytes that are not UTF-8.
std::optional<ServiceVerb> parse_service_verb(const QByteArray& bytes);

// How many argument bytes the verb reads: 0 ("stat", "data"), 1 ("exit") or 1024.
int service_argument_size(ServiceVerb verb);

// How many bytes the next receive of a connection takes, given what it received so far: the rest
// of the verb, then the verb's argument in one receive.
int service_receive_size(const QByteArray& received);

enum class RequestProgress
{
    Incomplete, // more bytes may come
    Complete,   // the verb and its argument (as far as one receive brought it) are there
    Refused     // an unknown verb, or the stream ended before a whole verb
};

// Whether the bytes received so far, with the client's sending side ended or not, make a request.
// A verb with an argument is complete once some argument bytes arrived or the stream ended
// ("exit" without its byte is an exit without saving).
RequestProgress service_request_progress(const QByteArray& received, bool ended);

// An accepted request with what its verb needs.
struct ServiceRequest
{
    ServiceVerb verb = ServiceVerb::Stat;
    QString text;                // stripped path (iset, oset, idpt, odpt) or star text
    std::optional<int> index;    // cidx: 0-4, or no value for the activated color
    std::array<double, 3> hsv{}; // cidx: hue in degrees, saturation and value, finite
    bool save = false;           // exit: save the work first ("T" or "1")
};

// The request the verb and its argument make, or no value when the argument is refused (the
// connection then ends without reply or effect). Path verbs look at the file system: "iset" and
// "idpt" need an existing file ending exactly in ".zts" / ".ztc", "oset" and "odpt" an existing
// directory part and that ending.
std::optional<ServiceRequest> parse_service_request(ServiceVerb verb, const QByteArray& argument);

// The "stat" reply: "1" while choices are pending, else "0"; one byte, no length field.
QByteArray service_stat_reply(bool pending);

// The text of the "data" reply for the current set as a record (name "PA") and the activated
// index: rule, index, color hex codes, grid column count, grid hex codes, each followed by "; ",
// and the quoted grid names when the set has a fixed grid list.
QString service_data_text(const PaletteRecord& record, int activated_idx);

// The reply framing: the UTF-8 length of `text` right-aligned in ten characters, then the text.
QByteArray service_framed_reply(const QString& text);
