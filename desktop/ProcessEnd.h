#pragma once

// Ends the process at once with `status` where tearing Qt's platform down can
// hang, and returns elsewhere, so that the caller ends as usual. Qt's Wayland
// platform can deadlock at exit joining its event threads, one of them left
// waiting on a read another prepared; once the windows are gone the process
// has nothing left to tear down that the system does not.
void endAtOnceWhereTeardownHangs(int status);
