#pragma once

#include <QIcon>
#include <QStringList>

// An icon made of square picture files, one for each size, first file first
// where two have the same size. Each picture is read from its file when asked
// for and kept only until the event loop runs again, so the icon holds no
// pixels between windows: a window icon's are wanted only while a window is
// made, and its largest sizes alone would hold about 350 KiB for the whole run.
QIcon pictureFileIcon(const QStringList& paths);
