#pragma once

#include <QByteArray>
#include <vector>

// One way to play a sound: a file, or an event of the desktop's sound theme.
struct SoundSource
{
    enum class Kind { File, Event };

    Kind kind;
    // A file name as the file system spells it, or a UTF-8 event id.
    QByteArray value;

    bool operator==(const SoundSource&) const = default;
};

// What a sound name can stand for, in the order to try them: an existing file,
// the name as a theme event (also lower-cased without its sound file extension),
// the theme event of a Windows system sound alias, and the default sound last.
// A name that is not UTF-8 is read as Windows-1252 as well.
std::vector<SoundSource> soundSources(const QByteArray& name);
