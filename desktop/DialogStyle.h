#pragma once

class QString;
class QWidget;

// The style named here becomes the application's when the first dialog or
// message box opens: the panel shows nothing a style draws, so an idle panel
// never loads it. Empty: the application's style stays.
void deferDialogStyle(const QString& name);

// Called before a dialog or message box shows: makes the deferred style the
// application's, and has the window repainted as it becomes active or inactive.
void styleDialog(QWidget* window);
