#include "dim_helpers.h"

#include <cmath>
#include <cwchar>

#include "cdrag.h"
#include "dim_docdata.h"
#include "fit_table.h"
#include "tvx_numeric.h"
#include "tvx_settings.h"

namespace {

int GetShort(const TCHAR* name, int def) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return def;
  return rb.restype == RTSHORT ? rb.resval.rint : static_cast<int>(rb.resval.rlong);
}

double GetReal(const TCHAR* name, double def) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTREAL) return def;
  return rb.resval.rreal;
}

void SetShort(const TCHAR* name, int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  acedSetVar(name, &rb);
}

bool InBlockEditor() {
  return GetShort(L"BLOCKEDITOR", 0) == 1;
}

void EndPendingCommand() {
  acedCommandS(RTNONE);
}

bool IsNone(const TCHAR* fit) {
  return !fit || !*fit || wcscmp(fit, FIT_NONE) == 0;
}

int DigitsAfterPoint(const CString& text) {
  int dot = text.Find(L'.');
  return dot < 0 ? 0 : text.GetLength() - dot - 1;
}

void PadZeros(CString& text, int digits) {
  if (text.Find(L'.') < 0) text += L".";
  while (DigitsAfterPoint(text) < digits) text += L"0";
}

CString StripLeadingSign(const CString& text) {
  if (!text.IsEmpty() && (text[0] == L'+' || text[0] == L'-')) return text.Mid(1);
  return text;
}

bool IsZeroValue(const CString& text) {
  return wcstod(text, nullptr) == 0.0;
}

CString HeightFactor(double value) {
  TCHAR buffer[64] = L"";
  acdbRToS(value, -1, 10, buffer);
  return buffer;
}

}  // namespace

// ---- Dimension text ----

void Dim_GetTextPrefix(const TCHAR* text, CString& out) {
  CString t(text ? text : L"");
  int at = t.Find(L"<>");
  out = at > 0 ? t.Left(at) : CString();
}

void Dim_GetTextValuePart(const TCHAR* text, CString& out) {
  CString t(text ? text : L"");
  out = t.Find(L"<>") >= 0 ? CString(L"<>") : t;
}

void Dim_GetTextSuffix(const TCHAR* text, CString& out) {
  CString t(text ? text : L"");
  int at = t.Find(L"<>");
  out = at >= 0 ? t.Mid(at + 2) : CString();
}

const TCHAR* Tvx_SkipAsterisk(const TCHAR* text) {
  if (!text) return text;
  return *text == L'*' ? text + 1 : text;
}

// ---- Numbers ----

int Dim_RToS(int suppressZeros, double value, int unit, int precision, TCHAR* buffer, size_t size) {
  int dimzin = GetShort(L"DIMZIN", 0);
  int wanted = suppressZeros ? 8 : 0;
  bool change = (dimzin & 8) != wanted;
  if (change) SetShort(L"DIMZIN", wanted);
  int rc = acdbRToS(value, unit, precision, buffer, size);
  if (change) SetShort(L"DIMZIN", dimzin);
  return rc;
}

void Tvx_TrimZeros(TCHAR* text) {
  if (!text || !wcschr(text, L'.')) return;
  size_t n = wcslen(text);
  while (n > 0 && text[n - 1] == L'0') text[--n] = 0;
  if (n > 0 && text[n - 1] == L'.') text[--n] = 0;
}

void Tvx_TrimZeros(CString& text) {
  if (text.Find(L'.') < 0) return;
  int n = text.GetLength();
  while (n > 0 && text[n - 1] == L'0') --n;
  if (n > 0 && text[n - 1] == L'.') --n;
  text = text.Left(n);
}

// ---- Tolerance text ----

