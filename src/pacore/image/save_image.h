#pragma once

#include <optional>

#include <QString>

class QImage;

// Writes `image` to `path` through save_file, encoded in the format its extension names (letter
// case ignored). No value on success; otherwise the failure text.
std::optional<QString> save_image_file(const QString& path, const QImage& image);
