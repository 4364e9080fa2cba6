#pragma once

#include "controls/ClickAccessible.h"

class TImage;

// What a screen reader finds on a picture: a graphic, named as its window
// description names it, with the press action where a click does something.
class ImageAccessible : public ClickAccessible
{
public:
    explicit ImageAccessible(TImage* image);

    // Registers the interface for every picture.
    static void install();
};
