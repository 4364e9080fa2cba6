#pragma once

// Takes part in the session manager's saves, which Qt's X11 platform joins when
// SESSION_MANAGER is set: the command that restores the panel names the program
// by its absolute path, so one started as `build/orbiphon` comes back from any
// folder. A panel the desktop starts at every login anyway (`restart` false)
// asks not to be restarted, so a login does not start it twice. Called once
// the application object exists.
void joinSessionSaves(bool restart);
