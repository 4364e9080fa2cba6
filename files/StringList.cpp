#include "files/StringList.h"

#include "files/Exception.h"
#include "files/TextFileReader.h"

#include <algorithm>

namespace {
// About the most a full list of the longest lines holds: a larger file gets
// no more room reserved than this.
constexpr qsizetype LongestText =
    qsizetype{TStringList::MaxListSize} * TextFileReader::LineBufferSize;

Exception listIndexError()
{
    return Exception(QStringLiteral("Listenindex außerhalb des zulässigen Bereichs"));
}
} // namespace

void TStringList::LoadFromFile(const QByteArray& FileName)
{
    text_.clear();
    ends_.clear();
    TextFileReader file(FileName);
    // One allocation for the lines' bytes, however many there are.
    text_.reserve(static_cast<std::size_t>(std::min(file.size(), LongestText)));
    QByteArrayView line;
    while (file.readLine(line))
        Add(line);
}

QByteArray TStringList::Strings(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw listIndexError();
    const auto entry = static_cast<std::size_t>(Index);
    const std::size_t start = entry == 0 ? 0 : ends_[entry - 1];
    return QByteArray(text_.data() + start, static_cast<qsizetype>(ends_[entry] - start));
}

void TStringList::Add(QByteArrayView S)
{
    if (Count() == MaxListSize)
        throw listIndexError();
    text_.append(S.data(), static_cast<std::size_t>(S.size()));
    ends_.push_back(text_.size());
}
