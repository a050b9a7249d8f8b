// The kinds of message dialog: each has its own name in reports, its own report counter and its own option
// word.
#pragma once

enum qorMessageDialogType {
  qorMessageDialogType_Message = 0,
  qorMessageDialogType_Warning = 1,
  qorMessageDialogType_Error = 2,
  qorMessageDialogType_FatalError = 3,
};

// Number of dialog types: the size of the per-type tables.
constexpr int qorMessageDialogType_Count = 4;
