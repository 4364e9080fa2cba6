#include "system/HeapInfo.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

enum Field {
    MemTotal,
    MemFree,
    MemAvailable,
    Buffers,
    Cached,
    Shmem,
    SReclaimable,
    SwapTotal,
    SwapFree,
    FieldCount
};

constexpr std::array<std::string_view, FieldCount> FieldNames = {
    "MemTotal", "MemFree",      "MemAvailable", "Buffers", "Cached",
    "Shmem",    "SReclaimable", "SwapTotal",    "SwapFree"};

// In kB. Larger figures are garbage: beyond any memory Linux can address, and
// they keep the sums and products below 2^64.
constexpr std::uint64_t LargestFigure = std::uint64_t{1} << 48;

using Figures = std::array<std::optional<std::uint64_t>, FieldCount>;

// Room for the whole file (about 1.5 KiB) without an allocation on every tick.
using Buffer = std::array<char, 16384>;

// The figures file stays open from tick to tick: the kernel makes its text
// afresh on every read from the start. Another path opens that one instead.
struct FiguresFile
{
    std::string path;
    int descriptor = -1;

    void Close()
    {
        if (descriptor >= 0)
            close(descriptor);
        descriptor = -1;
    }
};

FiguresFile& figuresFile()
{
    static FiguresFile file;
    return file;
}

std::string_view readFile(const char* path, Buffer& buffer)
{
    FiguresFile& file = figuresFile();
    if (file.descriptor < 0 || file.path != path) {
        file.Close();
        file.path = path;
        file.descriptor = open(path, O_RDONLY | O_CLOEXEC);
        if (file.descriptor < 0)
            return {};
    }
    std::size_t length = 0;
    while (length < buffer.size()) {
        const ssize_t got = pread(file.descriptor, buffer.data() + length, buffer.size() - length,
                                  static_cast<off_t>(length));
        if (got < 0) {
            // Opened afresh on the next reading.
            file.Close();
            return {};
        }
        if (got == 0)
            break;
        length += static_cast<std::size_t>(got);
    }
    return {buffer.data(), length};
}

// The figure of a "Name:   123 kB" line, after its colon.
std::optional<std::uint64_t> figureOf(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    std::uint64_t figure = 0;
    const char* const textEnd = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), textEnd, figure);
    if (error != std::errc() || figure > LargestFigure || (end != textEnd && *end != ' '))
        return std::nullopt;
    return figure;
}

// The fields by name; the first line of a name with a figure counts, unknown
// lines are skipped. The fields come early in the kernel's file: the rest
// is not read once all are found.
Figures parse(std::string_view text)
{
    Figures figures;
    std::size_t found = 0;
    for (std::size_t lineStart = 0; lineStart < text.size() && found < FieldCount;) {
        const std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;

        const std::size_t colon = line.find(':');
        const auto name = std::find(FieldNames.begin(), FieldNames.end(), line.substr(0, colon));
        if (colon == std::string_view::npos || name == FieldNames.end())
            continue;
        std::optional<std::uint64_t>& figure = figures[name - FieldNames.begin()];
        if (!figure) {
            figure = figureOf(line.substr(colon + 1));
            found += figure.has_value();
        }
    }
    return figures;
}

// part × 100 ÷ whole, truncated; empty when it does not fit the record.
std::optional<std::uint16_t> percent(std::uint64_t part, std::uint64_t whole)
{
    if (whole == 0)
        return std::nullopt;
    const std::uint64_t percent = part * 100 / whole;
    if (percent > UINT16_MAX)
        return std::nullopt;
    return static_cast<std::uint16_t>(percent);
}

// In kB; empty also without MemTotal, the whole it is a part of.
std::optional<std::uint64_t> availableMemory(const Figures& figures)
{
    if (!figures[MemTotal])
        return std::nullopt;
    if (figures[MemAvailable])
        return figures[MemAvailable];
    // Kernels before 3.14 report no estimate of their own.
    for (const Field field : {MemFree, Buffers, Cached, Shmem, SReclaimable})
        if (!figures[field])
            return std::nullopt;
    const std::uint64_t reclaimable =
        *figures[MemFree] + *figures[Buffers] + *figures[Cached] + *figures[SReclaimable];
    if (*figures[Shmem] > reclaimable)
        return std::nullopt;
    return reclaimable - *figures[Shmem];
}

std::optional<std::uint16_t> availableMemoryPercent(const Figures& figures)
{
    const std::optional<std::uint64_t> available = availableMemory(figures);
    if (!available)
        return std::nullopt;
    return percent(*available, *figures[MemTotal]);
}

std::optional<std::uint16_t> freeSwap(const Figures& figures)
{
    if (!figures[SwapTotal] || !figures[SwapFree])
        return std::nullopt;
    if (*figures[SwapTotal] == 0)
        return 100;
    return percent(*figures[SwapFree], *figures[SwapTotal]);
}

Figures readFigures()
{
    Buffer buffer;
    return parse(readFile(memInfoPath, buffer));
}

} // namespace

bool SystemHeapInfo(SYSHEAPINFO* info)
{
    const Figures figures = readFigures();
    const std::optional<std::uint16_t> user = availableMemoryPercent(figures);
    const std::optional<std::uint16_t> gdi = freeSwap(figures);
    if (!user || !gdi)
        return false;
    info->wUserFreePercent = *user;
    info->wGDIFreePercent = *gdi;
    return true;
}

bool systemMemoryAmounts(MemoryAmounts* amounts)
{
    const Figures figures = readFigures();
    const std::optional<std::uint64_t> available = availableMemory(figures);
    if (!available || !figures[SwapTotal] || !figures[SwapFree])
        return false;
    *amounts = {*available, *figures[MemTotal], *figures[SwapFree], *figures[SwapTotal]};
    return true;
}
