#pragma once

#include "files/Exception.h"
#include "files/StringList.h"

#include <QByteArrayList>

// What loading a sound list gives: its entries, or the message of the error
// that ended the load.
struct Loaded
{
    QByteArrayList entries;
    QString error;

    bool operator==(const Loaded&) const = default;
};

inline Loaded load(const QByteArray& fileName)
{
    TStringList list;
    try {
        list.LoadFromFile(fileName);
    } catch (const Exception& error) {
        return {{}, error.Message()};
    }
    Loaded loaded;
    for (int index = 0; index < list.Count(); ++index)
        loaded.entries.append(list.Strings(index));
    return loaded;
}
