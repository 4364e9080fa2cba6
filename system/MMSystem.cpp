#include "system/MMSystem.h"

#include "system/SoundPlayer.h"

namespace {
QByteArray soundApplicationName;
}

void setSoundApplicationName(const QByteArray& name)
{
    soundApplicationName = name;
}

void systemSound(const char* name, unsigned flags)
{
    Q_ASSERT(flags == SND_ASYNC);
    // Made on first use; at the program's end it stops the sound and joins its worker.
    static SoundPlayer player(soundApplicationName);
    player.play(name);
}
