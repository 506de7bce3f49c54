// The host's file and block commands at the command line: NEW, OPEN, QSAVE, SAVE, SAVEAS, CLOSE,
// -INSERT, -BLOCK, WBLOCK. File names are typed (Windows or posix form, quotes allowed); the
// extension is added when missing. SAVEAS writes the version its keyword names (native container,
// DXF or template) and the document takes the new name; every module gets kSaveMsg once the file
// is written, and only then.
// File dialogs: a "~" answer to a file-name prompt shows one; with FILEDIA 1 OPEN shows one when
// the user typed the command (not for acedCommandS tokens, not in a script). Existing files are
// replaced only after "Y" (WBLOCK, SAVEAS), except that SAVE with the drawing's own name saves it
// again without the question. A template's measurement and description keep their defaults when
// a token list ends with the name.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cwctype>
#include <string>
#include <vector>

#include "db/blockgraph.h"
#include "db/db.h"
#include "ed/app.h"
#include "ed/cmdproc.h"
#include "ed/coords.h"
#include "ed/docs.h"
#include "ed/events.h"
#include "ed/hostcmd_util.h"
#include "ed/internal.h"
#include "ed/input.h"
#include "ed/msgbox.h"
#include "ed/ssget.h"
#include "ed/sysvars.h"
#include "ed/transcript.h"
#include "mfc/afxwin.h"
#include "mfc/choosers.h"
#include "mfc/commctrl.h"
#include "mfc/host_windows.h"
#include "win/paths.h"

