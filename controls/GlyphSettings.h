#pragma once

#include <QtGlobal>

class QFont;
struct _FcPattern;
struct _XDisplay;

// The font file and the glyph settings (antialiasing, subpixel order, hinting,
// LCD filter) that Qt's font engine takes for a font on X11, as a fontconfig
// pattern Xft opens as it stands: fontconfig's match for the font, then the
// desktop's Xft resources where Qt reads them (GNOME, Unity and Xfce), and on
// a scaled screen antialiased and unhinted glyphs, as Qt draws them there.
// The pattern is sized in device pixels; null when fontconfig finds no font.
_FcPattern* qtGlyphPattern(const QFont& font, qreal devicePixelRatio, _XDisplay* display);
