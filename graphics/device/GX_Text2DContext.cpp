/*
 * Keeps the text box in scaled units. Init divides by the scale held at the call, so scaleX and
 * scaleY must be set, non-zero, beforehand.
 */
#include "graphics/device/GX_Text2DContext.h"

gxxText2DContext::gxxText2DContext()
    : cursorX(0.0f),
      cursorY(0.0f),
      left(0.0f),
      right(640.0f),
      yEnd(480.0f),
      yStart(0.0f),
      scaleX(1.0f),
      scaleY(1.0f),
      width(640.0f),
      heightSpan(480.0f) {}

void gxxText2DContext::Init(float x, float y, float w, float h) {
  cursorX = 0.0f;
  cursorY = 0.0f;
  left = x / scaleX;
  right = (x + w) / scaleX;
  yEnd = (y + h) / scaleY;
  yStart = y / scaleY;
  width = right - left;
  heightSpan = yEnd - yStart;
}
