#pragma once

#include <nlohmann/json.hpp>

// Format numbers in a version text such as "v2.8.27-x2d3s3-pre": X of the settings file, D of
// depot documents and S of set documents. 1 for the old unnumbered v2.1 and v2.2 texts, 0 for
// anything else (no text, another shape, more digits than an int holds).
int check_version_x(const nlohmann::ordered_json& version);
int check_version_d(const nlohmann::ordered_json& version);
int check_version_s(const nlohmann::ordered_json& version);
