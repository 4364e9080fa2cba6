#pragma once

#include <QByteArray>

// The full path of the running program's file, as the file system names it.
QByteArray GetModuleFileName();

// The folder part of a path, up to and including its last "/"; empty when it
// has none.
QByteArray ExtractFilePath(const QByteArray& FileName);
