// Drawing remarks: the record in the drawing's TVXSYSVAR dictionary, the summary stream beside the
// file, the embedding into a drawing that is not open, and the backup kept aside meanwhile.
#include "file_remarks.h"

#include <string>

#include "file_inspect.h"
#include "file_module.h"
#include "file_propset.h"
#include "tvx_bind.h"
#include "tvx_filetests.h"
#include "tvx_pathangle.h"
#include "tvx_sysvars.h"

namespace {

const TCHAR kDictName[] = L"TVXSYSVAR";
const TCHAR kRecordName[] = L"TVX_SUMMARY";
const TCHAR kMarker[] = L"TVX2000BIKOU>>";
// Has to equal the length of kMarker, since both the writing and the cutting of the record rest on
// it.
constexpr int kMarkerLength = 14;
constexpr int kSummaryField = 15;
// 14 + 15 + 2 = 31: the remarks start after the marker, the padded summary and the "<<".
constexpr int kRemarksAt = kMarkerLength + kSummaryField + 2;
constexpr int kTempNames = 200;

// Takes off the blanks that pad the record's fields; blanks typed at the end of the remarks go
// with them.
CString TrimRightBlanks(CString text) {
  text.TrimRight(L' ');
  return text;
}

resbuf* FirstText300(resbuf* chain) {
  for (resbuf* rb = chain; rb; rb = rb->rbnext)
    if (rb->restype == 300) return rb;
  return nullptr;
}

// A null out means that the caller does not want the text. wcsncpy adds no terminator when the
// text fills the buffer, so the last place is set by hand.
void CopyOut(const CString& text, TCHAR* out, int size) {
  if (!out) return;
  wcsncpy(out, text, size - 1);
  out[size - 1] = 0;
}

// The entry of the dictionary opened for writing, or a new empty one added under the name;
// null on any other error.
template <class T>
T* OpenOrAdd(AcDbDictionary* owner, const TCHAR* name, bool& created) {
  T* entry = nullptr;
  Acad::ErrorStatus es = owner->getAt(name, entry, AcDb::kForWrite);
  // Only a missing key leads to a new entry. Any other error gives null, so an entry that exists
  // but cannot be opened is not replaced.
  created = es == Acad::eKeyNotFound;
  if (!created) return es == Acad::eOk ? entry : nullptr;
  entry = new T();
  AcDbObjectId id;
  // Once setAt succeeds the database owns the entry, which is still open, and the caller has to
  // close it. Until then it belongs to this function, hence the delete on failure.
  if (owner->setAt(name, entry, id) == Acad::eOk) return entry;
  delete entry;
  return nullptr;
}

// The whole of a file (or stream) opened with read sharing; false when it cannot be read.
bool ReadWhole(const CString& path, std::string& bytes) {
  // Sharing reads alone makes this fail while another program has the file open for writing. bytes
  // is then left as the caller passed it.
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bytes.clear();
  char buf[4096];
  DWORD read = 0;
  bool ok = true;
  while ((ok = ReadFile(file, buf, sizeof buf, &read, nullptr)) && read > 0) bytes.append(buf, read);
  CloseHandle(file);
  return ok;
}

// Shown when the remarks went into a drawing that is open: they exist in memory and reach the file
// when the user saves.
void ShowOpenDrawingWarning(const TCHAR* path, HWND parent) {
  CString product = thunk_getTvxProductName();
  CString text;
  text.Format(L"このﾌｧｲﾙは既に開かれています。\n[ %s ]\n\n", path);
  text += L"※図面の中に備考ﾃﾞｰﾀが追加されましたが、\n";
  text += L"　図面を保存せずに" + product + L"を終了すると、\n";
  text += L"　備考が更新されませんので、" + product + L"を\n";
  text += L"　終了する前に図面を保存してください。";
  MessageBoxW(parent ? parent : adsw_acadMainWnd(), text, Tvx_FileCaption(), MB_OK | MB_ICONWARNING);
}

}  // namespace

// Builds a record of fixed positions: the marker, the summary padded to 15, "<<", then the
// remarks, with blanks up to the full length. A summary "A4" gets 13 blanks, so the remarks start
// at 31 as they do for a longer one. Tvx_ReadSummaryRecord relies on these positions.
CString Tvx_FormatSummaryRecord(const CString& summary, const CString& remarks) {
  CString field = summary.Left(kSummaryField);
  while (field.GetLength() < kSummaryField) field += L' ';
  CString text = CString(kMarker) + field + L"<<" + remarks.Left(kTvxRemarksLength);
  while (text.GetLength() < kTvxRecordLength) text += L' ';
  return text;
}

