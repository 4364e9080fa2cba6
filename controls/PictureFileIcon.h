#pragma once

#include <QIcon>
#include <QStringList>

// An icon made of square picture files, one for each size, first file first where two
// have the same size. Each pixmap is read from its file when asked for, so the
// icon keeps no pixels: a window icon's are wanted once for each window made,
// and its largest sizes alone would hold about 350 KiB for the whole run.
QIcon pictureFileIcon(const QStringList& paths);
