// The stamping reactors: while a watched drawing, dimensioning or insert command runs, the entities
// it appends are noted by kind; at its end they receive the document's current object scale.
#include <string>
#include <unordered_set>
#include <vector>

#include "sc_module.h"
#include "tvx_objscale.h"
#include "tvx_settings.h"

namespace {

// Compared ignoring case.
const TCHAR* const kWatchedCommands[] = {
    L"TVX_ALINE",     L"TVX_ARC",      L"TVX_BALLOON",     L"TVX_CENTER",  L"TVX_CIRCLE",   L"TVX_CIRCLE2PR",
    L"TVX_CIRCLE3P",  L"TVX_CIRCLECP", L"TVX_CIRCLECR",    L"TVX_DELDIM",  L"TVX_DELDRAFT", L"TVX_DELDUP",
    L"TVX_DIMCAR",    L"TVX_DIMCHM",   L"TVX_DIMORD",      L"TVX_DIMPAR",  L"TVX_DIMTOL",   L"TVX_DIVLINE",
    L"TVX_DIVPT",     L"TVX_DONUT",    L"TVX_DTEXT",       L"TVX_ELLIPSE", L"TVX_HLINE",    L"TVX_INPARTS",
    L"TVX_INSERT",    L"TVX_INSYMBOL", L"TVX_InvGearDraw", L"TVX_LEADER",  L"TVX_LINE",     L"TVX_LINE2P",
    L"TVX_LINEA",     L"TVX_LINEH",    L"TVX_LINELA",      L"TVX_LINEV",   L"TVX_ODRW",     L"TVX_OVAL",
    L"TVX_PALSYMBOL", L"TVX_PARA1",    L"TVX_PARDST",      L"TVX_PARSPC",  L"TVX_PERP1",    L"TVX_PLINE",
    L"TVX_POLYGON",   L"TVX_PRJCT",    L"TVX_PT",          L"TVX_RECTANG", L"TVX_SOLID",    L"TVX_SPLINE",
    L"TVX_UDRW",      L"TVX_VLINE",    L"PELMAR",          L"-BOUNDARY",   L"ARC",          L"BHATCH",
    L"BOUNDARY",      L"CHAMFER",      L"CIRCLE",          L"DDINSERT",    L"DIM",          L"DIMALIGNED",
    L"DIMANGULAR",    L"DIMARC",       L"DIMBASELINE",     L"DIMCENTER",   L"DIMCONTINUE",  L"DIMDIAMETER",
    L"DIMHORIZONTAL", L"DIMLINEAR",    L"DIMORDINATE",     L"DIMRADIUS",   L"DIMVERTICAL",  L"DIVIDE",
    L"DONUT",         L"DTEXT",        L"ELLIPSE",         L"FILLET",      L"HATCH",        L"INSERT",
    L"LEADER",        L"LINE",         L"MEASURE",         L"MINSERT",     L"MLINE",        L"MTEXT",
    L"PLINE",         L"POINT",        L"POLYGON",         L"RAY",         L"RECTANG",      L"RECTANGLE",
    L"REVCLOUD",      L"SOLID",        L"SPLINE",          L"TEXT",        L"TOLERANCE",    L"TRACE",
    L"XLINE",
};

// Commands that note every appended object, compared ignoring case.
const TCHAR* const kAllKindsCommands[] = {L"TVX_INSYMBOL", L"TVX_INPARTS", L"TVX_PALSYMBOL", L"PELMAR"};

bool IsKind(const AcDbObject* o, const TCHAR* className) {
  // Walks from the object's own class up to the root, so an object of a derived class matches too.
  for (AcRxClass* c = o->isA(); c; c = c->myParent())
    if (std::wcscmp(c->name(), className) == 0) return true;
  return false;
}
bool IsDimension(const AcDbObject* o) {
  return AcDbDimension::cast(o) != nullptr;
}
bool IsBlockReference(const AcDbObject* o) {
  return AcDbBlockReference::cast(o) != nullptr;
}
bool IsText(const AcDbObject* o) {
  return AcDbText::cast(o) || AcDbMText::cast(o);
}
bool IsHatch(const AcDbObject* o) {
  return AcDbHatch::cast(o) != nullptr;
}
bool IsPoint(const AcDbObject* o) {
  return AcDbPoint::cast(o) != nullptr;
}
bool IsSolid(const AcDbObject* o) {
  return AcDbSolid::cast(o) != nullptr;
}
// By class name: the platform draws no multilines or traces, a read drawing may hold them.
bool IsMline(const AcDbObject* o) {
  return IsKind(o, L"AcDbMline");
}
bool IsTrace(const AcDbObject* o) {
  return IsKind(o, L"AcDbTrace");
}
bool IsNothing(const AcDbObject*) {
  return false;
}
bool IsCurve(const AcDbObject* o) {
  return AcDbCurve::cast(o) != nullptr;
}

// Case-sensitive substrings of the tracked name, tried in order; the first that matches decides.
const struct {
  // A part may sit anywhere in the name: MTEXT and TVX_DTEXT both match TEXT, and DDINSERT matches
  // INSERT.
  const TCHAR* part;
  bool (*notes)(const AcDbObject*);
} kCollectionRules[] = {
    {L"DIM", IsDimension}, {L"INSERT", IsBlockReference}, {L"TEXT", IsText},
    {L"HATCH", IsHatch},   {L"POINT", IsPoint},           {L"SOLID", IsSolid},
    {L"MLINE", IsMline},   {L"TRACE", IsTrace},           {L"TVX_BALLOON", IsNothing},
};

// Every command start asks: the names are looked up in upper case (all are ASCII), and a name with
// other letters, which may fold in other ways, takes the scan.
bool IsWatchedName(const CString& name);

// The last name's answer is kept: a script repeats its commands.
bool IsWatched(const TCHAR* name) {
  static std::wstring last;
  // kept tells the state before the first call from a kept empty name, since last starts out empty
  // as well.
  static bool watched = false, kept = false;
  if (!name) name = L"";
  if (!kept || last != name) {
    watched = IsWatchedName(CString(name));
    last = name;
    kept = true;
  }
  return watched;
}

bool IsWatchedName(const CString& name) {
  // Built once, at the first call. Folding the table as well as the asked name lets the mixed-case
  // entry TVX_InvGearDraw be found as TVX_INVGEARDRAW.
  static const std::unordered_set<std::wstring> upper = [] {
    std::unordered_set<std::wstring> set;
    for (const TCHAR* watched : kWatchedCommands) {
      std::wstring key = watched;
      for (wchar_t& c : key)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
      set.insert(std::move(key));
    }
    return set;
  }();
  std::wstring key = name.str();
  for (wchar_t& c : key) {
    // The first character beyond ASCII settles the answer through the full scan; the partly folded
    // key is then not used.
    if (c > 0x7F) {
      for (const TCHAR* watched : kWatchedCommands)
        if (name.CompareNoCase(watched) == 0) return true;
      return false;
    }
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  }
  return upper.count(key) != 0;
}

bool IsAnything(const AcDbObject*) {
  return true;
}

// The test of the objects a tracked command notes, chosen once when it starts.
using NotesFn = bool (*)(const AcDbObject*);
// MTEXT stops at the TEXT rule and notes texts. TVX_INPARTS contains none of the parts, so it
// reaches the second loop and notes everything. CIRCLE is in neither list and notes curves. A new
// rule whose part occurs in one of the all-kinds names would take that command away from the
// second loop.
NotesFn NotesFor(const CString& tracked) {
  for (const auto& rule : kCollectionRules)
    if (tracked.Find(rule.part) >= 0) return rule.notes;
  for (const TCHAR* all : kAllKindsCommands)
    if (tracked.CompareNoCase(all) == 0) return IsAnything;
  return IsCurve;
}

// The same, kept for the last name: a script repeats its commands.
NotesFn KeptNotesFor(const CString& tracked) {
  static CString name;
  static NotesFn notes = nullptr;
  // NotesFor returns a function on every path, so a null notes only means that nothing has been
  // kept yet.
  if (!notes || tracked != name) {
    notes = NotesFor(tracked);
    name = tracked;
  }
  return notes;
}

AcDbDatabase* WorkingDb() {
  return acdbHostApplicationServices()->workingDatabase();
}

}  // namespace

