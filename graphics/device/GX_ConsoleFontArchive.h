// The console's built-in font: a small zip archive ("Fonts/" and "CONSOLE.qtf") held in the program, so the
// console text works before any data is loaded. The bytes are made by the font tool at build time.
#pragma once

extern const unsigned char g_gxConsoleFontArchive[];
extern const int g_gxConsoleFontArchiveSize;
