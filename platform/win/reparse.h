// Reparse points. Not in the umbrella header.
//
// A folder reached through a symbolic link reports FILE_ATTRIBUTE_DIRECTORY |
// FILE_ATTRIBUTE_REPARSE_POINT (GetFileAttributesW, FindFirstFileW/FindNextFileW), as a junction
// or a directory link does on the host: a walk down a tree that may link back into itself leaves
// such folders out. Every other folder reports FILE_ATTRIBUTE_DIRECTORY alone.
#pragma once

#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400
