#include "platform/TextFileReader.h"

#include "platform/Exception.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A line must fit in a buffer of this size up to its LF, a CR before the LF
// included; a longer one is too long for the list.
constexpr qsizetype LineBufferSize = 4096;
constexpr qsizetype ChunkSize = 64 * 1024;

Exception CannotOpen(const QByteArray& FileName)
{
    return Exception::CreateFmt(u"Kann Datei %s nicht öffnen", QFile::decodeName(FileName));
}

Exception LineTooLong()
{
    return Exception(QStringLiteral("Zeile zu lang"));
}
} // namespace

TTextFileReader::TTextFileReader(const QByteArray& FileName) : fileName_(FileName)
{
    file_ = open(FileName.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file_ < 0)
        throw CannotOpen(FileName);
    struct stat status = {};
    if (fstat(file_, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(file_);
        throw CannotOpen(FileName);
    }
}

TTextFileReader::~TTextFileReader()
{
    close(file_);
}

bool TTextFileReader::ReadLine(QByteArray& Line)
{
    qsizetype end;
    while ((end = NextLineEnd()) < 0 && !ended_) {
        // No line end yet: what is there is all line, but for a CR that may be half a CR LF.
        const bool maybeCrLf = !buffer_.isEmpty() && buffer_.back() == '\r';
        if (buffer_.size() - position_ - (maybeCrLf ? 1 : 0) >= LineBufferSize)
            throw LineTooLong();
        Fill();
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
        throw LineTooLong();
    Line = buffer_.mid(position_, end - position_);
    position_ = end + lineEndLength;
    return true;
}

// The end of the next line when it is known: a CR as the last byte read may still
// be the first half of a CR LF.
qsizetype TTextFileReader::NextLineEnd() const
{
    for (qsizetype at = position_; at < buffer_.size(); ++at) {
        if (buffer_[at] == '\n')
            return at;
        if (buffer_[at] == '\r')
            return at + 1 < buffer_.size() || ended_ ? at : -1;
    }
    return -1;
}

void TTextFileReader::Fill()
{
    buffer_.remove(0, position_);
    position_ = 0;
    const qsizetype kept = buffer_.size();
    buffer_.resize(kept + ChunkSize);
    ssize_t length;
    do
        length = read(file_, buffer_.data() + kept, ChunkSize);
    while (length < 0 && errno == EINTR);
    if (length < 0) // a file that cannot be read is one that cannot be opened
        throw CannotOpen(fileName_);
    buffer_.truncate(kept + length);
    ended_ = length == 0;
    const auto textEnd = std::find_if(buffer_.cbegin() + kept, buffer_.cend(),
                                      [](char byte) { return byte == '\0' || byte == '\x1a'; });
    if (textEnd != buffer_.cend()) {
        buffer_.truncate(textEnd - buffer_.cbegin());
        ended_ = true;
    }
}
