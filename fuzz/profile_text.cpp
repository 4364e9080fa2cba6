// Reads a key from a profile file, writes it and reads it back, and compares
// each step with the profile rules, written here line by line in their
// plainest form.
//
// The input's first line names the section, the key and the value to write,
// separated by "|"; the rest is the file. Names are printable ASCII without
// "[", "]", "=" or "|", not starting with ";"; the value holds no line feed and
// no blanks or quotes around it, so that it reads back as written.
//
// What a write may change: the line of the key, and only its value, when the
// section has the key; otherwise a new line "key=value" after the section's last
// key (or after its header), or, without the section, a blank line (unless the
// file ends with one), the header and the key line appended at the end. A last
// line without line end gets one when a line is added after it. New lines take
// the file's line end (CR LF when its first line feed follows a CR). Every other
// line keeps its bytes and its line end: the file is the same apart from that.
// A UTF-8 byte order mark at the start is no part of the first line and stays.

#include "files/ProfileText.h"

#include <QByteArrayList>
#include <QList>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// The blanks that surround a line, a name and a value.
constexpr QByteArrayView Blanks(" \t\r\x1a", 4);

bool NotBlank(char c)
{
    return !Blanks.contains(c);
}

qsizetype LeadingBlanks(QByteArrayView text)
{
    return std::find_if(text.begin(), text.end(), NotBlank) - text.begin();
}

qsizetype TrailingBlanks(QByteArrayView text)
{
    return std::find_if(text.rbegin(), text.rend(), NotBlank) - text.rbegin();
}

QByteArray trimmed(QByteArrayView text)
{
    const qsizetype lead = LeadingBlanks(text);
    return text.sliced(lead, text.size() - lead - TrailingBlanks(text.sliced(lead))).toByteArray();
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    return trimmed(a).toLower() == trimmed(b).toLower();
}

// A value between a pair of the same quote, " or ', reads without the pair; a
// lone quote is no pair.
QByteArray unquoted(const QByteArray& value)
{
    for (const char quote : {'"', '\''}) {
        if (value.size() > 1 && value.startsWith(quote) && value.endsWith(quote))
            return value.mid(1, value.size() - 2);
    }
    return value;
}

struct Line
{
    QByteArray text; // without its line feed
    bool ended;      // followed by a line feed
};

QList<Line> Lines(const QByteArray& contents)
{
    QList<Line> lines;
    for (qsizetype begin = 0; begin < contents.size();) {
        const qsizetype feed = contents.indexOf('\n', begin);
        const qsizetype end = feed < 0 ? contents.size() : feed;
        lines.append({contents.sliced(begin, end - begin), feed >= 0});
        begin = end + 1;
    }
    return lines;
}

QByteArray Joined(const QList<Line>& lines)
{
    QByteArray contents;
    for (const Line& line : lines)
        contents += line.text + (line.ended ? "\n" : "");
    return contents;
}

const QByteArray ByteOrderMark = "\xEF\xBB\xBF";

// The file as its byte order mark and a list of lines, with the place of the key in it.
struct Profile
{
    Profile(const QByteArray& contents, QByteArrayView section, QByteArrayView key)
        : mark(contents.startsWith(ByteOrderMark) ? ByteOrderMark : QByteArray()),
          lines(Lines(contents.sliced(mark.size()))),
          crLf(contents.indexOf('\n') > 0 && contents[contents.indexOf('\n') - 1] == '\r')
    {
        for (qsizetype index = 0; index < lines.size(); ++index) {
            const QByteArray content = trimmed(lines[index].text);
            if (content.startsWith('[') && content.contains(']')) {
                if (header) // the first section of the name is the only one
                    break;
                if (sameName(content.sliced(1, content.indexOf(']') - 1), section))
                    header = lastKey = index;
                continue;
            }
            const qsizetype equals = content.indexOf('=');
            if (!header || content.startsWith(';') || equals < 0)
                continue;
            lastKey = index;
            if (sameName(content.first(equals), key)) {
                keyLine = index;
                break;
            }
        }
    }

    // The raw value of the key's line: after "=", without blanks around it.
    QByteArray RawValue() const
    {
        const QByteArray content = trimmed(lines[*keyLine].text);
        return trimmed(content.sliced(content.indexOf('=') + 1));
    }

    std::optional<QByteArray> value() const
    {
        return keyLine ? std::optional(unquoted(RawValue())) : std::nullopt;
    }

    void Write(QByteArrayView section, QByteArrayView key, const QByteArray& value)
    {
        const QByteArray lineEnd = crLf ? "\r" : "";
        if (keyLine) {
            if (unquoted(RawValue()) == value)
                return;
            QByteArray& text = lines[*keyLine].text;
            const qsizetype valueEnd = text.size() - TrailingBlanks(text);
            text.replace(valueEnd - RawValue().size(), RawValue().size(), value);
            return;
        }
        const qsizetype at = header ? lastKey + 1 : lines.size();
        if (at == lines.size() && !lines.isEmpty() && !lines.back().ended)
            lines.back() = {lines.back().text + lineEnd, true};
        const Line keyLineText{trimmed(key) + '=' + value + lineEnd, true};
        if (header) {
            lines.insert(at, keyLineText);
            return;
        }
        if (!lines.isEmpty() && !trimmed(lines.back().text).isEmpty())
            lines.append({lineEnd, true});
        lines.append({'[' + trimmed(section) + ']' + lineEnd, true});
        lines.append(keyLineText);
    }

    QByteArray contents() const { return mark + Joined(lines); }

    const QByteArray mark;
    QList<Line> lines;
    const bool crLf;
    std::optional<qsizetype> header;
    qsizetype lastKey = 0;
    std::optional<qsizetype> keyLine;
};

bool IsName(const QByteArray& name)
{
    for (const char c : name) {
        if (c < ' ' || c > '~' || c == '[' || c == ']' || c == '=' || c == '|')
            return false;
    }
    return !trimmed(name).isEmpty() && !trimmed(name).startsWith(';');
}

bool IsValue(const QByteArray& value)
{
    return !value.contains('\n') && trimmed(value) == value && unquoted(value) == value;
}

[[noreturn]] void Fail(const char* what, const QByteArray& got, const QByteArray& expected)
{
    std::fprintf(stderr, "%s:\n got      \"%s\"\n expected \"%s\"\n", what,
                 got.toPercentEncoding(" =[];").constData(),
                 expected.toPercentEncoding(" =[];").constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype feed = input.indexOf('\n');
    const QByteArrayList names = input.first(feed < 0 ? 0 : feed).split('|');
    if (names.size() != 3 || !IsName(names[0]) || !IsName(names[1]) || !IsValue(names[2]))
        return -1; // not an input of this form: kept out of the corpus
    const QByteArray &section = names[0], &key = names[1], &value = names[2];
    const QByteArray contents = input.sliced(feed + 1);

    ProfileText profile(contents);
    Profile expected(contents, section, key);
    const auto read = profile.value(section, key);
    if (read != expected.value())
        Fail("read", read.value_or("<none>"), expected.value().value_or("<none>"));

    const bool changed = profile.setValue(section, key, value);
    expected.Write(section, key, value);
    if (profile.contents() != expected.contents())
        Fail("written", profile.contents(), expected.contents());
    if (changed != (profile.contents() != contents))
        Fail(changed ? "written unchanged" : "changed, said unchanged", profile.contents(),
             contents);
    if (profile.value(section, key) != value)
        Fail("read back", profile.value(section, key).value_or("<none>"), value);
    return 0;
}
