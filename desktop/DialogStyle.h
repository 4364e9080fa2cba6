#pragma once

class QWidget;

// Whether Plasma's style becomes the application's when the first dialog or
// message box opens: the one chosen in Plasma's settings, Breeze by default.
// The panel shows nothing a style draws, so an idle panel never loads it.
void deferPlasmaStyle(bool deferred);

// Called before a dialog or message box shows: makes the deferred style the
// application's, and has the window repainted as it becomes active or inactive.
void styleDialog(QWidget* window);
