#include "controls/PictureFile.h"

#include <QFileInfo>
#include <QImageReader>

QImage ReadPicture(const QString& path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
