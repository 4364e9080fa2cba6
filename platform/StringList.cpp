/*
 * Fills a list from a file line by line; a bad index and an entry too many raise the same error.
 */
#include "platform/StringList.h"

#include "platform/Exception.h"
#include "platform/TextFileReader.h"

namespace {
Exception ListIndexError()
{
    return Exception(QStringLiteral("Listenindex außerhalb des zulässigen Bereichs"));
}
} // namespace

void TStringList::LoadFromFile(const QByteArray& FileName)
{
    // Cleared before the file is opened, so a failed load leaves only the lines added before the
    // fault.
    strings_.clear();
    TTextFileReader file(FileName);
    QByteArray line;
    while (file.ReadLine(line))
        Add(line);
}

const QByteArray& TStringList::Strings(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw ListIndexError();
    return strings_[Index];
}

void TStringList::Add(const QByteArray& S)
{
    if (Count() == MaxListSize)
        throw ListIndexError();
    strings_.append(S);
}
