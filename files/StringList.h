#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <string>
#include <vector>

// A list of byte strings, loaded from a text file one entry per line. Entries
// are kept as the file holds them: no trimming, duplicates and empty lines kept,
// and whole up to the reader's line limit, as a Linux path can be longer than
// 255 characters.
class TStringList
{
public:
    // The most entries a list can hold.
    static constexpr int MaxListSize = 16368;

    // Replaces the entries by the lines of the file (see TextFileReader); more
    // than MaxListSize lines raise "Listenindex außerhalb des zulässigen Bereichs".
    void LoadFromFile(const QByteArray& FileName);

    int Count() const { return static_cast<int>(ends_.size()); }
    // Raises "Listenindex außerhalb des zulässigen Bereichs" outside 0 .. Count() - 1.
    QByteArray Strings(int Index) const;

private:
    void Add(QByteArrayView S);

    // The entries one after another, and where each one ends: a list of
    // thousands costs two allocations, not one for every entry.
    std::string text_;
    std::vector<std::size_t> ends_;
};
