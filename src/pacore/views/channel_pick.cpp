/*
 * Keeps the channel selection as a string of canonical letters. in_order is the common normalizer:
 * walking channel_letters drops unknown characters and repeats and fixes the order. line_of
 * separates the two lines, so that the one-line rule can drop letters of the other line.
 */
#include "pacore/views/channel_pick.h"

#include <cctype>

namespace {

int line_of(char letter)
{
    const auto pos = channel_letters.find(letter);
    return pos == std::string_view::npos ? -1 : int(pos / 3);
}

// Canonical order of the letters present in `letters`.
std::string in_order(std::string_view letters)
{
    std::string out;
    for (char c : channel_letters)
        if (letters.find(c) != std::string_view::npos)
            out += c;
    return out;
}

} // namespace

std::string norm_channels(std::string_view letters, bool oneline)
{
    std::string lower;
    for (char c : letters)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    const std::string ordered = in_order(lower);
    if (ordered.empty() || !oneline)
        return ordered;
    const int line = line_of(ordered.back());
    std::string out;
    for (char c : ordered)
        if (line_of(c) == line)
            out += c;
    return out;
}

std::string check_channel(std::string_view selection, char letter, bool oneline)
{
    const int line = line_of(letter);
    if (line < 0)
        return oneline ? norm_channels(selection) : in_order(selection);
    std::string kept;
    for (char c : oneline ? norm_channels(selection) : in_order(selection))
        if (!oneline || line_of(c) == line)
            kept += c;
    kept += letter;
    return in_order(kept);
}

std::string uncheck_channel(std::string_view selection, char letter)
{
    std::string out;
    for (char c : in_order(selection))
        if (c != letter)
            out += c;
    return out;
}

std::string channel_label(std::string_view selection, std::string_view prompt,
                          std::string_view prefix)
{
    if (selection.empty())
        return std::string(prompt);
    std::string out(prefix);
    for (std::size_t i = 0; i < selection.size(); ++i) {
        if (i > 0)
            out += ' ';
        out += char(std::toupper(static_cast<unsigned char>(selection[i])));
    }
    return out;
}
