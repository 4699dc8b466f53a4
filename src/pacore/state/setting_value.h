#pragma once

#include <optional>

#include <nlohmann/json.hpp>

// The readings of a JSON value that settings use, whether it comes from settings.json or from the
// settings dialog. None throws; a value that cannot be read gives no value.

// False for false, 0, the empty text, an empty array or object and null; true otherwise (so the
// text "false" is true).
bool value_truth(const nlohmann::ordered_json& value);

// An integer: a number with its fraction cut toward zero, a text holding a whole decimal number
// (optional sign, spaces around), or true/false as 1/0. No value outside the range of long long or
// for NaN and the infinities.
std::optional<long long> value_to_int(const nlohmann::ordered_json& value);

// value_to_int's value when it lies in [low, high].
std::optional<int> int_in(const nlohmann::ordered_json& value, long long low, long long high);

// A finite real: a number, a text holding a decimal number (spaces around allowed), or true/false
// as 1/0.
std::optional<double> value_to_real(const nlohmann::ordered_json& value);

// True when arrays and objects nest no deeper than `max_depth` levels (a scalar has depth 0).
// Iterative, so a hostile file cannot exhaust the stack here.
bool nesting_within(const nlohmann::ordered_json& value, int max_depth);