namespace {
using namespace tvxhost;

AcApDocument* CurDoc() {
  return acDocManager->curDocument();
}

std::wstring Unquote(std::wstring s) {
  if (s.size() >= 2 && s.front() == L'"' && s.back() == L'"') s = s.substr(1, s.size() - 2);
  return s;
}

std::wstring WithExtension(std::wstring name, const wchar_t* ext) {
  size_t slash = name.find_last_of(L"\\/");
  if (name.find(L'.', slash == std::wstring::npos ? 0 : slash) == std::wstring::npos) name += ext;
  return name;
}

bool Exists(const std::wstring& path) {
  return access(tvx_to_posix(path).c_str(), F_OK) == 0;
}

// True when nothing but the file layer's rule stops writing the file (read-only attribute, a
// handle that shares no writing). The host's own documents hold their files: a drawing already
// open in a document opens again as before (their holds are let go for the test).
bool Writable(const std::wstring& path) {
  struct stat target {};
  std::vector<AcApDocument*> holders;
  if (stat(tvx_to_posix(path).c_str(), &target) == 0) {
    for (AcApDocument* d : tvx_documents()) {
      struct stat st {};
      if (d->titled() && stat(tvx_to_posix(d->fileName()).c_str(), &st) == 0 && st.st_dev == target.st_dev &&
          st.st_ino == target.st_ino) {
        tvx_doc_release_file(d);
        holders.push_back(d);
      }
    }
  }
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  bool writable = h != INVALID_HANDLE_VALUE;
  if (writable) CloseHandle(h);
  for (AcApDocument* d : holders) tvx_doc_hold_file(d);
  return writable;
}

// The host's file dialog ("ﾌｧｲﾙを選択" to open): a file-name edit (1152), the confirm button (1)
// and the folder box (1137), so that programs that drive the dialog find its controls. Confirming
// a folder moves there (the folder box shows its name, a drive root as "(C:)"); confirming a file
// name ends the dialog with the full path.
class FileChooser : public CDialog {
 public:
  FileChooser(const std::wstring& title, const std::wstring& folder, const std::wstring& name, bool open,
              const wchar_t* ext)
      : m_folder(folder), m_name(name), m_open(open), m_ext(ext) {
    TvxDlgTemplate t;
    t.caption = title;
    t.cx = 320;
    t.cy = 90;
    t.items = {
        {0xFFFF, L"Static", L"ファイルの場所(&I):", 0, 7, 9, 60, 8},
        {1137, L"ComboBox", L"", CBS_DROPDOWN | WS_TABSTOP, 70, 7, 180, 100},
        {0xFFFF, L"Static", L"ファイル名(&N):", 0, 7, 52, 60, 8},
        {1152, L"Edit", L"", ES_AUTOHSCROLL | WS_TABSTOP, 70, 50, 180, 12},
        {IDOK, L"Button", open ? L"開く(&O)" : L"保存(&S)", BS_DEFPUSHBUTTON | WS_TABSTOP, 260, 49, 50, 14},
        {IDCANCEL, L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 260, 67, 50, 14},
    };
    SetTemplate(t);
  }
  std::wstring m_path;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    ShowFolder();
    SetDlgItemText(1152, m_name.c_str());
    return TRUE;
  }
  void OnOK() override {
    wchar_t buf[1024] = L"";
    GetDlgItemText(1152, buf, 1024);
    std::wstring text = Unquote(buf);
    if (text.empty()) return;
    bool absolute = text[0] == L'\\' || text[0] == L'/' || (text.size() > 1 && text[1] == L':');
    std::wstring path = absolute ? text : m_folder + L"\\" + text;
    struct stat st {};
    if (stat(tvx_to_posix(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      m_folder = tvx_to_windows(tvx_to_posix(path));
      while (m_folder.size() > 3 && m_folder.back() == L'\\') m_folder.pop_back();
      ShowFolder();
      SetDlgItemText(1152, L"");
      return;
    }
    path = WithExtension(path, m_ext);
    if (m_open && !Exists(path)) {
      tvx_transcript_append(L"\nファイルが見つかりません: " + path);
      return;
    }
    m_path = path;
    EndDialog(IDOK);
  }

 private:
  void ShowFolder() {
    std::wstring f = m_folder;
    while (f.size() > 1 && f.back() == L'\\') f.pop_back();
    size_t slash = f.find_last_of(L'\\');
    std::wstring last = slash == std::wstring::npos ? f : f.substr(slash + 1);
    if (f.size() == 2 && f[1] == L':') last = L"ローカル ディスク (" + f + L")";
    SetDlgItemText(1137, last.c_str());
  }
  std::wstring m_folder, m_name;
  bool m_open;
  const wchar_t* m_ext;
};

// The folder a file dialog starts in: the drawing's, else the current folder.
std::wstring StartFolder() {
  AcApDocument* doc = CurDoc();
  std::wstring f;
  if (doc && doc->titled()) {
    f = doc->fileName();
    f = f.substr(0, f.find_last_of(L"\\/"));
  } else {
    char buf[4096];
    f = tvx_to_windows(getcwd(buf, sizeof buf) ? buf : "/");
  }
  return f;
}

// Shows the file dialog: a `file PATH` event answers it at once, else the dialog runs on the event
// stream. RTNORM with the path, RTCAN when cancelled.
int ChooseFile(const std::wstring& title, const std::wstring& def, bool open, const wchar_t* ext,
               std::wstring& path) {
  TvxDirective d;
  if (tvx_events_peek_directive(&d) && d.verb == L"file") {
    std::vector<std::wstring> paths;
    if (!tvx_take_file_answer(title, paths, nullptr)) return RTCAN;
    path = WithExtension(paths[0], ext);
    return RTNORM;
  }
  size_t slash = def.find_last_of(L"\\/");
  std::wstring name = open ? L"" : def.substr(slash == std::wstring::npos ? 0 : slash + 1);
  FileChooser dlg(title, StartFolder(), name, open, ext);
  dlg.m_pParentWnd = CWnd::FromHandle(tvx_host_windows().mainFrame);
  if (dlg.DoModal() != IDOK || dlg.m_path.empty()) return RTCAN;
  path = dlg.m_path;
  return RTNORM;
}

// FILEDIA 1 shows OPEN's file dialog when the user typed the command; tokens of acedCommandS and
// scripts answer the prompt on the command line (a "~" answer still asks for the dialog).
bool DialogWanted() {
  // Lines a SCRIPT command typed come from its file, also when the session itself runs no script.
  std::wstring source = tvx_events_source();
  bool fromScriptFile = !source.empty() && source != L"typed" && source != L"console";
  return tvx_sysvar_int(L"FILEDIA", 1) == 1 && tvx_events_next_token_owner() == 0 &&
         (tvx_sysvar_int(L"CMDACTIVE", 0) & 4) == 0 && !fromScriptFile;
}

// A yes/no question: RTNORM with yes set, RTCAN.
int AskYesNo(const wchar_t* prompt, bool def, bool& yes) {
  acedInitGet(0, L"Yes No");
  wchar_t buf[16] = L"";
  int rc = acedGetKword(prompt, buf);
  if (rc == RTCAN) return RTCAN;
  yes = rc == RTNONE || !*buf ? def : Upper(buf)[0] == L'Y';
  return RTNORM;
}

// A file name (the rest of the line) or, with `word`, a name a space ends; RTNORM, RTNONE
// (Enter), RTCAN.
int AskFile(const std::wstring& prompt, std::wstring& name, bool word = false) {
  std::wstring t;
  int rc = tvx_input_answer(prompt, !word, &t);
  if (rc == RTCAN) return RTCAN;
  if (rc != RTKWORD) return RTNONE;
  name = Unquote(t);
  return name.empty() ? RTNONE : RTNORM;
}

// Writes the document's drawing; the document takes the name. The version is recorded as the
// document's format for saving.
bool SaveDocument(AcApDocument* doc, const std::wstring& path, AcDb::AcDbDwgVersion ver) {
  std::string posix = tvx_to_posix(path);
  std::wstring windows = tvx_to_windows(posix);
  Acad::ErrorStatus es = doc->database()->saveAs(windows.c_str(), true, ver);
  if (es != Acad::eOk) {
    const std::wstring& why = doc->database()->tvxLastError();
    Say(L"図面を保存できません: " + windows + (why.empty() ? L"" : L" (" + why + L")"));
    return false;
  }
  // What the version written could not hold (R12), said after a save that succeeded.
  if (const std::wstring& note = doc->database()->tvxLastError(); !note.empty()) Say(note);
  doc->fileName_ = windows;
  size_t slash = windows.find_last_of(L'\\');
  doc->title_ = slash == std::wstring::npos ? windows : windows.substr(slash + 1);
  doc->posixPath_ = std::wstring(posix.begin(), posix.end());
  doc->titled_ = true;
  if (doc->window()) SetWindowTextW(doc->window(), doc->title_.c_str());  // the MDI child shows the name
  doc->formatForSave_ = static_cast<int>(ver);
  doc->database()->tvxSetModified(false);
  tvx_doc_hold_file(doc);
  tvx_app_broadcast(AcRx::kSaveMsg, nullptr);
  return true;
}

struct VersionKw {
  const wchar_t* kw;
  AcDb::AcDbDwgVersion ver;
};
const VersionKw kVersions[] = {
    {L"R14", AcDb::kDHL_AC1014},  {L"2000", AcDb::kDHL_AC1015}, {L"2004", AcDb::kDHL_AC1018},
    {L"2007", AcDb::kDHL_AC1021}, {L"2010", AcDb::kDHL_AC1024}, {L"2013", AcDb::kDHL_AC1027},
    {L"2018", AcDb::kDHL_AC1032}, {L"R12", AcDb::kDHL_AC1009},
};

bool VersionOf(const std::wstring& kw, AcDb::AcDbDwgVersion& ver) {
  for (const auto& v : kVersions)
    if (kw == v.kw) return ver = v.ver, true;
  return false;
}

// The file name of a save: typed (Enter takes the offered name, "~" asks for the dialog) or chosen
// in the dialog, then the overwrite question. RTNORM with the name, RTNONE when nothing is to be
// saved (the question said no, the dialog was cancelled), RTCAN.
int AskSaveName(AcApDocument* doc, const wchar_t* ext, bool dialog, std::wstring& name,
                const wchar_t* formatWord = nullptr, bool ownName = false) {
  std::wstring def = doc->fileName();
  size_t dot = def.find_last_of(L'.');
  if (dot != std::wstring::npos) def = def.substr(0, dot) + ext;
  while (!dialog) {
    int rc = AskFile(L"\n図面ファイル名を入力 <" + def + L">: ", name);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) name = def;
    if (name == L"~") {
      dialog = true;
      break;
    }
    // The format word typed once more after the format's options (the DXF token list of the
    // conversion batch) is the format again, not a file name.
    if (formatWord && Upper(name) == formatWord) continue;
    name = WithExtension(name, ext);
    // The drawing's own file is saved again without the question (SAVE with Enter in a script).
    if (!Exists(name) || (ownName && tvx_to_posix(name) == tvx_to_posix(doc->fileName()))) return RTNORM;
    bool yes = false;
    if (AskYesNo(L"\n図面は既に存在します。置き換えますか? [はい(Y)/いいえ(N)] <いいえ>: ", false, yes) ==
        RTCAN)
      return RTCAN;
    return yes ? RTNORM : RTNONE;
  }
  if (ChooseFile(L"図面に名前を付けて保存", def, false, ext, name) != RTNORM) return RTNONE;
  if (!Exists(name)) return RTNORM;
  std::wstring q = name + L" は既に存在します。\n置き換えますか?";
  return MessageBoxW(tvx_host_windows().mainFrame, q.c_str(), L"名前を付けて保存の確認",
                     MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES
             ? RTNORM
             : RTNONE;
}

// The file name, the overwrite question, the save. `ext` is added when the name has none.
int SaveTo(AcApDocument* doc, const wchar_t* ext, AcDb::AcDbDwgVersion ver, bool dialog = false,
           const wchar_t* formatWord = nullptr, bool ownName = false) {
  std::wstring name;
  int rc = AskSaveName(doc, ext, dialog, name, formatWord, ownName);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  return SaveDocument(doc, name, ver) ? RTNORM : RTERROR;
}

// The template's options, measurement and description, are asked after the name, and the
// measurement is saved with the template. A token list that ends with the name (and the replace
// answer) keeps the options' defaults.
int SaveTemplate(AcApDocument* doc, bool dialog, bool fromTokens) {
  std::wstring name;
  int rc = AskSaveName(doc, L".dwt", dialog, name);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  if (!dialog && !(fromTokens && tvx_events_next_token_owner() == 0)) {
    wchar_t buf[32] = L"";
    acedInitGet(0, L"Metric English");
    rc = acedGetKword(L"\n単位系を入力 [メートル(M)/インチ(E)] <メートル>: ", buf);
    if (rc == RTCAN) return RTCAN;
    resbuf m{};
    m.restype = RTSHORT;
    m.resval.rint = rc == RTNORM && Upper(buf)[0] == L'E' ? 0 : 1;
    acedSetVar(L"MEASUREMENT", &m);
    std::wstring desc;
    rc = tvx_input_answer(L"\nテンプレートの説明を入力: ", true, &desc);
    if (rc == RTCAN) return RTCAN;
  }
  return SaveDocument(doc, name, AcDb::kDHL_CURRENT) ? RTNORM : RTERROR;
}

int SaveAs() {
  AcApDocument* doc = CurDoc();
  if (!doc) return RTERROR;
  bool fromTokens = tvx_events_next_token_owner() != 0;
  for (;;) {
    acedInitGet(0, L"R14 2000 2004 2007 2010 2013 2018 Standards DXF Template");
    wchar_t buf[32] = L"";
    int rc = acedGetKword(
        L"\nファイル形式を入力 [R14(R14)/2000(2000)/2004(2004)/2007(2007)/2010(2010)/2013(2013)/2018(2018)/"
        L"標準(S)/DXF(DXF)/テンプレート(T)] <2018>: ",
        buf);
    if (rc == RTCAN) return RTCAN;
    std::wstring kw = rc == RTNONE || !*buf ? L"2018" : Upper(buf);
    AcDb::AcDbDwgVersion ver = AcDb::kDHL_CURRENT;
    if (VersionOf(kw, ver)) return SaveTo(doc, L".dwg", ver);
    if (kw == L"STANDARDS") return SaveTo(doc, L".dws", AcDb::kDHL_CURRENT);
    if (kw == L"TEMPLATE") return SaveTemplate(doc, false, fromTokens);
    // DXF: version and precision options, then the name.
    ver = AcDb::kDHL_CURRENT;
    for (;;) {
      acedInitGet(RSG_OTHER, L"Version Objects Binary");
      wchar_t opt[32] = L"";
      rc = acedGetKword(
          L"\n精度の小数点以下の桁数を入力 (0 から 16) または [バージョン(V)/オブジェクト(O)/バイナリ(B)] "
          L"<16>: ",
          opt);
      if (rc == RTCAN) return RTCAN;
      std::wstring o = Upper(opt);
      if (rc == RTNONE || o.empty()) break;
      if (o == L"VERSION") {
        acedInitGet(0, L"R12 2000 2004 2007 2010 2013 2018");
        wchar_t v[16] = L"";
        rc = acedGetKword(L"\nDXF のバージョンを入力 [R12/2000/2004/2007/2010/2013/2018] <2018>: ", v);
        if (rc == RTCAN) return RTCAN;
        if (rc == RTNORM) VersionOf(Upper(v), ver);
        continue;
      }
      if (o == L"OBJECTS" || o == L"BINARY") continue;
      wchar_t* end = nullptr;
      long prec = std::wcstol(o.c_str(), &end, 10);
      if (*end == 0 && prec >= 0 && prec <= 16) break;
      Say(L"0 から 16 の整数またはオプション キーワードが必要です。");
    }
    return SaveTo(doc, L".dxf", ver, false, L"DXF");
  }
}

// The version a save over the drawing's own file writes: the one it was last saved as, else the
// one it was read in.
AcDb::AcDbDwgVersion OwnVersion(AcApDocument* doc) {
  if (doc->formatForSave()) return static_cast<AcDb::AcDbDwgVersion>(doc->formatForSave());
  return doc->database()->originalFileVersion();
}

int QSave() {
  AcApDocument* doc = CurDoc();
  if (!doc) return RTERROR;
  if (!doc->titled()) return SaveTo(doc, L".dwg", AcDb::kDHL_CURRENT);
  return SaveDocument(doc, doc->fileName(), OwnVersion(doc)) ? RTNORM : RTERROR;
}

int Save() {
  AcApDocument* doc = CurDoc();
  if (!doc) return RTERROR;
  auto ver =
      doc->formatForSave() ? static_cast<AcDb::AcDbDwgVersion>(doc->formatForSave()) : AcDb::kDHL_CURRENT;
  // A titled drawing is offered its own file, in its own kind, as QSAVE writes it: a drawing read
  // from DXF saved under "<name>.dwg" would leave the DXF file as it was.
  std::wstring ext = L".dwg";
  if (doc->titled()) {
    std::wstring own = doc->fileName();
    size_t dot = own.find_last_of(L'.'), slash = own.find_last_of(L"\\/");
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) ext = own.substr(dot);
  }
  return SaveTo(doc, ext.c_str(), ver, false, nullptr, doc->titled());
}

bool Modified(AcApDocument* doc) {
  return doc && doc->database() && doc->database()->tvxIsModified();
}

int New() {
  std::wstring tmpl;
  int rc = AskFile(L"\nテンプレート ファイル名を入力 または [. (なし)] <acadiso.dwt>: ", tmpl);
  if (rc == RTCAN) return RTCAN;
  AcApDocument* old = CurDoc();
  if (tvx_sysvar_int(L"SDI", 0) == 1 && old) {
    if (Modified(old)) {
      bool yes = false;
      if (AskYesNo(L"\n現在の図面に対する変更を破棄しますか? [はい(Y)/いいえ(N)] <いいえ>: ", false, yes) ==
          RTCAN)
        return RTCAN;
      if (!yes) return RTNORM;
    }
    tvx_doc_close(old);
  }
  std::wstring error;
  if (!tvx_doc_new(&error)) {
    Say(error);
    return RTERROR;
  }
  return RTNORM;
}

// Opens the named drawing in a new document, or in place of `replaced` (SDI), asking first when
// it cannot be written.
int OpenNamed(std::wstring name, AcApDocument* replaced) {
  name = WithExtension(name, L".dwg");
  if (!Exists(name)) {
    Say(L"ファイルが見つかりません: " + name);
    return RTNORM;
  }
  bool readOnly = !Writable(name);
  if (readOnly) {
    bool yes = false;
    if (AskYesNo(L"\n図面は書き込みできません。読み込み専用で開きますか? [はい(Y)/いいえ(N)] <はい>: ", true,
                 yes) == RTCAN)
      return RTCAN;
    if (!yes) return RTNORM;
  }
  if (replaced) tvx_doc_close(replaced);
  std::wstring error;
  AcApDocument* doc = tvx_doc_open(name, &error);
  if (!doc) {
    Say(error);
    return RTERROR;
  }
  if (readOnly) doc->readOnly_ = true;
  return RTNORM;
}

int Open() {
  AcApDocument* old = CurDoc();
  bool replace = tvx_sysvar_int(L"SDI", 0) == 1 && old;
  if (replace && Modified(old)) {
    bool yes = false;
    if (AskYesNo(L"\n現在の図面に対する変更を破棄しますか? [はい(Y)/いいえ(N)] <いいえ>: ", false, yes) ==
        RTCAN)
      return RTCAN;
    if (!yes) return RTNORM;
  }
  std::wstring name;
  bool dialog = DialogWanted();
  if (!dialog) {
    int rc = AskFile(L"\n開く図面ファイル名を入力: ", name);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM) return RTNORM;
    dialog = name == L"~";
  }
  if (dialog && ChooseFile(L"ﾌｧｲﾙを選択", L"", true, L".dwg", name) != RTNORM) return RTNORM;
  return OpenNamed(name, replace ? old : nullptr);
}

}  // namespace

