#pragma once

#include <QByteArray>

// Plays without waiting for the sound to end.
constexpr unsigned SND_ASYNC = 0x0001;

// The name the sound server shows for the program's sounds; set before the
// first sound.
void setSoundApplicationName(const QByteArray& name);

// Starts playing the named sound and returns at once: a sound file, or an event
// of the desktop's sound theme; a name that plays nothing gives the default
// sound. The sound still playing from the previous call stops. Without a sound
// server nothing plays. SND_ASYNC is the one way of playing there is.
void systemSound(const char* name, unsigned flags);

// Where the program hands its sounds over; tests put in a player of their own.
inline void (*sndPlaySound)(const char* name, unsigned flags) = systemSound;
