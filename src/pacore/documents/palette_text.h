#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "pacore/color/named_colors.h"

// The text of a palette file as other programs write it: UTF-16 that starts with a byte-order mark
// (either byte order) is read as UTF-16, a UTF-8 byte-order mark is dropped, and everything else
// must be UTF-8 without 0 bytes. Throws InvalidArgument naming the byte offset of the first
// invalid UTF-8 sequence, 0 byte or unpaired UTF-16 surrogate.
QString decode_palette_text(const QByteArray& bytes);

// The same, but text that is not valid UTF-8 (and holds no 0 byte) is read as Latin-1, as older
// programs wrote it, and a remark saying so is appended to `notes`. Still throws for 0 bytes and
// for broken UTF-16.
QString decode_palette_text(const QByteArray& bytes, QStringList& notes);

// The same text as UTF-8 bytes without a byte-order mark; bytes that are not valid UTF-8 (and do
// not start with a UTF-16 byte-order mark) are given back as they are, for readers that only look
// for ASCII codes in them.
QByteArray palette_text_bytes_lenient(const QByteArray& bytes);

// The offset of the first byte that does not belong to a well-formed UTF-8 sequence (overlong
// forms, surrogates and code points beyond U+10FFFF are not well-formed), or -1.
qsizetype first_invalid_utf8(const char* data, qsizetype size);

// Room enough, as a rule, for a palette text that takes `line_bytes` per color besides its name
// in UTF-8 (at most three bytes for each UTF-16 unit): writers reserve it so that the text grows
// in place. An overestimate costs address space only, never touched.
int export_bytes_bound(const ExportColorList& list, int line_bytes);

// Appends `text` to `out` as UTF-8; a name of ASCII characters goes in without a temporary copy.
void append_utf8(QByteArray& out, const QString& text);

// Appends `value` with three decimals exactly as QByteArray::number(value, 'f', 3) writes it, in a
// fraction of the time (reports write tens of thousands).
void append_fixed3(QByteArray& out, double value);
