// Support files as the load dialogs list them: line-type definitions (.LIN) and shape fonts (.SHX).
#pragma once

#include <vector>

#include "host.h"

struct CnvLinRow {
  CString name, description;
};
// The rows that a .LIN text's definitions give: definitions after a line break with a comma, not
// CONTINUOUS; the description is " [" and the rest, each further comma shown as "  [", with "]".
std::vector<CnvLinRow> CnvParseLinText(CString text);
// The first bytes of a .LIN file (at most 8192) as text in the system's code page; empty when the
// file gives fewer bytes than it should.
CString CnvReadLinHead(const CString& path);


// 1 when the first line of the shape file (at most 255 characters) names it a big font, 0 for a
// plain shape font, -1 when the file cannot be opened.
int CnvShxKind(const CString& path);
