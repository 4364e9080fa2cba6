/*
 * Exposes a picture to assistive technology by pairing TImage with a click-aware graphic
 * interface.
 */
#include "controls/ImageAccessible.h"

#include "controls/AccessibleFactory.h"
#include "controls/Image.h"

ImageAccessible::ImageAccessible(TImage* image) : ClickAccessible(image, QAccessible::Graphic)
{
}

void ImageAccessible::install()
{
    installAccessibleFactory<TImage, ImageAccessible>();
}
