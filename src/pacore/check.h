#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QPointF>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include "pacore/json_writer.h"

// Checks and normalisers for values read from files, the settings dialog and the user. None of
// them throws: each gives a usable value (or no value) for any input.
//
// Functions that take "any value" take a JSON value; where they use the value's text, that is
// its value_text (pacore/json_writer.h).

// A shortcut key name in key-sequence notation with at most one modifier ("R", "Shift+R",
// "Ctrl+Space", "F12", "+"); no value for anything else, including values that are not text.
std::optional<QString> check_key(const nlohmann::ordered_json& name);
std::optional<QString> check_key(const QString& name);
std::optional<QString> check_key(const char* name);

// Keeps only ASCII letters and digits, "()[]_-+=.," and spaces, then trims spaces at both ends.
// The result may be empty.
QString check_file_name(const nlohmann::ordered_json& name);
QString check_file_name(const QString& name);
QString check_file_name(const char* name);

// True when the text has at most `length` characters (0: no limit) and every character is in
// `scope`. The empty text gives true.
bool check_is_num(const nlohmann::ordered_json& num_str, int length = 0,
                  const QString& scope = QStringLiteral("0123456789"));
bool check_is_num(const QString& num_str, int length = 0,
                  const QString& scope = QStringLiteral("0123456789"));
bool check_is_num(const char* num_str, int length = 0,
                  const QString& scope = QStringLiteral("0123456789"));

// A sequence becomes the non-empty check_file_name results of its items, in order; any other
// value gives an empty list.
QStringList check_nonempt_str_lst(const nlohmann::ordered_json& value);

// One image location: fractions of the image's width and height in [0, 1], or no value.
using ImageLocation = std::optional<QPointF>;

// What a set's description says about its image: the path of an existing image file (empty when
// there is none) and either no lists at all or five location lists, one per color index 0-4.
struct ImageDesc
{
    QString path;
    std::vector<std::vector<ImageLocation>> locs; // empty, or exactly five lists

    bool operator==(const ImageDesc& other) const
    {
        return path == other.path && locs == other.locs;
    }
};

// Reads "img=PATH" and "loc=x,y;x,y;;N;;...;;..." items separated by "::" from a description.
// Locations are read only when an image was found and parse_full_locs is true.
ImageDesc check_image_desc(const QString& desc, bool parse_full_locs = true);

// A color name for exported palettes: trimmed, without leading "Pallisto " prefixes and trailing
// digits, "-", ":" or spaces; "Pallisto" when nothing is left. Never empty.
QString fmt_name(const nlohmann::ordered_json& name);
QString fmt_name(const QString& name);
QString fmt_name(const char* name);

// The (created, modified) times of a color set in seconds since 1970, from a sequence of up to two
// numbers or a single number: non-numbers and negatives become 0, times after `now` become `now`
// and a modified time before the created time becomes the created time.
std::pair<double, double> fmt_im_time(const nlohmann::ordered_json& value, double now);
// As above with the current time.
std::pair<double, double> fmt_im_time(const nlohmann::ordered_json& value);
// The two numbers that fmt_im_time takes from a value (no value where it holds none or a
// non-number), and fmt_im_time on numbers already taken.
std::pair<std::optional<double>, std::optional<double>> im_time_numbers(const nlohmann::ordered_json& value);
std::pair<double, double> fmt_im_time(std::optional<double> created, std::optional<double> modified);