void Dim_AddToleranceText(CDimTolFields& command, CString& text, const TCHAR* fitSymbol, const TCHAR* upper,
                          const TCHAR* lower, int toleranceMode, int toleranceZin) {
  CString prefix, value, suffix;
  Dim_GetTextPrefix(text, prefix);
  Dim_GetTextValuePart(text, value);
  Dim_GetTextSuffix(text, suffix);
  CString fit = IsNone(fitSymbol) ? CString() : CString(fitSymbol);
  bool zeroRule = !IsNone(fitSymbol) && toleranceMode == 1;
  CString up(upper ? upper : L""), low(lower ? lower : L"");
  CString middle = value + fit;
  if (toleranceMode != 0) {
    if (up != low) {
      command.savedTfac = GetReal(L"DIMTFAC", 1.0);
      CString factor = HeightFactor(command.savedTfac);
      if (zeroRule) {
        if (toleranceZin) {
          Tvx_TrimZeros(up);
          Tvx_TrimZeros(low);
        } else {
          int digits = std::max(DigitsAfterPoint(up), DigitsAfterPoint(low));
          if (DigitsAfterPoint(up) < digits) PadZeros(up, digits);
          if (DigitsAfterPoint(low) < digits) PadZeros(low, digits);
        }
      }
      CString upperPart;
      if (IsZeroValue(up))
        upperPart = L" " + StripLeadingSign(up);
      else if (!up.IsEmpty() && (up[0] == L'+' || up[0] == L'-'))
        upperPart = up;
      else
        upperPart = L"+" + up;
      CString lowerPart;
      if (IsZeroValue(low))
        lowerPart = L"^ " + low;
      else if (!low.IsEmpty() && low[0] == L'-')
        lowerPart = L"^+" + low.Mid(1);
      else
        lowerPart = L"^-" + (low.IsEmpty() || low[0] != L'+' ? low : low.Mid(1));
      middle += L"{\\H" + factor + L"x;\\S" + upperPart + lowerPart + L";}";
    } else {
      if (zeroRule && toleranceZin) Tvx_TrimZeros(up);
      middle += L"{\\H" + HeightFactor(command.plusMinusFactor) + L"x;±" + up + L"}";
    }
    SetShort(L"DIMTOL", 0);
  }
  text = prefix + middle + suffix;
}

// ---- Named user coordinate systems ----

bool Tvx_UcsExists(const TCHAR* name) {
  resbuf* rb = acdbTblSearch(L"UCS", name, 0);
  if (!rb) return false;
  acutRelRb(rb);
  return true;
}

void Tvx_UcsSave(const TCHAR* name) {
  if (InBlockEditor()) return;
  EndPendingCommand();
  if (Tvx_UcsExists(name))
    acedCommandS(RTSTR, L"._UCS", RTSTR, L"S", RTSTR, name, RTSTR, L"Y", RTNONE);
  else
    acedCommandS(RTSTR, L"._UCS", RTSTR, L"S", RTSTR, name, RTNONE);
}

void Tvx_UcsRestore(const TCHAR* name) {
  if (InBlockEditor() || !Tvx_UcsExists(name)) return;
  EndPendingCommand();
  acedCommandS(RTSTR, L"._UCS", RTSTR, L"R", RTSTR, name, RTNONE);
}

int Tvx_UcsRotateZ(const TCHAR* name, double degrees) {
  if (InBlockEditor()) return RTNORM;
  Tvx_UcsRestore(name);
  EndPendingCommand();
  return acedCommandS(RTSTR, L"._UCS", RTSTR, L"N", RTSTR, L"Z", RTREAL, degrees, RTNONE);
}

// ---- Dimension objects ----

int Dim_IsDimension(const ads_name entity) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, entity) != Acad::eOk) return 0;
  AcDbEntity* ent = nullptr;
  if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk) {
    acutPrintf(L"\nacdbOpenEntity failed");
    return 0;
  }
  int is = AcDbDimension::cast(ent) ? 1 : 0;
  ent->close();
  return is;
}

int Dim_GetTextPoint(const ads_name dimension, ads_point out) {
  resbuf* list = acdbEntGet(dimension);
  CString block;
  for (resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == 2) block = rb->resval.rstring;
  if (list) acutRelRb(list);
  if (block.IsEmpty()) return 0;
  resbuf* record = acdbTblSearch(L"BLOCK", block, 0);
  if (!record) return 0;
  ads_name ent{};
  bool has = false;
  for (resbuf* rb = record; rb; rb = rb->rbnext)
    if (rb->restype == -2) {
      ent[0] = rb->resval.rlname[0];
      ent[1] = rb->resval.rlname[1];
      has = true;
    }
  acutRelRb(record);
  while (has) {
    resbuf* data = acdbEntGet(ent);
    bool isMText = false;
    for (resbuf* rb = data; rb; rb = rb->rbnext)
      if (rb->restype == 0 && CString(rb->resval.rstring) == L"MTEXT") isMText = true;
    if (isMText) {
      for (resbuf* rb = data; rb; rb = rb->rbnext)
        if (rb->restype == 10) {
          out[0] = rb->resval.rpoint[0];
          out[1] = rb->resval.rpoint[1];
          out[2] = rb->resval.rpoint[2];
          break;
        }
      acutRelRb(data);
      break;
    }
    if (data) acutRelRb(data);
    ads_name next{};
    has = acdbEntNext(ent, next) == RTNORM;
    ent[0] = next[0];
    ent[1] = next[1];
  }
  return 1;
}

