/*
 * Derives the bevel shades from one grey and writes them into a copy of the control's palette, for
 * the active, inactive and disabled groups alike; roles not listed, such as ButtonText, keep their
 * colours.
 */
#include "controls/FaceColours.h"

#include <QPalette>
#include <QWidget>
#include <utility>

void pinFaceColours(QWidget* control)
{
    // The face and its bevel as a light default palette derives them.
    const QColor face(239, 239, 239);
    // A factor of 130 divides the brightness by 1.3, so 239 becomes about 183; lighter(150) below
    // would pass 255 and ends at white.
    const QColor mid = face.darker(130);
    const QColor dark = face.darker(150);
    const std::pair<QPalette::ColorRole, QColor> colours[] = {
        {QPalette::Button, face},
        {QPalette::Light, face.lighter(150)},
        {QPalette::Midlight, mid.lighter(110)},
        {QPalette::Mid, mid},
        {QPalette::Dark, dark},
        {QPalette::Shadow, dark.darker(135)},
        {QPalette::Base, Qt::white},
        {QPalette::Text, Qt::black},
        {QPalette::Highlight, QColor(48, 140, 198)},
        {QPalette::HighlightedText, Qt::white},
    };
    QPalette palette = control->palette();
    for (const auto& [role, colour] : colours)
        palette.setColor(role, colour);
    control->setPalette(palette);
}