int tvx_prompt_open_document() {
  std::wstring name;
  if (ChooseFile(L"ﾌｧｲﾙを選択", L"", true, L".dwg", name) != RTNORM) return RTNORM;
  return OpenNamed(name, nullptr);
}

namespace {

int Close() {
  AcApDocument* doc = CurDoc();
  if (!doc) return RTERROR;
  if (Modified(doc)) {
    bool yes = true;
    std::wstring prompt =
        L"\n" + std::wstring(doc->docTitle()) + L" への変更を保存しますか? [はい(Y)/いいえ(N)] <はい>: ";
    if (AskYesNo(prompt.c_str(), true, yes) == RTCAN) return RTCAN;
    // A drawing opened read-only is never written over its file: it closes with its changes lost.
    if (yes && doc->isReadOnly()) {
      Say(L"図面は読み込み専用です。変更は保存されません: " + std::wstring(doc->docTitle()));
      tvx_doc_close(doc);
      return RTNORM;
    }
    if (yes) {
      int rc = doc->titled() ? (SaveDocument(doc, doc->fileName(), OwnVersion(doc)) ? RTNORM : RTERROR)
                             : SaveTo(doc, L".dwg", AcDb::kDHL_CURRENT);
      if (rc != RTNORM) return rc;
      if (Modified(doc)) return RTNORM;  // the overwrite question said no
    }
  }
  tvx_doc_close(doc);
  return RTNORM;
}

// ---- blocks ----

int SelectIds(AcDbObjectIdArray& ids) {
  std::vector<AcDbObjectId> chosen;
  int rc = tvxhost::SelectIds(chosen);
  if (rc == RTCAN) return RTCAN;
  if (rc != RTNORM) return RTNONE;
  for (const auto& id : chosen) ids.append(id);
  return ids.length() ? RTNORM : RTNONE;
}

AcDbObjectId BlockId(const std::wstring& name) {
  AcDbBlockTable* bt = nullptr;
  AcDbObjectId id;
  if (CurDb() && CurDb()->getBlockTable(bt, AcDb::kForRead) == Acad::eOk) {
    bt->getAt(name.c_str(), id);
    bt->close();
  }
  return id;
}

void EraseAll(const AcDbObjectIdArray& ids) {
  for (int i = 0; i < ids.length(); ++i) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, ids[i], AcDb::kForWrite) != Acad::eOk) continue;
    e->erase();
    e->close();
  }
}