// One appended entity waiting for its stamp, with the scale text that was current when it was
// appended. The entry belongs to m_pending until End takes it out and deletes it.
struct CObjScPending {
  CString m_strScale;
  AcDbObjectId m_id;
};

class CObjScDocData;

class TvxDbReactor : public AcDbDatabaseReactor {
 public:
  explicit TvxDbReactor(CObjScDocData* data) : m_pData(data) {}
  void objectAppended(const AcDbDatabase* dwg, const AcDbObject* dbObj) override;

  // Not owned: the record owns this reactor and deletes it in its own destructor.
  CObjScDocData* m_pData;
};

// The tracking state of one document. A nonempty m_strCommand means that a command is being
// tracked. Start fills it and End empties it, while the record itself stays for the document's
// next command. The record owns its reactor and its pending entries.
class CObjScDocData {
 public:
  ~CObjScDocData() {
    DetachDbReactor();
    delete m_pDbReactor;
    for (CObjScPending* pending : m_pending) delete pending;
    m_pending.clear();
    m_strCommand.Empty();
  }
  // The reactor watches the drawing only while a tracked command runs; the object is kept for the
  // next one (a script runs thousands).
  void AttachDbReactor() {
    if (!m_pDbReactor) m_pDbReactor = new TvxDbReactor(this);
    if (AcDbDatabase* db = WorkingDb()) db->addReactor(m_pDbReactor);
  }
  void DetachDbReactor() {
    if (!m_pDbReactor) return;
    if (AcDbDatabase* db = WorkingDb()) db->removeReactor(m_pDbReactor);
  }

