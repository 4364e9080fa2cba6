/*
 * Answers each save request by adjusting the restart command and, if asked, the restart hint.
 */
#include "desktop/SessionRestore.h"

#include "system/ModuleFileName.h"

#include <QFile>
#include <QGuiApplication>
#include <QSessionManager>

void joinSessionSaves(bool restart)
{
    QObject::connect(qGuiApp, &QGuiApplication::saveStateRequest, qGuiApp,
                     [restart](QSessionManager& manager) {
                         // Qt's command names the program as it was started.
                         QStringList command = manager.restartCommand();
                         // An empty command has no first element to replace.
                         if (!command.isEmpty())
                             command.first() = QFile::decodeName(GetModuleFileName());
                         // restartCommand returned a copy, so the change counts only once it is
                         // handed back.
                         manager.setRestartCommand(command);
                         if (!restart)
                             manager.setRestartHint(QSessionManager::RestartNever);
                     });
}
