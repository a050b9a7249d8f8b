// A recording device that also keeps the 2-D triangles and rectangles drawn (with their colours), and a
// console text that keeps what is printed in which colour: for the tests of the device's overlays, the
// frame-rate indicator and the fatal-error screen.
#pragma once
#include "graphics/device/GX_ConsoleText.h"
#include "tests/support/TS_RecordingDevice.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

class tsOverlayDevice : public tsRecordingDevice {
 public:
  tsOverlayDevice() {
    displayModeInfo.width = 640;
    displayModeInfo.height = 448;
    displayModeInfo.refreshRate = 59.94f;
  }
  struct Shape {
    std::vector<gxScreenVertex> corners;
  };
  void RenderTriangle2D(const gxScreenVertex& a, const gxScreenVertex& b, const gxScreenVertex& c) override {
    triangles.push_back({{a, b, c}});
    tsRecordingDevice::RenderTriangle2D(a, b, c);
  }
  void RenderRect(const gxScreenVertex& a, const gxScreenVertex& b) override {
    rects.push_back({{a, b}});
    tsRecordingDevice::RenderRect(a, b);
  }
  void ClearShapes() {
    triangles.clear();
    rects.clear();
  }
  std::vector<Shape> triangles;
  std::vector<Shape> rects;
};

class tsRecordingConsoleText : public gxxConsoleText {
 public:
  struct Line {
    int column;
    int row;
    unsigned int colour;
    std::string text;
  };
  void SetColor(unsigned int colour) override { m_colour = colour; }
  void Print(int column, int row, const char* format, ...) override {
    va_list args;
    va_start(args, format);
    Add(column, row, format, args);
    va_end(args);
  }
  void PrintAtPixel(int x, int y, const char* format, ...) override {
    va_list args;
    va_start(args, format);
    Add(x, y, format, args);
    va_end(args);
  }
  FontInfo GetFontInfo() override { return {9, 14}; }

  std::vector<Line> lines;

 private:
  void Add(int column, int row, const char* format, va_list args) __attribute__((format(printf, 4, 0))) {
    char text[kTextBufferSize];
    std::vsnprintf(text, sizeof text, format, args);
    lines.push_back({column, row, m_colour, text});
  }
  unsigned int m_colour = 0xFFFFFFFFu;
};