  AcApDocument* m_pDoc = nullptr;
  TvxDbReactor* m_pDbReactor = nullptr;
  std::vector<CObjScPending*> m_pending;
  CString m_strCommand;
  NotesFn m_notes = IsNothing;  // what m_strCommand notes
  CScChamferDimensionCtr m_chamfers;
  // Set when the tracking began with a LISP expression, whose end is reported without a name.
  int m_bLisp = 0;
};

// Decides for one appended object: the tracked command's test comes first, then the current scale,
// then the chamfer container, and only what is left goes to the pending list. Nothing is written
// here; the stamps wait until End, when the command is over.
void TvxDbReactor::objectAppended(const AcDbDatabase*, const AcDbObject* object) {
  CObjScDocData* data = m_pData;
  // The cheap tests come first, so an object the command does not note never touches the settings.
  if (data->m_strCommand.IsEmpty() || !object || !data->m_notes(object)) return;
  // Read for every appended object: kept while the settings stay.
  static CTvxKeptSetting kept;
  // Static, so the reactors of all documents share the one kept setting.
  static TCHAR scale[256] = L"";
  static int found = 0;
  static bool drawingScale = false;
  if (!kept.Fresh()) {
    found = Tvx_GetCfgCurStr(L"TvxCurSc", scale, L"");
    drawingScale = CString(scale).CompareNoCase(TVX_DWGSCALE_TEXT) == 0;
    kept.Keep();
  }
  if (!found || !scale[0]) return;
  AcDbObjectId id = object->objectId();
  // An object the container takes is not noted on its own as well; the container handles it later
  // in RescaleAll.
  if (data->m_chamfers.Add(id, scale, object)) return;
  // Under the drawing scale only dimensions go on, because Sc_WriteStamp also sets a dimension's
  // style. A circle appended under that setting is dropped here and gets no records.
  if (!IsDimension(object) && drawingScale) return;
  data->m_pending.push_back(new CObjScPending{scale, id});
}

class CObjScManager;

// Passes the editor's events on to the manager. Command events carry a name and a 0, the ends of
// LISP expressions a null name and a 1; End tells them apart by these.
class TvxEdReactor : public AcEditorReactor {
 public:
  explicit TvxEdReactor(CObjScManager* manager) : m_pManager(manager) {}
  void commandWillStart(const ACHAR* cmdStr) override;
  void commandEnded(const ACHAR* cmdStr) override;
  void commandCancelled(const ACHAR* cmdStr) override;
  void commandFailed(const ACHAR* cmdStr) override;
  void lispWillStart(const ACHAR* firstLine) override;
  void lispEnded() override;
  void lispCancelled() override;

  CObjScManager* m_pManager;
};

// Holds one record per document that has run a watched command, and the single editor reactor.
// Records are found by document pointer and live until Detach.
class CObjScManager {
 public:
  void Attach() {
    m_pEdReactor = new TvxEdReactor(this);
    acedEditor->addReactor(m_pEdReactor);
  }
  void Detach() {
    if (m_pEdReactor) {
      // Taken off the editor before it is deleted, or the editor would call a deleted object at
      // the next command.
      acedEditor->removeReactor(m_pEdReactor);
      delete m_pEdReactor;
      m_pEdReactor = nullptr;
    }
    while (!m_records.empty()) {
      delete m_records.back();
      m_records.pop_back();
    }
  }

  CObjScDocData* Find(AcApDocument* doc) const {
    for (CObjScDocData* record : m_records)
      if (record->m_pDoc == doc) return record;
    return nullptr;
  }

