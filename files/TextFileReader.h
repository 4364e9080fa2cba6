#pragma once

#include "files/RegularFile.h"

#include <QByteArray>
#include <QByteArrayView>

// Reads a text file line by line: a line ends at CR LF, at a lone LF or at a lone
// CR, and the first NUL or Ctrl-Z ends the text. Only a regular file is read
// (files/RegularFile.h).
class TextFileReader
{
public:
    // A line must fit in a buffer of this size up to its LF, a CR before the LF
    // included; a longer one is too long for the list.
    static constexpr qsizetype LineBufferSize = 4096;

    // Raises "Kann Datei %s nicht öffnen" for a file that cannot be read.
    explicit TextFileReader(const QByteArray& fileName);
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // The next line without its line end, valid until the next call; false after
    // the last one. A line of 4096 or more bytes up to its LF raises "Zeile zu lang".
    bool readLine(QByteArrayView& line);

    // The file's size when it was opened.
    qsizetype size() const { return file_.status().st_size; }

private:
    qsizetype nextLineEnd();
    void fill();

    QByteArray fileName_;
    RegularFile file_;
    QByteArray buffer_;
    qsizetype position_ = 0;
    // The first LF at or after position_, or the end of the buffer when none is
    // there; searched again only once position_ has passed it (-1: not yet).
    qsizetype nextLf_ = -1;
    bool ended_ = false;
};
