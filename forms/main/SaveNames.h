#pragma once

#include <QString>

// The two file formats a Clip is saved in.
enum class TSaveFormat { Jpeg, Bmp };

// Whether a save name asks for a format: the upper-cased name holds ".JPG" (or ".BMP")
// anywhere, folder names included. The dialog's filter plays no part.
bool NameAsks(const QString& name, TSaveFormat format);

// The file that Save All writes Clip `index` to: the folder, the stem and the extension of
// `name` (the extension from the file part's last dot, in the case it was typed), with the
// index in decimal between stem and extension.
QString NumberedFileName(const QString& name, int index);