  // Every command start comes here: the name is copied only for a command that is tracked.
  void Start(const TCHAR* name, int lisp) {
    if (!name) name = L"";
    AcApDocument* doc = acDocManager->curDocument();
    CObjScDocData* record = Find(doc);
    if (!record) {
      // A document gets its record only with its first watched command.
      if (!IsWatched(name)) return;
      record = new CObjScDocData;
      m_records.push_back(record);
    } else if (!record->m_strCommand.IsEmpty() || !IsWatched(name)) {
      // While one command is tracked, a nested one changes nothing: a LINE started inside
      // TVX_INPARTS is not tracked itself, and what it appends is judged by the test of
      // TVX_INPARTS.
      return;
    }
    // The name is never empty here, since the watched table holds no empty name; the empty string
    // can therefore stand for "not tracking".
    record->m_strCommand = name;
    record->m_notes = KeptNotesFor(record->m_strCommand);
    record->m_bLisp = lisp;
    record->m_pDoc = doc;
    // Attached last, when the name and the test that objectAppended reads are in place.
    record->AttachDbReactor();
  }

  // Ends the tracking only for the event that matches its start. With LINE tracked, the end of
  // ZOOM is ignored because the names differ, and the end of a LISP expression because it has no
  // name. A tracking begun by LISP ends with the next LISP end, whatever the expression was, or
  // with a command end of the same name.
  void End(const ACHAR* name, int lisp) {
    CObjScDocData* record = Find(acDocManager->curDocument());
    if (!record || record->m_strCommand.IsEmpty()) return;
    if (lisp && record->m_bLisp) {
      record->m_bLisp = 0;
    } else if (!name || record->m_strCommand.CompareNoCase(name) != 0) {
      return;
    }
    // Emptied and detached before any stamp is written, so that objects appended during the
    // stamping are not noted in their turn.
    record->m_strCommand.Empty();
    record->DetachDbReactor();
    if (record->m_pending.empty()) return;
    // Read once, so that all stamps of this command use the same DIMSCALE.
    double drawingScale = Sc_DrawingScale();
    while (!record->m_pending.empty()) {
      CObjScPending* pending = record->m_pending.back();
      // Popped before it is deleted, so the list never holds a dangling pointer. Taking from the
      // back stamps the newest entity first.
      record->m_pending.pop_back();
      Sc_WriteStamp(pending->m_id, pending->m_strScale, drawingScale);
      delete pending;
    }
    record->m_chamfers.RescaleAll(drawingScale);
  }

  std::vector<CObjScDocData*> m_records;
  TvxEdReactor* m_pEdReactor = nullptr;
};

void TvxEdReactor::commandWillStart(const ACHAR* cmdStr) {
  m_pManager->Start(cmdStr, 0);
}
void TvxEdReactor::commandEnded(const ACHAR* cmdStr) {
  m_pManager->End(cmdStr, 0);
}
void TvxEdReactor::commandCancelled(const ACHAR* cmdStr) {
  m_pManager->End(cmdStr, 0);
}
void TvxEdReactor::commandFailed(const ACHAR* cmdStr) {
  m_pManager->End(cmdStr, 0);
}
void TvxEdReactor::lispEnded() {
  m_pManager->End(nullptr, 1);
}
void TvxEdReactor::lispCancelled() {
  m_pManager->End(nullptr, 1);
}

// Reduces the expression to a command name: "(C:TVX_LINE)" loses the bracket, then "C:", then the
// closing bracket, and leaves TVX_LINE. An expression with arguments keeps them, matches no
// watched name and is not tracked.
void TvxEdReactor::lispWillStart(const ACHAR* firstLine) {
  CString name = firstLine ? firstLine : L"";
  if (name.Left(1) == L"(") name = name.Mid(1);
  if (name.Left(2) == L"C:") name = name.Mid(2);
  // The length test leaves texts of one or two characters as they are.
  if (name.GetLength() >= 3 && name.Right(1) == L")") name = name.Left(name.GetLength() - 1);
  m_pManager->Start(name, 1);
}

namespace {
// Null while no reactors are registered; creation and deletion both test it, so repeated calls do
// nothing.
CObjScManager* g_pManager = nullptr;
}

void Sc_CreateReactorManager() {
  if (g_pManager) return;
  g_pManager = new CObjScManager;
  g_pManager->Attach();
}

void Sc_DeleteReactorManager() {
  if (!g_pManager) return;
  // The manager has no destructor of its own, so deleting it without Detach would leave the
  // reactor registered and the records unfreed.
  g_pManager->Detach();
  delete g_pManager;
  g_pManager = nullptr;
}
