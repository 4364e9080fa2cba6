#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

// Reads a picture in the format its file name ends with. Naming the format
// spares the start the probing of every image plugin for one that knows the
// contents better; a file that is not what its name says gives a null image.
QImage readPicture(const QString& path);

// The picture of `size` pixels for a screen of `ratio` device pixels per pixel,
// to be drawn one to one on them: round(size · ratio) device pixels, from the
// rendering prepared for that ratio beside the file ("badge@1.5x.png" beside
// "badge.bmp"), or else from the nearest denser one made smaller.
QPixmap readPictureFor(const QString& path, QSize size, qreal ratio);