// Walks from the named objects dictionary to the record and closes each parent as soon as its
// child is open. Both texts are emptied at the start, so a result of 0 comes with empty texts.
int Tvx_ReadSummaryRecord(AcDbDatabase* db, CString& summary, CString& remarks) {
  summary.Empty();
  remarks.Empty();
  if (!db) return 0;
  AcDbDictionary* nod = nullptr;
  if (db->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbDictionary* dict = nullptr;
  Acad::ErrorStatus es = nod->getAt(kDictName, dict, AcDb::kForRead);
  nod->close();
  if (es != Acad::eOk || !dict) return 0;
  AcDbXrecord* record = nullptr;
  es = dict->getAt(kRecordName, record, AcDb::kForRead);
  dict->close();
  if (es != Acad::eOk || !record) return 0;
  resbuf* chain = nullptr;
  // rbChain hands over a newly built list, which has to be released below whether or not a text
  // was found.
  record->rbChain(&chain);
  record->close();
  int found = 0;
  if (resbuf* item = FirstText300(chain); item && item->resval.rstring) {
    CString text(item->resval.rstring);
    // The fields are cut by position, with the same constants that Tvx_FormatSummaryRecord pads
    // to.
    summary = TrimRightBlanks(text.Mid(kMarkerLength, kSummaryField));
    remarks = TrimRightBlanks(text.Mid(kRemarksAt));
    found = 1;
  }
  if (chain) acutRelRb(chain);
  return found;
}

int Tvx_ReadDrawingRemarks(const TCHAR* path, CString& summary, CString& remarks) {
  // An open drawing is asked first because its database may hold changes that are not in the file
  // yet. Otherwise the file is read into a scratch database that belongs to this function.
  AcDbDatabase* db = Tvx_FindOpenDatabase(path);
  AcDbDatabase* scratch = nullptr;
  if (!db) db = scratch = Tvx_ReadScratchDatabase(path);
  if (!db) return 0;
  CString s, r;
  int found = Tvx_ReadSummaryRecord(db, s, r);
  // Null when the drawing was open, so the editor's own database is never deleted here.
  delete scratch;
  // The caller's texts change only when a record was found.
  if (found) {
    summary = s;
    remarks = r;
  }
  return found;
}

// Finds or creates the dictionary and the record, detects the paper size and stores the summary
// with the remarks. summaryOut may be null; otherwise it needs room for 17 characters.
int Tvx_WriteSummaryRecord(AcDbDatabase* db, const TCHAR* remarks, TCHAR* summaryOut) {
  if (!db) return 0;
  AcDbDictionary* nod = nullptr;
  if (db->getNamedObjectsDictionary(nod, AcDb::kForWrite) != Acad::eOk) return 0;
  bool created = false;
  AcDbDictionary* dict = OpenOrAdd<AcDbDictionary>(nod, kDictName, created);
  nod->close();
  if (!dict) return 0;
  // created is used a second time and from here on tells whether the record is new; what it said
  // about the dictionary is gone.
  AcDbXrecord* record = OpenOrAdd<AcDbXrecord>(dict, kRecordName, created);
  dict->close();
  if (!record) return 0;

  // The module's shared paper size is refreshed here as a side effect, and the summary is taken
  // from it.
  TvxPaperSize& paper = Tvx_ModulePaperSize();
  Tvx_DetectPaperSize(paper, db);
  CString summary = Tvx_PaperSummaryText(paper).Left(16);
  CopyOut(summary, summaryOut, 17);
  CString text = Tvx_FormatSummaryRecord(summary, remarks ? remarks : L"");

  resbuf* chain = nullptr;
  // A new record gets a single group 300. In an existing one the first such text is exchanged in
  // place, so its other groups survive.
  if (created) {
    chain = acutBuildList(300, static_cast<const TCHAR*>(text), 0);
  } else {
    record->rbChain(&chain);
    if (resbuf* item = FirstText300(chain)) {
      // The old string is freed and the new one allocated with the library's own functions,
      // because acutRelRb later frees whatever the chain holds.
      acutDelString(item->resval.rstring);
      item->resval.rstring = acutNewString(text);
    }
  }
  Acad::ErrorStatus es = chain ? record->setFromRbChain(*chain) : Acad::eOk;
  if (chain) acutRelRb(chain);
  record->close();
  return es == Acad::eOk ? 1 : 0;
}

// Gives 1 when the stream holds the title or the comments. Both texts are empty if the stream is
// missing or cannot be read.
int Tvx_ReadSummaryStream(const TCHAR* folder, const TCHAR* fileName, CString& title, CString& comments) {
  title.Empty();
  comments.Empty();
  CString path;
  Tvx_PathCombine(path, folder, fileName);
  WIN32_FIND_STREAM_DATA data{};
  HANDLE find = FindFirstStreamW(path, FindStreamInfoStandard, &data, 0);
  if (find == INVALID_HANDLE_VALUE) return 0;
  CString stream;
  const std::size_t prefix = wcslen(kTvxSummaryStreamName);
  // The first stream found is the file's unnamed main data, so the search starts with the next
  // one. The comparison covers the name's length alone, as a type follows it.
  while (FindNextStreamW(find, &data)) {
    if (wcsncmp(data.cStreamName, kTvxSummaryStreamName, prefix) == 0) {
      stream = data.cStreamName;
      break;
    }
  }
  FindClose(find);
  if (stream.IsEmpty()) return 0;
  // The enumeration names the stream with its type, ":$DATA"; the name alone opens it.
  if (stream.GetLength() > 6 && stream.Right(6) == L":$DATA") stream = stream.Left(stream.GetLength() - 6);
  std::string bytes;
  if (!ReadWhole(path + stream, bytes)) return 0;
  return Tvx_ParseSummaryProperties(bytes, title, comments) > 0 ? 1 : 0;
}

// Merges both texts into the stream's existing set. Writing a stream also moves the file's
// last-write time, so that time is noted first and put back at the end.
void Tvx_WriteSummaryStream(const TCHAR* folder, const TCHAR* fileName, const TCHAR* title, const TCHAR* comments) {
  CString path;
  Tvx_PathCombine(path, folder, fileName);
  FILETIME lastWrite{};
  bool haveTime = false;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    haveTime = GetFileTime(file, nullptr, nullptr, &lastWrite) != FALSE;
    CloseHandle(file);
  }
  // Creating a stream on a missing path would create an empty file there, so a missing file ends
  // the call.
  if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) {
    acutPrintf(L"Erroe: %s\n", L"Failed StgOpenStorageEx");
    return;
  }
  CString streamPath = path + kTvxSummaryStreamName;
  std::string existing;
  bool listed = ReadWhole(streamPath, existing);
  CString t(title ? title : L""), c(comments ? comments : L"");
  // Without a stream and without texts there is nothing to store. An existing stream is rewritten
  // even with empty texts, which is how they are cleared.
  if (!listed && t.IsEmpty() && c.IsEmpty()) return;
  std::string bytes = Tvx_BuildSummaryProperties(existing, t, c);
  HANDLE stream = CreateFileW(streamPath, GENERIC_WRITE, 0, nullptr, listed ? TRUNCATE_EXISTING : CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (stream == INVALID_HANDLE_VALUE) {
    acutPrintf(L"Error in DumpPropertySetsInStorage: %s\n",
               listed ? L"failed IPropertySetStorage::Open" : L"Failed IPropertySetStorage::Create");
    return;
  }
  DWORD written = 0;
  BOOL ok = WriteFile(stream, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(stream);
  // A failed or short write is reported, but the function goes on to restore the file's time.
  if (!ok || written != bytes.size())
    acutPrintf(L"Error in DumpPropertySet: %s\n", L"Failed IPropertyStorage::WriteMultiple");
  if (haveTime) {
    HANDLE again = CreateFileW(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (again != INVALID_HANDLE_VALUE) {
      // Set only when it moved: the file system keeps finer times than a FILETIME holds.
      FILETIME now{};
      if (!GetFileTime(again, nullptr, nullptr, &now) || CompareFileTime(&now, &lastWrite) != 0)
        SetFileTime(again, nullptr, nullptr, &lastWrite);
      CloseHandle(again);
    }
  }
}

// Tries the suffixes .000 to .199 and returns the first name whose size is 0, which counts as
// free. folder is joined as it stands and must end with a backslash. With no free name the user is
// told and the result is empty.
CString Tvx_MakeTempName(const TCHAR* folder, const TCHAR* fileName) {
  CString name;
  for (int i = 0; i < kTempNames; ++i) {
    name.Format(L"%sTVX一時ﾌｧｲﾙ（削除可）%s.%03d", folder, fileName, i);
    if (Tvx_GetFileSize(name) == 0) return name;
  }
  CString text;
  text.Format(L"不要なﾌｧｲﾙが削除されずに残っているため、\n一時ﾌｧｲﾙが生成できませんでした。\n%s"
              L"を終了し, ｴｸｽﾌﾟﾛｰﾗで\n以下のﾌｧｲﾙを削除してください。\n\n[ %sTVX一時ﾌｧｲﾙ（削除可）.000～.999 ]",
              static_cast<const TCHAR*>(thunk_getTvxProductName()), folder);
  MessageBoxW(adsw_acadMainWnd(), text, Tvx_FileCaption(), MB_OK | MB_ICONWARNING);
  acutPrintf(L"\n%s", static_cast<const TCHAR*>(text));
  return CString();
}

// Puts the drawing's .BAK aside before a save and notes in m_nState how Restore has to undo it: 0
// a read-only backup left in place, 1 renamed in its folder, 2 copied to the temporary folder, 3
// no backup there. It stays -1 when preparing fails.
int CTvxBakKeeper::Prepare(const TCHAR* drawingPath) {
  m_nState = -1;
  m_bExisted = false;
  LONG size = Tvx_GetFileSize(drawingPath);
  if (size == 0) return 0;
  TCHAR drive[_MAX_DRIVE] = L"", dir[_MAX_DIR] = L"", name[_MAX_FNAME] = L"";
  _wsplitpath(drawingPath, drive, dir, name, nullptr);
  CString folder = CString(drive) + dir;
  if (!folder.IsEmpty() && folder.Right(1) != L"\\") folder += L"\\";
  m_strDrawing = drawingPath;
  m_strBackup = folder + name + L".BAK";
  DWORD attributes = GetFileAttributesW(m_strBackup);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // With no backup before, the one the save makes is surplus, and Restore deletes it.
    m_nState = 3;
    return 1;
  }
  m_bExisted = true;
  // The name is found whatever its case: it comes back as the one the file has ("x.bak" stays so).
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(m_strBackup, &found);
  if (search != INVALID_HANDLE_VALUE) {
    m_strBackup = folder + found.cFileName;
    FindClose(search);
  }
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    m_nState = 0;
    return 1;
  }
  bool copyToTemp = false;
  // A path without a drive letter skips the drive checks and goes straight to renaming.
  if (drive[0]) {
    CString root = CString(drive) + L"\\";
    UINT type = GetDriveTypeW(root);
    if (type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR || type == DRIVE_CDROM) return 0;
    if (type == DRIVE_REMOVABLE) {
      DWORD sectors = 0, bytes = 0, freeClusters = 0, total = 0;
      if (GetDiskFreeSpaceW(root, &sectors, &bytes, &freeClusters, &total)) {
        // Multiplied in 64 bits, since the free bytes of a larger disk do not fit into a DWORD.
        unsigned long long freeBytes = static_cast<unsigned long long>(freeClusters) * sectors * bytes;
        // The removable disk must have more free than the drawing's size plus 2048 bytes: a
        // drawing of 100000 bytes needs over 102048. With less, the backup is copied off the disk.
        copyToTemp = freeBytes <= static_cast<unsigned long long>(static_cast<DWORD>(size)) + 2048;
      }
    }
  }
  if (!copyToTemp) {
    m_strParked = Tvx_MakeTempName(folder, CString(name) + L".BAK");
    // If no name is free or the rename fails, control goes on to the copy into the temporary
    // folder.
    if (!m_strParked.IsEmpty() && MoveFileW(m_strBackup, m_strParked)) {
      m_nState = 1;
      return 1;
    }
  }
  CString tempFolder = Tvx_VarText(L"TEMPPREFIX");
  if (tempFolder.IsEmpty()) {
    TCHAR temp[MAX_PATH + 1] = L"";
    DWORD n = GetTempPathW(256, temp);
    // GetTempPathW returns 0 on failure and the needed length when the buffer is too small, so
    // both mean that there is no usable path.
    if (n == 0 || n > 256) return 0;
    tempFolder = temp;
  }
  if (tempFolder.Right(1) != L"\\") tempFolder += L"\\";
  m_strParked = tempFolder + name + L".BAK";
  // Clears a copy left there under the same name.
  DeleteFileW(m_strParked);
  // The original stays where it is in this state; Restore later removes what stands under its name
  // and moves the copy back.
  if (!CopyFileW(m_strBackup, m_strParked, FALSE)) return 0;
  m_nState = 2;
  return 1;
}