TCHAR* Dim_GetMTextContents(AcDbObject* object) {
  AcDbMText* mtext = AcDbMText::cast(object);
  if (!mtext) return nullptr;
  ACHAR* raw = mtext->contents();  // the caller of contents() owns the copy
  CString contents(raw ? raw : L"");
  acutDelString(raw);
  auto* copy = new TCHAR[contents.GetLength() + 1];
  wcscpy(copy, contents);
  return copy;
}

int Dim_SetTextPosition(const ads_name dimension, const AcGePoint3d& point) {
  CTvxTrans trans;
  if (!trans.m_pTrans) return RTERROR;
  AcDbObjectId id;
  if (acdbGetObjectId(id, dimension) != Acad::eOk) return RTERROR;
  AcDbObject* obj = nullptr;
  if (trans.m_pTrans->getObject(obj, id, AcDb::kForWrite) != Acad::eOk) return RTERROR;
  AcDbDimension* dim = AcDbDimension::cast(obj);
  if (!dim) return 0;
  dim->setTextPosition(point);
  return 1;
}

// ---- Transaction guard ----

CTvxTrans::CTvxTrans() {
  if (AcDbTransactionManager* manager = actrTransactionManager) m_pTrans = manager->startTransaction();
}

CTvxTrans::~CTvxTrans() {
  if (!m_pTrans) return;
  if (AcDbTransactionManager* manager = actrTransactionManager) manager->endTransaction();
  m_pTrans = nullptr;
}

// ---- Small helpers ----

void Tvx_PointWcsToUcs(ads_point point) {
  ads_point out;
  if (Tvx_WcsToUcs(out, point) == RTNORM) {
    point[0] = out[0];
    point[1] = out[1];
    point[2] = out[2];
  }
}

double Tvx_AngleUcsToWcs(double angle) {
  ads_point dir = {std::cos(angle), std::sin(angle), 0.0}, out;
  if (Tvx_UcsToWcsVector(out, dir) != RTNORM) return angle;
  return std::atan2(out[1], out[0]);
}

void Tvx_Matrix4Identity(double out[16]) {
  for (int i = 0; i < 16; ++i) out[i] = i % 5 == 0 ? 1.0 : 0.0;
}

void Tvx_Matrix4Multiply(const double a[16], const double b[16], double out[16]) {
  double r[16];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += a[i * 4 + k] * b[k * 4 + j];
      r[i * 4 + j] = sum;
    }
  for (int i = 0; i < 16; ++i) out[i] = r[i];
}

void Tvx_PickEntityAtPoint(const ads_point point, AcDbObjectId skip, AcDbObjectId& id, ads_name name) {
  id = AcDbObjectId();
  name[0] = name[1] = 0;
  ads_name ss{};
  if (acedSSGet(nullptr, point, nullptr, nullptr, ss) != RTNORM) return;
  if (acedSSName(ss, 0, name) == RTNORM) {
    if (acdbGetObjectId(id, name) != Acad::eOk) {
      acutPrintf(L"\nacdbGetObjectId failed");
      id = AcDbObjectId();
    } else if (id == skip) {
      id = AcDbObjectId();
    }
  }
  acedSSFree(ss);
}

int Dim_PerpendicularFoot(const ads_point p1, const ads_point p2, const ads_point point, ads_point out) {
  double dx = p2[0] - p1[0], dy = p2[1] - p1[1];
  double len2 = dx * dx + dy * dy;
  if (len2 < 1e-14) return 0;
  double t = ((point[0] - p1[0]) * dx + (point[1] - p1[1]) * dy) / len2;
  out[0] = p1[0] + t * dx;
  out[1] = p1[1] + t * dy;
  out[2] = 0.0;
  return 1;
}

void Dim_AddToLongTransaction(AcDbObjectId id) {
  AcApDocument* doc = acDocManager->curDocument();
  AcApLongTransactionManager* manager = acapLongTransactionManagerPtr();
  if (!doc || !manager || manager->currentLongTransactionFor(doc).isNull()) return;
  if (!manager->workSetHas(doc, id)) manager->addToWorkSet(doc, id);
}