// -BLOCK: name, redefinition question, base point, objects; the objects move into the block.
int Block() {
  AcDbDatabase* db = CurDb();
  if (!db) return RTERROR;
  std::wstring name;
  for (;;) {
    int rc = AskFile(L"\nブロック名を入力 または [?]: ", name, true);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM) return RTNORM;
    if (name != L"?" && name.find_first_of(L"<>/\\\":;?*|,=`") == std::wstring::npos) break;
    Say(L"無効なブロック名です。");
  }
  AcDbObjectId existing = BlockId(name);
  if (!existing.isNull()) {
    bool yes = false;
    std::wstring q =
        L"\nブロック \"" + name + L"\" は既に存在します。再定義しますか? [はい(Y)/いいえ(N)] <いいえ>: ";
    if (AskYesNo(q.c_str(), false, yes) == RTCAN) return RTCAN;
    if (!yes) return RTNORM;
  }
  AcGePoint3d base;
  if (GetPt(L"\n挿入基点を指定: ", nullptr, RSG_NONULL, nullptr, base) != RTNORM) return RTCAN;
  AcDbObjectIdArray ids;
  int rc = SelectIds(ids);
  if (rc == RTCAN) return RTCAN;
  if (rc != RTNORM) {
    Say(L"オブジェクトが選択されていません。");
    return RTNORM;
  }
  // A redefinition that would insert the block into itself is refused before anything changes.
  if (!existing.isNull())
    for (AcDbObjectId id : ids) {
      AcDbBlockReference* ref = nullptr;
      if (acdbOpenObject(ref, id, AcDb::kForRead) != Acad::eOk) continue;
      bool loop = tvxBlockReaches(ref->blockTableRecord(), existing);
      ref->close();
      if (loop) {
        Say(L"ブロック \"" + name + L"\" は自分自身を参照しています。");
        return RTNORM;
      }
    }
  AcDbObjectId blockId = existing;
  if (blockId.isNull()) {
    AcDbBlockTable* bt = nullptr;
    if (db->getBlockTable(bt, AcDb::kForWrite) != Acad::eOk) return RTERROR;
    AcDbBlockTableRecord* r = new AcDbBlockTableRecord;
    r->setName(name.c_str());
    if (bt->add(blockId, r) != Acad::eOk) {
      delete r;
      bt->close();
      Say(L"無効なブロック名です。");
      return RTNORM;
    }
    r->close();
    bt->close();
  } else {
    AcDbBlockTableRecord* r = nullptr;
    if (acdbOpenObject(r, blockId, AcDb::kForRead) == Acad::eOk) {
      AcDbObjectIdArray old;
      AcDbBlockTableRecordIterator* it = nullptr;
      r->newIterator(it);
      for (; it && !it->done(); it->step()) {
        AcDbObjectId id;
        it->getEntityId(id);
        old.append(id);
      }
      delete it;
      r->close();
      EraseAll(old);
    }
  }
  AcDbBlockTableRecord* r = nullptr;
  if (acdbOpenObject(r, blockId, AcDb::kForWrite) == Acad::eOk) {
    r->setOrigin(base);
    r->close();
  }
  AcDbIdMapping map;
  if (db->deepCloneObjects(ids, blockId, map) != Acad::eOk) return RTERROR;
  EraseAll(ids);
  return RTNORM;
}

