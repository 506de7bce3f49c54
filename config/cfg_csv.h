// The lines of a CSV file and the fields of a line, as the parts-list creation reads them.
#pragma once

#include "host.h"
#include "mfc/collections.h"

// The file's lines without their line ends; false after "\n%sファイルを開くことができませんでした".
// A file that starts with a UTF-8 byte-order mark is read as UTF-8, any other as CP932.
bool Tvx_ReadTextLines(const CString& path, CStringArray& lines);
// One CSV line's fields: quoted fields lose their quotes (doubled quotes stay doubled), fields are
// trimmed, a line ending with a comma ends with an empty field; at least one field.
void Tvx_SplitFields(const CString& line, CStringArray& fields);
