// The console text written straight into the frame's DMA list: the platform debug-font library's packet for
// each line (8 x 8 cells) behind a DMA tag, coloured record by record.
#pragma once
#include "graphics/device/GX_ConsoleText.h"

#include <cstdarg>

class gxVideoMemoryObject;

class gxxConsoleText_Playstation2 : public gxxConsoleText {
 public:
  // Longest formatted text; longer text is cut.
  static constexpr int kPrintBufferSize = 256;

  // `dmaListPointer`: where the frame's list is written (the device's current VU1 task). The font's GS memory
  // is taken from the device's system partition when one exists.
  explicit gxxConsoleText_Playstation2(unsigned int** dmaListPointer);
  ~gxxConsoleText_Playstation2() override;

  void SetColor(unsigned int colour) override;
  void Print(int column, int row, const char* format, ...) override __attribute__((format(printf, 4, 5)));
  void PrintAtPixel(int x, int y, const char* format, ...) override __attribute__((format(printf, 4, 5)));
  void PrintAtPixelVarArg(int x, int y, const char* format, va_list args) __attribute__((format(printf, 4, 0)));
  FontInfo GetFontInfo() override;

  unsigned int GetColor() const { return m_colour; }
  // Red and blue exchanged, alpha 0x80: the colour word of the packet's records.
  unsigned int GetGSColor() const { return m_gsColour; }

 private:
  unsigned int m_colour;
  unsigned int m_gsColour;
  unsigned int** m_dmaListPointer;
  gxVideoMemoryObject* m_fontArea;
};
