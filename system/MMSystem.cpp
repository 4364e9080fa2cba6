#include "system/MMSystem.h"

#include "system/SoundPlayer.h"

#include <QGuiApplication>

void SystemSound(const char* name, unsigned flags)
{
    Q_ASSERT(flags == SND_ASYNC);
    // Made on first use; at the program's end it stops the sound and joins its worker.
    static TSoundPlayer player(QGuiApplication::applicationDisplayName().toUtf8());
    player.Play(name);
}
