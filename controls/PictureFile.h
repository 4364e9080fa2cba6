#pragma once

#include <QImage>
#include <QString>

// Reads a picture in the format its file name ends with. Naming the format
// spares the start the probing of every image plugin for one that knows the
// contents better; a file that is not what its name says gives a null image.
QImage ReadPicture(const QString& path);
