#pragma once

#include <QByteArray>

// Reads a text file line by line: a line ends at CR LF, at a lone LF or at a lone
// CR, and the first NUL or Ctrl-Z ends the text. Only a regular file is read, and
// it is opened without blocking, so a pipe or a device never stalls the caller.
class TTextFileReader
{
public:
    // Raises "Kann Datei %s nicht öffnen" for a file that cannot be read.
    explicit TTextFileReader(const QByteArray& FileName);
    ~TTextFileReader();
    TTextFileReader(const TTextFileReader&) = delete;
    TTextFileReader& operator=(const TTextFileReader&) = delete;

    // The next line without its line end; false after the last one. A line of
    // 4096 or more bytes up to its LF raises "Zeile zu lang".
    bool ReadLine(QByteArray& Line);

private:
    qsizetype NextLineEnd() const;
    void Fill();

    QByteArray fileName_;
    int file_;
    QByteArray buffer_;
    qsizetype position_ = 0;
    bool ended_ = false;
};
