/*
 * Ties a directory on the file layer's stack to the lifetime of an object, and stops the program
 * on a directory that leaves the data root.
 */
#include "game/flow/UT_DirectoryContext.h"

#include "files/PK_Directory.h"
#include "foundation/support/QOR_FatalError.h"

utDirectoryContext::utDirectoryContext(Context context, const qorString& directory) {
  const qorString resolved = ResolveDirectory(context, directory);
  // Checked before the push, since the path is judged against the current directory, which the
  // push changes.
  if (!pkDirectory::Instance().StaysBelowRoot(resolved)) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "utDirectoryContext: the directory \"%s\" leaves the data root\n", resolved.c_str()));
    qorFatalErrorMinimal();
  }
  pkDirectory::Instance().Push(resolved);
}

utDirectoryContext::~utDirectoryContext() {
  pkDirectory::Instance().Pop();
}

qorString utDirectoryContext::ResolveDirectory(Context context, const qorString& directory) {
  if (!IsPlatformSpecific(context)) return directory;
  // Plain joining: "menus/" becomes "menus/PS2/", but "menus" without its slash would become
  // "menusPS2/".
  return directory + s_platformSubDir;
}

const qorString& utDirectoryContext::ConfineDataDirectory(const char* key, const qorString& directory) {
  if (!pkDirectory::Instance().StaysBelowRoot(directory)) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "The data directory \"%s\" of \"%s\" leaves the data root\n", directory.c_str(), key ? key : ""));
    qorFatalErrorMinimal();
  }
  // This is the caller's own reference, so the result lives no longer than the argument.
  return directory;
}
