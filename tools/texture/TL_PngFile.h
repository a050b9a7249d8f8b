// Reads and writes 8-bit RGBA PNG files for the texture converter.
#pragma once
#include "tools/texture/TL_QtfWriter.h"

#include <string>

bool tlWritePng(const std::string& path, const tlImage& image);
// Any PNG libpng reads, expanded to RGBA; false after a line on standard error.
bool tlReadPng(const std::string& path, tlImage& image);
