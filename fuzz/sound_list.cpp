// Loads the input as a sound list and compares the entries with the list file's
// rules, written here in their plainest form.

#include "tests/support/LoadedList.h"

#include <QByteArrayList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

const QString IndexError = QStringLiteral("Listenindex außerhalb des zulässigen Bereichs");
const QString lineTooLong = QStringLiteral("Zeile zu lang");

// The text ends at the first NUL or Ctrl-Z. A line ends at CR LF, LF or a lone
// CR; a line end at the very end adds no entry. A line is too long when it
// holds 4096 bytes or more up to its line end, the CR of a CR LF counted. More
// than MaxListSize lines are too many. The first fault in the file counts.
Loaded Expected(QByteArrayView text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == '\0' || text[at] == '\x1a') {
            text.truncate(at);
            break;
        }
    }
    Loaded loaded;
    qsizetype begin = 0;
    while (begin < text.size()) {
        qsizetype end = begin;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        const bool crLf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
        if (end - begin + (crLf ? 1 : 0) >= 4096)
            return {{}, lineTooLong};
        if (loaded.entries.size() == TStringList::MaxListSize)
            return {{}, IndexError};
        loaded.entries.append(text.sliced(begin, end - begin).toByteArray());
        begin = end + (crLf ? 2 : 1);
    }
    return loaded;
}

// A file in memory, named through /proc, that every input is written to.
const QByteArray& FileName(const std::uint8_t* data, std::size_t size)
{
    static const int file = memfd_create("sounds.lst", MFD_CLOEXEC);
    static const QByteArray name = "/proc/self/fd/" + QByteArray::number(file);
    const auto length = static_cast<off_t>(size);
    if (file < 0 || ftruncate(file, 0) != 0 || pwrite(file, data, size, 0) != length) {
        std::perror("sounds.lst in memory");
        std::abort();
    }
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Loaded loaded = load(FileName(data, size));
    const Loaded expected =
        Expected(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (loaded != expected) {
        std::fprintf(stderr, "loaded %lld entries (%s), expected %lld (%s)\n",
                     static_cast<long long>(loaded.entries.size()), qPrintable(loaded.error),
                     static_cast<long long>(expected.entries.size()), qPrintable(expected.error));
        std::abort();
    }
    return 0;
}
