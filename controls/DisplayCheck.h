#pragma once

// Qt's X11 platform aborts the program, with advice to reinstall Qt, when it
// cannot open its display. Constructed after the window system is chosen and
// before QApplication is made: when X11 is the platform Qt will take and its
// display cannot be opened, it throws an error that names the display.
struct TX11DisplayCheck
{
    TX11DisplayCheck();
};
