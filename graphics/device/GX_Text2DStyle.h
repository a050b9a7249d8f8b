// How 2-D text looks: colour, scale, smallest advance, line height, single-line or wrapped, alignment and the
// blend mode set before drawing.
#pragma once
#include "graphics/device/GX_Color.h"

class gxxText2DStyle {
 public:
  enum TextStyleType { TextTypeSingleLine = 0, TextTypeWrapped = 1 };
  enum TextStyleAlign {
    TextAlignLeft = 0,
    TextAlignLeftTrimmed = 1,
    TextAlignRight = 2,
    TextAlignCentre = 3,
    TextAlignJustified = 4,
  };
  // 0-4: the immediate renderer's blend modes; 5 leaves the current blend mode.
  enum TextStyleBlendMode { TextBlendModeKeep = 5 };

  void SetColor(const gxColor& newColour) { colour = newColour; }
  void SetSizeScale(float scale) { sizeScale = scale; }
  void SetMinAdvance(float advance) { minAdvance = advance; }
  void SetHeight(float lineHeight) { height = lineHeight; }
  void SetType(int textType) { type = textType; }
  void SetAlignment(int align) { alignment = align; }
  void SetBlendMode(int mode) { blendMode = mode; }

  gxColor colour = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  float sizeScale = 1.0f;
  // Glyphs narrower than this (scaled) advance as if half-way to it.
  float minAdvance = 0.0f;
  // The distance between wrapped lines and the height reported for one line.
  float height = 12.0f;
  int type = TextTypeSingleLine;
  int alignment = TextAlignLeft;
  int blendMode = TextBlendModeKeep;
};
