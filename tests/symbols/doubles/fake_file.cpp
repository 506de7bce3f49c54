// Stand-in of the file module (TvxFile.arx): the file choice Tvxads_TvxOpen in the platform's file
// dialog and the two file tests, reading only the identification at the head of a drawing file.
#include <cstdio>
#include <cstring>
#include <string>

#include "host.h"

namespace {

// Gives each drawing a LISP function as it loads and takes it away as the drawing unloads. When
// called, that function runs TvxOpen, which returns a list of the chosen folder followed by the
// bare file names, or nil. The two exported tests follow a separate path: the first reads the
// file's head and turns the identification in it into a number, and the second asks only whether
// that number is positive.
constexpr TCHAR kOpenName[] = L"Tvxads_TvxOpen";
// True only while DoModal runs. A second call made from inside the dialog's message loop sees it
// and returns nil.
bool g_dialogOpen = false;

struct VersionRow {
  const char* id;
  int code;
};
const VersionRow kVersions[] = {{"AC1006", 1000}, {"AC1009", 1200}, {"AC1012", 1300}, {"AC1014", 1400},
                                {"AC1015", 2000}, {"AC1018", 2004}, {"AC1021", 2007}, {"AC1024", 2010},
                                {"AC1027", 2013}, {"AC1032", 2018}};

// A known id gives its release number. One of the same form that is not in the table, such as
// "AC1035", gives 0. Anything else, such as "AC10" or "  1", gives -1.
int CodeOf(const std::string& id) {
  for (const VersionRow& row : kVersions)
    if (id == row.id) return row.code;
  bool acad = id.size() == 6 && id.compare(0, 2, "AC") == 0;
  // Testing acad first ends the loop at the first non-digit and keeps a short id from being
  // indexed at all.
  for (size_t i = 2; acad && i < 6; ++i) acad = id[i] >= '0' && id[i] <= '9';
  return acad ? 0 : -1;
}

// Returns exactly 128 bytes or nothing, so a 100-byte file looks the same to the caller as one
// that cannot be opened.
std::string Head(const TCHAR* path) {
  std::FILE* f = std::fopen(tvx_to_posix(path).c_str(), "rb");
  if (!f) return {};
  char buf[128];
  size_t n = std::fread(buf, 1, sizeof buf, f);
  std::fclose(f);
  return n == sizeof buf ? std::string(buf, n) : std::string();
}

// The result keeps its dot and is in upper case: "a.dwt" gives ".DWT", and a path without a dot
// gives an empty string.
CString Extension(const TCHAR* path) {
  CString p(path);
  int dot = p.ReverseFind(L'.');
  return dot < 0 ? CString() : p.Mid(dot).MakeUpper();
}

int TvxOpen() {
  const resbuf* args = acedGetArgs();
  if (args && args->restype != RTSTR) {
    acutPrintf(L"TVXｴﾗｰ %s : 引き数が間違っています.", kOpenName);
    return acedRetNil();
  }
  if (g_dialogOpen) {
    acutPrintf(L"\n%sｴﾗｰ:多重起動はできません.", kOpenName);
    return acedRetNil();
  }
  g_dialogOpen = true;
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST,
                     L"図面 (*.dwg)|*.dwg|すべてのﾌｧｲﾙ(*.*)|*.*||");
  dialog.m_ofn.lpstrTitle = L"ﾌｧｲﾙを選択";
  CString folder = args ? args->resval.rstring : L"";
  // The folder the dialog starts in, for the tests to read: the symbol tvxopen-folder.
  resbuf start{};
  start.restype = RTSTR;
  // The resbuf only borrows folder's characters, so it is not released here.
  start.resval.rstring = const_cast<TCHAR*>(static_cast<const TCHAR*>(folder));
  acedPutSym(L"tvxopen-folder", &start);
  // m_ofn keeps the bare pointer, so folder has to outlive DoModal.
  if (!folder.IsEmpty()) dialog.m_ofn.lpstrInitialDir = folder;
  INT_PTR answer = dialog.DoModal();
  // Cleared before the answer is looked at, so a cancelled dialog can be opened again too.
  g_dialogOpen = false;
  if (answer != IDOK) return acedRetNil();
  CString chosenFolder = dialog.GetFolderPath();
  // "C:\Lib\" becomes "C:\Lib", and a drive root "E:\" becomes "E:".
  while (!chosenFolder.IsEmpty() && chosenFolder[chosenFolder.GetLength() - 1] == L'\\')
    chosenFolder = chosenFolder.Left(chosenFolder.GetLength() - 1);
  resbuf* list = acutBuildList(RTSTR, static_cast<const TCHAR*>(chosenFolder), RTNONE);
  resbuf* tail = list;
  for (POSITION pos = dialog.GetStartPosition(); pos;) {
    CString path = dialog.GetNextPathName(pos);
    // With no backslash in the path ReverseFind gives -1, so Mid(0) keeps the whole name.
    tail->rbnext = acutBuildList(RTSTR, static_cast<const TCHAR*>(path.Mid(path.ReverseFind(L'\\') + 1)), RTNONE);
    tail = tail->rbnext;
  }
  acedRetList(list);
  acutRelRb(list);
  return RSRSLT;
}

}  // namespace

// ".DXF": the identification after "$ACADVER" among the lines of the head; ".DWG"/".DWT": the
// identification at byte 0.
TVX_EXPORT int dll_tvx_GetAcadFileVer(const TCHAR* path) {
  if (!path) return -1;
  std::string head = Head(path);
  if (head.empty()) return -1;
  CString ext = Extension(path);
  if (ext == L".DXF") {
    size_t at = head.find("$ACADVER");
    if (at == std::string::npos) return -1;
    std::string rest = head.substr(at + 8);
    size_t start = 0;
    // Each CR and each LF ends a piece, so a CRLF also yields an empty one, which CodeOf rejects.
    // "\r\n  1\r\nAC1032\r\n" passes over "", "", "  1" and "" before "AC1032" gives 2018. start
    // may equal the size after a final line end, where substr is still valid.
    while (start <= rest.size()) {
      size_t end = rest.find_first_of("\r\n", start);
      std::string piece = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (int code = CodeOf(piece); code >= 0) return code;
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return -1;
  }
  if (ext == L".DWG" || ext == L".DWT") return CodeOf(head.substr(0, 6));
  return -1;
}

TVX_EXPORT int dll_tvx_IsExecutableFile(const TCHAR* path, int reportMode) {
  // Both -1 and 0 count as no, so a well-formed id missing from the table is refused here although
  // the version query answers 0 for it.
  return dll_tvx_GetAcadFileVer(path) > 0 ? 1 : 0;
}

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void*) {
  if (msg == AcRx::kLoadDwgMsg) {
    // The code 0 ties the LISP name to the function registered for it on the next line. Both are
    // done per drawing, hence the drawing message and not the one for module start.
    acedDefun(kOpenName, 0);
    acedRegFunc(&TvxOpen, 0);
  } else if (msg == AcRx::kUnloadDwgMsg) {
    acedUndef(kOpenName, 0);
  }
  return AcRx::kRetOK;
}