AcDbEntity* Tvx_ToFullCurve(AcDbEntity* curve) {
  if (AcDbArc* arc = AcDbArc::cast(curve)) {
    AcGePoint3d centre = arc->center();
    AcGeVector3d normal = arc->normal();
    double radius = arc->radius();
    arc->close();
    return new AcDbCircle(centre, normal, radius);
  }
  if (AcDbEllipse* ellipse = AcDbEllipse::cast(curve)) {
    if (ellipse->isClosed()) return curve;
    AcGePoint3d centre = ellipse->center();
    AcGeVector3d normal = ellipse->normal(), major = ellipse->majorAxis();
    double ratio = ellipse->radiusRatio();
    ellipse->close();
    return new AcDbEllipse(centre, normal, major, ratio, 0.0, 2 * M_PI);
  }
  return curve;
}

Acad::ErrorStatus Tvx_GetTextStyleId(const TCHAR* name, AcDbDatabase* db, AcDbObjectId& id) {
  if (!db) return Acad::eNoDatabase;
  AcDbTextStyleTable* table = nullptr;
  Acad::ErrorStatus es = db->getTextStyleTable(table, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  es = table->getAt(name, id);
  table->close();
  return es;
}

int Tvx_GetOpenObjectScaleText(const AcDbObject* object, TCHAR* out, size_t size) {
  if (!out || size == 0) return 1;
  tvx_swprintf(out, size, L"%s", L"DwgScale");
  if (!object) return 1;
  resbuf* xdata = object->xData(L"TVXOBJSC");
  if (xdata && xdata->rbnext && xdata->rbnext->restype == 1000 && xdata->rbnext->resval.rstring)
    tvx_swprintf(out, size, L"%s", xdata->rbnext->resval.rstring);
  if (xdata) acutRelRb(xdata);
  return 1;
}

void Tvx_GetGuiFolder(TCHAR* out, size_t size) {
  if (!out || size == 0) return;
  out[0] = 0;
  TCHAR found[MAX_PATH] = L"";
  if (acedFindFile(L"TvxGUI.arx", found, MAX_PATH) != RTNORM) return;
  TCHAR* slash = wcsrchr(found, L'\\');
  if (slash) *slash = 0;
  wcsncpy(out, found, size - 1);
  out[size - 1] = 0;
}

bool Tvx_IsInAperture(const ads_point point, const ads_point reference) {
  resbuf screen{};
  double viewSize = GetReal(L"VIEWSIZE", 1.0);
  double height = 1.0;
  if (acedGetVar(L"SCREENSIZE", &screen) == RTNORM && screen.resval.rpoint[1] > 0) height = screen.resval.rpoint[1];
  double half = viewSize / height * GetShort(L"APERTURE", 10);
  ads_point p, r;
  Tvx_UcsToWcs(p, point);
  Tvx_UcsToWcs(r, reference);
  return p[0] >= r[0] - half && p[0] <= r[0] + half && p[1] >= r[1] - half && p[1] <= r[1] + half;
}

bool Dim_FilterWinMsg(MSG* msg) {
  if (!msg) return false;
  resbuf names{};
  CString running;
  if (acedGetVar(L"CMDNAMES", &names) == RTNORM && names.restype == RTSTR) {
    running = names.resval.rstring;
    acutDelString(names.resval.rstring);
  }
  running.MakeUpper();
  bool zoomOrPan = running.Find(L"ZOOM") >= 0 || running.Find(L"PAN") >= 0;
  CDocData* data = Dim_GetDocData(nullptr);
  if (!data || data->Document() != acDocManager->mdiActiveDocument()) return false;
  auto* cmd = dynamic_cast<CDimHostInput*>(data->m_pCurCmd);
  if (!cmd) return false;
  if (msg->message == WM_MBUTTONUP) cmd->m_bMButtonDown = 0;
  if (msg->message == WM_MBUTTONDOWN) cmd->m_bMButtonDown = 1;
  if (cmd->m_bMButtonDown || zoomOrPan) return false;
  CView* view = acedGetAcadDwgView();
  if (msg->message == WM_RBUTTONDOWN && view && msg->hwnd == view->m_hWnd) cmd->m_bEndedByButton = 1;
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) cmd->m_bEndedByButton = 1;
  return false;
}
