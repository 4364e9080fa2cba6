#include "files/TextFileReader.h"

#include "files/Exception.h"

#include <QFile>
#include <cstring>

namespace {
constexpr qsizetype ChunkSize = 64 * 1024;

Exception cannotOpen(const QByteArray& fileName)
{
    return Exception::CreateFmt(u"Kann Datei %s nicht öffnen", QFile::decodeName(fileName));
}

Exception lineTooLong()
{
    return Exception(QStringLiteral("Zeile zu lang"));
}
} // namespace

TextFileReader::TextFileReader(const QByteArray& fileName) : fileName_(fileName), file_(fileName)
{
    if (!file_.isOpen())
        throw cannotOpen(fileName);
}

bool TextFileReader::readLine(QByteArrayView& line)
{
    qsizetype end;
    while ((end = nextLineEnd()) < 0 && !ended_) {
        // No line end yet: what is there is all line, but for a CR that may be half a CR LF.
        const bool maybeCrLf = !buffer_.isEmpty() && buffer_.back() == '\r';
        if (buffer_.size() - position_ - (maybeCrLf ? 1 : 0) >= LineBufferSize)
            throw lineTooLong();
        fill();
    }
    if (end < 0) {
        if (position_ == buffer_.size())
            return false;
        end = buffer_.size();
    }
    const bool crLf = end + 1 < buffer_.size() && buffer_[end] == '\r' && buffer_[end + 1] == '\n';
    const qsizetype lineEndLength = end == buffer_.size() ? 0 : crLf ? 2 : 1;
    // Up to its LF, a CR LF line counts its CR.
    if (end - position_ + (crLf ? 1 : 0) >= LineBufferSize)
        throw lineTooLong();
    line = QByteArrayView(buffer_.constData() + position_, end - position_);
    position_ = end + lineEndLength;
    return true;
}

// The end of the next line when it is known: a CR as the last byte read may still
// be the first half of a CR LF.
qsizetype TextFileReader::nextLineEnd()
{
    const char* const begin = buffer_.constData();
    const qsizetype size = buffer_.size();
    if (nextLf_ < position_) {
        const void* lf =
            std::memchr(begin + position_, '\n', static_cast<std::size_t>(size - position_));
        nextLf_ = lf ? static_cast<const char*>(lf) - begin : size;
    }
    const void* cr =
        std::memchr(begin + position_, '\r', static_cast<std::size_t>(nextLf_ - position_));
    if (cr) {
        const qsizetype at = static_cast<const char*>(cr) - begin;
        return at + 1 < size || ended_ ? at : -1;
    }
    return nextLf_ < size ? nextLf_ : -1;
}

void TextFileReader::fill()
{
    buffer_.remove(0, position_);
    position_ = 0;
    const qsizetype kept = buffer_.size();
    buffer_.resize(kept + ChunkSize);
    const std::optional<qsizetype> count = file_.read(buffer_.data() + kept, ChunkSize);
    if (!count) // a file that cannot be read is one that cannot be opened
        throw cannotOpen(fileName_);
    const qsizetype length = *count;
    buffer_.truncate(kept + length);
    ended_ = length == 0;
    nextLf_ = -1;
    const char* const added = buffer_.constData() + kept;
    auto textEnd =
        static_cast<const char*>(std::memchr(added, '\0', static_cast<std::size_t>(length)));
    const char* const searched = textEnd ? textEnd : added + length;
    if (const void* ctrlZ = std::memchr(added, '\x1a', static_cast<std::size_t>(searched - added)))
        textEnd = static_cast<const char*>(ctrlZ);
    if (textEnd) {
        buffer_.truncate(textEnd - buffer_.constData());
        ended_ = true;
    }
}
