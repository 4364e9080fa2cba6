#pragma once

#include <QByteArray>
#include <QList>

// A list of byte strings, loaded from a text file one entry per line. Entries
// are kept as the file holds them: no trimming, duplicates and empty lines kept.
class TStringList
{
public:
    // The most entries a list can hold.
    static constexpr int MaxListSize = 16368;

    // Replaces the entries by the lines of the file (see TTextFileReader); more
    // than MaxListSize lines raise "Listenindex außerhalb des zulässigen Bereichs".
    void LoadFromFile(const QByteArray& FileName);

    int Count() const { return static_cast<int>(strings_.size()); }
    // Raises "Listenindex außerhalb des zulässigen Bereichs" outside 0 .. Count() - 1.
    const QByteArray& Strings(int Index) const;

private:
    void Add(const QByteArray& S);

    QList<QByteArray> strings_;
};
