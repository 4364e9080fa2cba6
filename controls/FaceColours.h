#pragma once

class QWidget;

// Gives a button or check box the light face and white box of the forms' own
// look, whatever the desktop theme: the forms paint their own black background
// and texts, and a dark theme's face or box would hide the black caption or
// mark on it, or the box on the black form.
void pinFaceColours(QWidget* control);
