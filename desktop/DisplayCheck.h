#pragma once

struct Platform;

// Qt's X11 platform aborts the program, with advice to reinstall Qt, when it
// cannot open its display. Called before QApplication is made: on X11, when the
// display cannot be opened, it throws an error that names the display.
void checkDisplay(const Platform& platform);