// Defines block `name` from a drawing file found as given or on the support path.
bool DefineFromFile(const std::wstring& name, std::wstring file) {
  file = WithExtension(Unquote(file), L".dwg");
  wchar_t found[1024] = L"";
  if (acedFindFile(file.c_str(), found) != RTNORM) {
    Say(L"ファイルが見つかりません: " + file);
    return false;
  }
  AcDbDatabase src(false, true);
  if (src.readDwgFile(found) != Acad::eOk) {
    Say(L"図面を読み込めません: " + std::wstring(found));
    return false;
  }
  AcDbObjectId id;
  if (CurDb()->insert(id, name.c_str(), &src) != Acad::eOk) {
    Say(L"ブロックを定義できません: " + name);
    return false;
  }
  return true;
}

std::wstring g_lastInsert;

// The pieces of an exploded insertion replace the reference. Links among the block's entities
// (a leader's annotation, the 1005 handles of extended data) name the pieces afterwards, as the
// host's exploded insertion copies them.
void ExplodeInserted(AcDbDatabase* db, AcDbObjectId refId, AcDbObjectId blockId) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, refId, AcDb::kForWrite) != Acad::eOk) return;
  // The block's entities in the order explode copies them.
  std::vector<AcDbObjectId> sources;
  AcDbBlockTableRecord* blk = nullptr;
  if (acdbOpenObject(blk, blockId, AcDb::kForRead) == Acad::eOk) {
    AcDbBlockTableRecordIterator* it = nullptr;
    blk->newIterator(it);
    for (; it && !it->done(); it->step()) {
      AcDbEntity* part = nullptr;
      if (it->getEntity(part, AcDb::kForRead) != Acad::eOk) continue;
      if (!AcDbAttributeDefinition::cast(part)) sources.push_back(part->objectId());
      part->close();
    }
    delete it;
    blk->close();
  }
  AcArray<AcDbEntity*> parts;
  if (e->explode(parts) == Acad::eOk) {
    AcDbIdMapping map;
    map.setDestDb(db);
    map.tvxSetOrigDb(db);
    std::vector<AcDbEntity*> appended;
    for (int i = 0; i < parts.length(); ++i) {
      AcDbEntity* p = parts[i];
      if (AppendToSpace(db->currentSpaceId(), p) != Acad::eOk) continue;
      appended.push_back(p);
      if (static_cast<size_t>(i) < sources.size()) map.assign(AcDbIdPair(sources[i], p->objectId(), true));
    }
    for (AcDbEntity* p : appended) {
      p->tvxTranslateIds(map);
      p->close();
    }
  }
  e->erase();
  e->close();
}

