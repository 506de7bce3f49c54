#include "ed/filenav.h"

#include <string>
#include <vector>

#include "ed/events.h"
#include "ed/transcript.h"
#include "mfc/choosers.h"
#include "ed/getfiled.h"

int acedGetFileNavDialog(const ACHAR* title, const ACHAR* defawlt, const ACHAR* ext, const ACHAR*, int,
                         resbuf** result) {
  if (!result) return RTERROR;
  *result = nullptr;
  std::wstring caption = title ? title : L"";
  TvxDirective d;
  std::vector<std::wstring> paths;
  if (!tvx_events_peek_directive(&d) || d.verb != L"file" || !tvx_take_file_answer(caption, paths, nullptr) ||
      paths.empty()) {
    tvx_transcript_append(L"\n; " + caption + L": cancelled");
    return RTCAN;
  }
  std::wstring path = paths[0];
  size_t slash = path.find_last_of(L"\\/");
  if (ext && *ext && path.find(L'.', slash == std::wstring::npos ? 0 : slash) == std::wstring::npos)
    path += std::wstring(L".") + ext;
  (void)defawlt;
  *result = acutBuildList(RTSTR, path.c_str(), RTNONE);
  return RTNORM;
}

int acedGetFileD(const ACHAR* title, const ACHAR* defawlt, const ACHAR* ext, int, resbuf* result) {
  if (!result) return RTERROR;
  result->restype = RTNONE;
  result->resval.rstring = nullptr;
  std::wstring caption = title ? title : L"";
  std::vector<std::wstring> paths;
  // An event meant for someone else stays in the stream for them.
  TvxDirective d;
  if (tvx_events_peek_directive(&d) && d.verb != L"file" && d.verb != L"cancel") {
    tvx_transcript_line(L"[UI] " + caption + L": Cancel");
    return RTCAN;
  }
  if (!tvx_take_file_answer(caption, paths, nullptr) || paths.empty()) return RTCAN;
  std::wstring path = paths[0];
  size_t slash = path.find_last_of(L"\\/");
  if (ext && *ext && path.find(L'.', slash == std::wstring::npos ? 0 : slash) == std::wstring::npos)
    path += std::wstring(L".") + ext;
  (void)defawlt;
  result->resval.rstring = acutNewString(path.c_str());
  if (!result->resval.rstring) return RTERROR;
  result->restype = RTSTR;
  return RTNORM;
}
