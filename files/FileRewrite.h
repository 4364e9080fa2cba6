#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <functional>

enum class RewriteResult { Written, Refused, ChangedMeanwhile };

// Gives the file the contents, or makes it, as careful editors do. A symbolic
// link stays a link and its target is written. A file with one link is
// replaced as a whole or not at all, keeping its mode, owner, group, ACL and
// extended attributes as far as the system allows. A file with several hard
// links is written in place, so that every name sees the change: its room is
// reserved first, and without room it stays as it was, but a crash in the
// middle of that write can leave it partly written. `unchanged` is asked last,
// just before the file is replaced or overwritten: when it says the file has
// changed since the caller read it, the file is left as the other writer left it.
RewriteResult rewriteFile(const QString& path, const QByteArray& contents,
                          const std::function<bool()>& unchanged);

inline qint64 writeWhole(QFileDevice& file, const QByteArray& contents)
{
    return file.write(contents);
}

// How rewriteFile puts the contents into the file it writes; tests put in one
// that stops half-way, to see what a reader finds meanwhile.
inline qint64 (*writeContents)(QFileDevice& file, const QByteArray& contents) = writeWhole;