int Insert() {
  AcDbDatabase* db = CurDb();
  if (!db) return RTERROR;
  std::wstring answer;
  std::wstring prompt =
      L"\nブロック名を入力 または [?]" + (g_lastInsert.empty() ? L"" : L" <" + g_lastInsert + L">") + L": ";
  int rc = AskFile(prompt, answer, true);
  if (rc == RTCAN) return RTCAN;
  if (rc != RTNORM) {
    if (g_lastInsert.empty()) return RTNORM;
    answer = g_lastInsert;
  }
  bool exploded = !answer.empty() && answer[0] == L'*';
  if (exploded) answer = answer.substr(1);
  std::wstring name = answer, file;
  size_t eq = answer.find(L'=');
  if (eq != std::wstring::npos) {
    name = answer.substr(0, eq);
    file = answer.substr(eq + 1);
  } else if (answer.find_first_of(L"\\/.") != std::wstring::npos || BlockId(answer).isNull()) {
    // A path (or a name not yet defined): the block takes the file's base name.
    file = answer;
    size_t slash = answer.find_last_of(L"\\/");
    name = slash == std::wstring::npos ? answer : answer.substr(slash + 1);
    size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos) name = name.substr(0, dot);
  }
  // A block that cannot be found ends the command as failed, so that a token list that goes on
  // with scales and a point reports the failure to its caller.
  if (!file.empty() && (eq != std::wstring::npos || BlockId(name).isNull()) && !DefineFromFile(name, file))
    return RTERROR;
  AcDbObjectId blockId = BlockId(name);
  if (blockId.isNull()) {
    Say(L"ブロック \"" + name + L"\" が見つかりません。");
    return RTERROR;
  }
  g_lastInsert = name;
  // Options before the point preset scale and rotation.
  double sx = 1, sy = 1, sz = 1, rot = 0;
  bool hasX = false, hasY = false, hasZ = false, hasR = false;
  AcGePoint3d pos;
  for (;;) {
    std::wstring kw;
    rc = GetPt(L"\n挿入位置を指定 または [基点(B)/尺度(S)/X/Y/Z/回転(R)]: ",
               L"Basepoint Scale X Y Z Rotate PScale PX PY PZ PRotate", RSG_NONULL, nullptr, pos, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) break;
    if (kw[0] == L'P' && kw.size() > 1) kw = kw.substr(1);
    double v = 0;
    if (kw == L"B" || kw == L"BASEPOINT") {
      AcGePoint3d b;
      if (GetPt(L"\n基点を指定: ", nullptr, RSG_NONULL, nullptr, b) != RTNORM) return RTCAN;
      continue;
    }
    if (kw == L"R" || kw == L"ROTATE") {
      acedInitGet(0, nullptr);
      if (acedGetAngle(nullptr, L"\n回転角度を指定 <0>: ", &v) == RTCAN) return RTCAN;
      rot = v, hasR = true;
      continue;
    }
    acedInitGet(RSG_NOZERO, nullptr);
    rc = acedGetReal(L"\n尺度を指定 <1>: ", &v);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM) v = 1;
    if (kw == L"S" || kw == L"SCALE") sx = sy = sz = v, hasX = hasY = hasZ = true;
    if (kw == L"X") sx = v, hasX = true;
    if (kw == L"Y") sy = v, hasY = true;
    if (kw == L"Z") sz = v, hasZ = true;
  }
  if (!hasX) {
    double v;
    acedInitGet(RSG_NOZERO, nullptr);
    rc = acedGetReal(L"\nX 方向の尺度を入力 または [コーナー(C)/XYZ(XYZ)] <1>: ", &v);
    if (rc == RTCAN) return RTCAN;
    sx = rc == RTNORM ? v : 1;
    // An exploded insertion ("*name") takes one scale for all axes.
    if (!hasY && !exploded) {
      acedInitGet(RSG_NOZERO, nullptr);
      rc = acedGetReal(L"\nY 方向の尺度を入力 <X 方向の尺度を使用>: ", &v);
      if (rc == RTCAN) return RTCAN;
      sy = rc == RTNORM ? v : sx;
      hasY = true;
    }
    if (!hasZ) sz = sx;
  }
  if (!hasY) sy = sx;
  if (!hasZ) sz = sx;
  if (!hasR) {
    double v;
    acedInitGet(0, nullptr);
    rc = acedGetAngle(nullptr, L"\n回転角度を指定 <0>: ", &v);
    if (rc == RTCAN) return RTCAN;
    rot = rc == RTNORM ? v : 0;
  }
  AcDbBlockReference* ref = new AcDbBlockReference(pos, blockId);
  ref->setScaleFactors(AcGeScale3d(sx, sy, sz));
  ref->setRotation(rot);
  ref->setDatabaseDefaults(db);
  AcDbObjectId refId;
  if (AppendToSpace(db->currentSpaceId(), ref, &refId) != Acad::eOk) return RTERROR;
  // Attributes: the definitions' prompts (ATTREQ 1) or their defaults.
  AcGeMatrix3d xf = ref->blockTransform();
  AcDbBlockTableRecord* blk = nullptr;
  if (acdbOpenObject(blk, blockId, AcDb::kForRead) == Acad::eOk) {
    AcDbBlockTableRecordIterator* it = nullptr;
    blk->newIterator(it);
    for (; it && !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
      if (auto* def = AcDbAttributeDefinition::cast(e)) {
        if (!def->isConstant()) {
          AcDbAttribute* att = new AcDbAttribute;
          att->setAttributeFromBlock(def, xf);
          if (tvx_sysvar_int(L"ATTREQ", 1) != 0) {
            ACHAR* pr = def->prompt();
            std::wstring q = L"\n" + std::wstring(pr ? pr : L"") + L" <" + def->textStringConst() + L">: ";
            acutDelString(pr);
            wchar_t buf[512] = L"";
            int r = acedGetString(1, q.c_str(), buf);
            if (r == RTCAN) {
              delete att;
              e->close();
              delete it;
              blk->close();
              ref->erase();
              ref->close();
              return RTCAN;
            }
            if (r == RTNORM && *buf) att->setTextString(buf);
          }
          ref->appendAttribute(att);
          att->close();
        }
      }
      e->close();
    }
    delete it;
    blk->close();
  }
  ref->close();
  if (exploded) ExplodeInserted(db, refId, blockId);
  return RTNORM;
}

