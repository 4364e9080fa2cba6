/*
 * Reads pictures by file suffix and picks, among the renderings beside a file, the one to scale
 * for a screen's ratio. The original file starts as the choice with ratio 1, and each rendering
 * found must beat the choice so far.
 */
#include "controls/PictureFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

// The ratio a rendering's name gives ("badge@1.5x.png": 1.5), or 0.
qreal ratioOf(const QFileInfo& rendering)
{
    const QString name = rendering.completeBaseName();
    const qsizetype at = name.lastIndexOf(u'@');
    bool valid = false;
    const qreal ratio = QStringView(name).sliced(at + 1).chopped(1).toDouble(&valid);
    return valid ? ratio : 0;
}

// The least dense rendering that is dense enough loses least when made smaller;
// without one, the densest comes closest.
bool servesBetter(qreal candidate, qreal chosen, qreal ratio)
{
    // For ratio 1.5, a 1.25 rendering replaces the original, 2 replaces 1.25 because it is dense
    // enough, and 3 does not replace 2.
    const bool enough = candidate >= ratio;
    if (enough != (chosen >= ratio))
        return enough;
    return enough ? candidate < chosen : candidate > chosen;
}

} // namespace

QImage readPicture(const QString& path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap readPictureFor(const QString& path, QSize size, qreal ratio)
{
    const QFileInfo file(path);
    QString chosen = path;
    qreal chosenRatio = 1;
    const QStringList renderings{file.completeBaseName() + QStringLiteral("@*x.png")};
    for (const QFileInfo& rendering : QDir(file.path()).entryInfoList(renderings, QDir::Files)) {
        const qreal renderingRatio = ratioOf(rendering);
        if (renderingRatio > 0 && servesBetter(renderingRatio, chosenRatio, ratio)) {
            chosen = rendering.filePath();
            chosenRatio = renderingRatio;
        }
    }
    QImage picture = readPicture(chosen);
    // A 15 by 15 picture at ratio 1.5 needs 22.5 device pixels, rounded to 23 each way.
    const QSize devicePixels(qRound(size.width() * ratio), qRound(size.height() * ratio));
    if (picture.size() != devicePixels)
        picture = picture.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmap pixmap = QPixmap::fromImage(picture);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}
