// The serialized SummaryInformation property set kept beside a drawing (its summary stream): title
// (property 2) and comments (property 6) as VT_LPWSTR.
#pragma once

#include <string>

#include "host.h"

// The stream's name after the file's path: ":", 0x05, "SummaryInformation".
extern const TCHAR kTvxSummaryStreamName[];

// Reads title and comments from the stream's bytes; values of another type or outside the bytes
// give empty texts. The number of the two properties found.
int Tvx_ParseSummaryProperties(const std::string& bytes, CString& title, CString& comments);
// The stream with title and comments set; the other properties of a readable `existing` set are
// kept as they were.
std::string Tvx_BuildSummaryProperties(const std::string& existing, const CString& title, const CString& comments);
