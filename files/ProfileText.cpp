#include "files/ProfileText.h"

namespace {

// Some editors begin a UTF-8 file with it; it belongs to no line and is kept.
constexpr QByteArrayView ByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\x1a';
}

QByteArrayView Trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && IsBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && IsBlank(text.back()))
        text.chop(1);
    return text;
}

bool SameName(QByteArrayView a, QByteArrayView b)
{
    return Trimmed(a).compare(Trimmed(b), Qt::CaseInsensitive) == 0;
}

QByteArrayView Unquoted(QByteArrayView value)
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

Line LineAt(QByteArrayView text, qsizetype start)
{
    const qsizetype feed = text.indexOf('\n', start);
    Line line{start, feed < 0 ? text.size() : feed, feed < 0 ? text.size() : feed + 1};
    while (line.begin < line.end && IsBlank(text[line.begin]))
        ++line.begin;
    while (line.end > line.begin && IsBlank(text[line.end - 1]))
        --line.end;
    return line;
}

// The name of a section header "[name]"; nothing for other lines.
std::optional<QByteArrayView> HeaderName(QByteArrayView content)
{
    const qsizetype close = content.indexOf(']');
    if (!content.startsWith('[') || close < 0)
        return std::nullopt;
    return content.sliced(1, close - 1);
}

bool EndsWithBlankLine(QByteArrayView text)
{
    const QByteArrayView rest = text.endsWith('\n') ? text.chopped(1) : text;
    // Qt 6.8's lastIndexOf(char) reads the byte after an empty view.
    return rest.isEmpty() || Trimmed(rest.sliced(rest.lastIndexOf('\n') + 1)).isEmpty();
}

QByteArray KeyLine(QByteArrayView key, QByteArrayView value)
{
    return Trimmed(key).toByteArray().append('=').append(value);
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

ProfileText::Location ProfileText::Find(QByteArrayView section, QByteArrayView key) const
{
    Location found;
    const QByteArrayView text(contents_);
    for (qsizetype start = BodyStart(); start < text.size();) {
        const Line line = LineAt(text, start);
        start = line.next;
        const QByteArrayView content = text.sliced(line.begin, line.end - line.begin);
        if (const auto name = HeaderName(content)) {
            // Later sections of the same name are never read or written.
            if (found.sectionFound)
                break;
            found.sectionFound = SameName(*name, section);
            found.keyInsert = line.next;
            continue;
        }
        const qsizetype equals = content.indexOf('=');
        if (!found.sectionFound || content.startsWith(';') || equals < 0)
            continue;
        found.keyInsert = line.next;
        if (SameName(content.first(equals), key)) {
            qsizetype valueBegin = line.begin + equals + 1;
            while (valueBegin < line.end && IsBlank(text[valueBegin]))
                ++valueBegin;
            found.value = Location::Span{valueBegin, line.end};
            break;
        }
    }
    return found;
}

std::optional<QByteArray> ProfileText::Value(QByteArrayView section, QByteArrayView key) const
{
    const Location found = Find(section, key);
    if (!found.value)
        return std::nullopt;
    const auto [begin, end] = *found.value;
    return Unquoted(QByteArrayView(contents_).sliced(begin, end - begin)).toByteArray();
}

bool ProfileText::SetValue(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    const Location found = Find(section, key);
    // Taken from the file as found: a line added first must not change it for the next.
    const QByteArray lineEnd = LineEnd();
    if (found.value) {
        const auto [begin, end] = *found.value;
        if (Unquoted(QByteArrayView(contents_).sliced(begin, end - begin)) == value)
            return false;
        contents_.replace(begin, end - begin, value);
    } else if (found.sectionFound) {
        InsertLine(found.keyInsert, KeyLine(key, value), lineEnd);
    } else {
        if (!EndsWithBlankLine(QByteArrayView(contents_).sliced(BodyStart())))
            InsertLine(contents_.size(), {}, lineEnd);
        InsertLine(contents_.size(), Trimmed(section).toByteArray().prepend('[').append(']'),
                   lineEnd);
        InsertLine(contents_.size(), KeyLine(key, value), lineEnd);
    }
    return true;
}

void ProfileText::InsertLine(qsizetype at, const QByteArray& line, const QByteArray& lineEnd)
{
    QByteArray inserted;
    // The last line of the file may have no line end of its own.
    if (at > BodyStart() && contents_[at - 1] != '\n')
        inserted += lineEnd;
    inserted += line;
    inserted += lineEnd;
    contents_.insert(at, inserted);
}

qsizetype ProfileText::BodyStart() const
{
    return contents_.startsWith(ByteOrderMark) ? ByteOrderMark.size() : 0;
}

QByteArray ProfileText::LineEnd() const
{
    const qsizetype feed = contents_.indexOf('\n');
    return feed > 0 && contents_[feed - 1] == '\r' ? QByteArrayLiteral("\r\n")
                                                   : QByteArrayLiteral("\n");
}
