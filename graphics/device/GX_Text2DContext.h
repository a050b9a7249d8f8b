// Where 2-D text goes: the text box (left to right, yStart to yEnd), its scale and the cursor.
#pragma once

class gxxText2DContext {
 public:
  // The box 0-640 by 0-480 at scale 1, cursor (0, 0).
  gxxText2DContext();
  // Cursor (0, 0) and the box (x, y, w, h) divided by the scale.
  void Init(float x, float y, float w, float h);

  float cursorX;
  float cursorY;
  float left;
  float right;
  float yEnd;
  float yStart;
  float scaleX;
  float scaleY;
  float width;       // right - left
  float heightSpan;  // yEnd - yStart
};