// The save names its backup in a case of its own, which on a file system that tells cases apart can
// stand beside the old one's name: each of them goes, so the old backup can take its name again.
bool CTvxBakKeeper::DeleteSavedBackups(bool nonEmptyOnly) {
  const int slash = m_strBackup.ReverseFind(L'\\');
  const CString folder = m_strBackup.Left(slash + 1);
  bool deleted = false;
  // The bound ends the loop even if a name keeps being found after its deletion.
  for (int i = 0; i < 16; ++i) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(m_strBackup, &found);
    if (search == INVALID_HANDLE_VALUE) break;
    FindClose(search);
    const CString name = folder + found.cFileName;
    // When an old backup is about to return, an empty file under its name is left alone and ends
    // the search.
    if (nonEmptyOnly && Tvx_GetFileSize(name) == 0) break;
    if (!DeleteFileW(name)) break;
    deleted = true;
  }
  return deleted;
}

int CTvxBakKeeper::Restore() {
  switch (m_nState) {
    case 1:
    case 2:
      // The saved backup has to go first, because MoveFileW does not replace an existing file.
      DeleteSavedBackups(true);
      return MoveFileW(m_strParked, m_strBackup) ? 1 : 0;
    case 3:
      // Gives 0 when the save left no backup to delete.
      return DeleteSavedBackups(false) ? 1 : 0;
    default:
      return 1;
  }
}

