// The systems start-up of the game program: the settings the support library needs before it starts, the
// run-time start-up, the data root, the platform start-up and the main archive.
#pragma once

class pkZipArchive;

// The main archive "gmd.zip": the program's lookup archive for every file not found loose. Created by
// SystemsStartup, deleted by main at the end.
extern pkZipArchive* uberZip;

void SystemsStartup();
