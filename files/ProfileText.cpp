#include "files/ProfileText.h"

namespace {

// Some editors begin a UTF-8 file with it; it belongs to no line and is kept.
constexpr QByteArrayView ByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\x1a';
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    return trimmed(a).compare(trimmed(b), Qt::CaseInsensitive) == 0;
}

QByteArrayView unquoted(QByteArrayView value)
{
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return quoted ? value.sliced(1, value.size() - 2) : value;
}

// One line of the file: where its text without surrounding blanks lies, and
// where the following line starts.
struct Line
{
    qsizetype begin;
    qsizetype end;
    qsizetype next;
};

Line lineAt(QByteArrayView text, qsizetype start)
{
    const qsizetype feed = text.indexOf('\n', start);
    Line line{start, feed < 0 ? text.size() : feed, feed < 0 ? text.size() : feed + 1};
    while (line.begin < line.end && isBlank(text[line.begin]))
        ++line.begin;
    while (line.end > line.begin && isBlank(text[line.end - 1]))
        --line.end;
    return line;
}

// The name of a section header "[name]"; nothing for other lines.
std::optional<QByteArrayView> headerName(QByteArrayView content)
{
    const qsizetype close = content.indexOf(']');
    if (!content.startsWith('[') || close < 0)
        return std::nullopt;
    return content.sliced(1, close - 1);
}

bool endsWithBlankLine(QByteArrayView text)
{
    const QByteArrayView rest = text.endsWith('\n') ? text.chopped(1) : text;
    // Qt 6.8's lastIndexOf(char) reads the byte after an empty view.
    return rest.isEmpty() || trimmed(rest.sliced(rest.lastIndexOf('\n') + 1)).isEmpty();
}

QByteArray keyLine(QByteArrayView key, QByteArrayView value)
{
    return trimmed(key).toByteArray().append('=').append(value);
}

} // namespace

struct ProfileText::Location
{
    struct Span
    {
        qsizetype begin;
        qsizetype end;
    };

    bool sectionFound = false;
    // After the section's last key, or after its header when it has none.
    qsizetype keyInsert = 0;
    std::optional<Span> value;
};

ProfileText::Location ProfileText::find(QByteArrayView section, QByteArrayView key) const
{
    Location found;
    const QByteArrayView text(contents_);
    for (qsizetype start = bodyStart(); start < text.size();) {
        const Line line = lineAt(text, start);
        start = line.next;
        const QByteArrayView content = text.sliced(line.begin, line.end - line.begin);
        if (const auto name = headerName(content)) {
            // Later sections of the same name are never read or written.
            if (found.sectionFound)
                break;
            found.sectionFound = sameName(*name, section);
            found.keyInsert = line.next;
            continue;
        }
        const qsizetype equals = content.indexOf('=');
        if (!found.sectionFound || content.startsWith(';') || equals < 0)
            continue;
        found.keyInsert = line.next;
        if (sameName(content.first(equals), key)) {
            qsizetype valueBegin = line.begin + equals + 1;
            while (valueBegin < line.end && isBlank(text[valueBegin]))
                ++valueBegin;
            found.value = Location::Span{valueBegin, line.end};
            break;
        }
    }
    return found;
}

std::optional<QByteArray> ProfileText::value(QByteArrayView section, QByteArrayView key) const
{
    const Location found = find(section, key);
    if (!found.value)
        return std::nullopt;
    const auto [begin, end] = *found.value;
    return unquoted(QByteArrayView(contents_).sliced(begin, end - begin)).toByteArray();
}

bool ProfileText::setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    const Location found = find(section, key);
    // Taken from the file as found: a line added first must not change it for the next.
    const QByteArray ending = lineEnd();
    if (found.value) {
        const auto [begin, end] = *found.value;
        if (unquoted(QByteArrayView(contents_).sliced(begin, end - begin)) == value)
            return false;
        contents_.replace(begin, end - begin, value);
    } else if (found.sectionFound) {
        insertLine(found.keyInsert, keyLine(key, value), ending);
    } else {
        if (!endsWithBlankLine(QByteArrayView(contents_).sliced(bodyStart())))
            insertLine(contents_.size(), {}, ending);
        insertLine(contents_.size(), trimmed(section).toByteArray().prepend('[').append(']'),
                   ending);
        insertLine(contents_.size(), keyLine(key, value), ending);
    }
    return true;
}

void ProfileText::insertLine(qsizetype at, const QByteArray& line, const QByteArray& ending)
{
    QByteArray inserted;
    // The last line of the file may have no line end of its own.
    if (at > bodyStart() && contents_[at - 1] != '\n')
        inserted += ending;
    inserted += line;
    inserted += ending;
    contents_.insert(at, inserted);
}

qsizetype ProfileText::bodyStart() const
{
    return contents_.startsWith(ByteOrderMark) ? ByteOrderMark.size() : 0;
}

QByteArray ProfileText::lineEnd() const
{
    const qsizetype feed = contents_.indexOf('\n');
    return feed > 0 && contents_[feed - 1] == '\r' ? QByteArrayLiteral("\r\n")
                                                   : QByteArrayLiteral("\n");
}