// An open drawing gets the record in its live database and a warning to save. A closed one is read
// into a scratch database, saved over itself, and then gets its old file times and .BAK back.
int Tvx_EmbedRemarks(const TCHAR* path, const TCHAR* remarks, TCHAR* summaryOut, HWND parent) {
  AcDbDatabase* db = Tvx_FindOpenDatabase(path);
  bool open = db != nullptr;
  FILETIME times[3] = {};
  bool haveTimes = false;
  // The times are taken before anything reads the file: a read may move its last-access time.
  if (!open) {
    // Opened without sharing, so this also tests that no one else has the file; otherwise the call
    // ends before anything is changed.
    HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    haveTimes = GetFileTime(file, &times[0], &times[1], &times[2]) != FALSE;
    CloseHandle(file);
  }
  bool hadPreview = acdbGetPreviewBitmapFromDwg(path);
  AcDbDatabase* scratch = nullptr;
  CTvxBakKeeper keeper;
  int result = 0;
  if (!open) {
    db = scratch = Tvx_ReadScratchDatabase(path);
    // Must come before saveAs, which turns the previous file into the .BAK and would displace an
    // older one.
    keeper.Prepare(path);
  }
  if (db) {
    AcApDocument* owner = open ? acDocManager->document(db) : nullptr;
    // The drawing may belong to a document other than the current one, and changing its database
    // needs a write lock.
    if (owner) acDocManager->lockDocument(owner, AcAp::kWrite, nullptr, nullptr, true);
    // An existing preview is carried over; a drawing without one gets a new one.
    if (hadPreview)
      db->setRetainOriginalThumbnailBitmap(true);
    else
      Tvx_MakeDrawingPreview(db);
    if (Tvx_WriteSummaryRecord(db, remarks, summaryOut)) {
      if (open) {
        result = 1;
      } else {
        // A DXF has to be written as DXF again, or its content would no longer match its
        // extension.
        Acad::ErrorStatus es = Tvx_UpperExtension4(path) == L".DXF" ? db->dxfOut(path, 16, AcDb::kDHL_AC1032, false)
                                                                   : db->saveAs(path, true, AcDb::kDHL_AC1032);
        result = es == Acad::eOk ? 1 : 0;
      }
    }
    if (owner) acDocManager->unlockDocument(owner);
    if (open) {
      ShowOpenDrawingWarning(path, parent);
      return result;
    }
  }
  // Released first, since it may still hold the file whose times are set next.
  delete scratch;
  // The old times are put back only after a successful save.
  if (haveTimes && result == 1) {
    HANDLE file = CreateFileW(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      SetFileTime(file, &times[0], &times[1], &times[2]);
      CloseHandle(file);
    }
  }
  // Runs for a failed save too, so the parked backup returns to its name. Open drawings have
  // returned above, with nothing parked.
  keeper.Restore();
  return result;
}