// WBLOCK: file name, then a block name, "=" (the block of the same name), "*" (the whole
// drawing) or Enter (objects with a base point, removed from the drawing).
int Wblock() {
  AcDbDatabase* db = CurDb();
  if (!db) return RTERROR;
  std::wstring file;
  int rc = AskFile(L"\nファイル名を入力: ", file);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  if (file == L"~" && ChooseFile(L"図面ファイルを作成", L"", false, L".dwg", file) != RTNORM) return RTNORM;
  file = WithExtension(file, L".dwg");
  if (Exists(file)) {
    bool yes = false;
    if (AskYesNo(L"\n図面は既に存在します。置き換えますか? [はい(Y)/いいえ(N)] <いいえ>: ", false, yes) ==
        RTCAN)
      return RTCAN;
    if (!yes) return RTNORM;
  }
  std::wstring block;
  rc =
      AskFile(L"\nブロック名を入力 [= (ブロック = 出力ファイル)/* (図面全体)] <出力するオブジェクトを定義>: ",
              block, true);
  if (rc == RTCAN) return RTCAN;
  AcDbDatabase* out = nullptr;
  AcDbObjectIdArray ids;
  if (rc == RTNORM && block == L"*") {
    if (db->wblock(out) != Acad::eOk) out = nullptr;
  } else if (rc == RTNORM) {
    if (block == L"=") {
      size_t slash = file.find_last_of(L"\\/");
      block = file.substr(slash == std::wstring::npos ? 0 : slash + 1);
      block = block.substr(0, block.find_last_of(L'.'));
    }
    AcDbObjectId id = BlockId(block);
    if (id.isNull()) {
      Say(L"ブロック \"" + block + L"\" が見つかりません。");
      return RTERROR;
    }
    // The block's entities, placed so that its base point becomes the file's origin.
    AcDbObjectIdArray inBlock;
    AcGePoint3d origin;
    AcDbBlockTableRecord* r = nullptr;
    if (acdbOpenObject(r, id, AcDb::kForRead) == Acad::eOk) {
      origin = r->origin();
      AcDbBlockTableRecordIterator* it = nullptr;
      r->newIterator(it);
      for (; it && !it->done(); it->step()) {
        AcDbObjectId e;
        it->getEntityId(e);
        inBlock.append(e);
      }
      delete it;
      r->close();
    }
    if (db->wblock(out, inBlock, origin) != Acad::eOk) out = nullptr;
  } else {
    AcGePoint3d base;
    if (GetPt(L"\n挿入基点を指定: ", nullptr, RSG_NONULL, nullptr, base) != RTNORM) return RTCAN;
    rc = SelectIds(ids);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM) {
      Say(L"オブジェクトが選択されていません。");
      return RTNORM;
    }
    if (db->wblock(out, ids, base) != Acad::eOk) out = nullptr;
  }
  if (!out) {
    Say(L"ファイルに書き出せません: " + file);
    return RTERROR;
  }
  Acad::ErrorStatus es = out->saveAs(tvx_to_windows(tvx_to_posix(file)).c_str());
  delete out;
  if (es != Acad::eOk) {
    Say(L"ファイルに書き出せません: " + file);
    return RTERROR;
  }
  EraseAll(ids);  // the objects written out leave the drawing (U brings them back)
  return RTNORM;
}

struct Registrar {
  Registrar() {
    tvx_register_host_command(L"NEW", New);
    tvx_register_host_command(L"OPEN", Open);
    tvx_register_host_command(L"QSAVE", QSave);
    tvx_register_host_command(L"SAVE", Save);
    tvx_register_host_command(L"SAVEAS", SaveAs);
    tvx_register_host_command(L"CLOSE", Close);
    tvx_register_host_command(L"BLOCK", Block);
    tvx_register_host_command(L"-BLOCK", Block);
    tvx_register_host_command(L"INSERT", Insert);
    tvx_register_host_command(L"-INSERT", Insert);
    tvx_register_host_command(L"WBLOCK", Wblock);
    tvx_register_host_command(L"-WBLOCK", Wblock);
    tvx_register_session_reset([] { g_lastInsert.clear(); });
  }
} g_registrar;

}  // namespace
