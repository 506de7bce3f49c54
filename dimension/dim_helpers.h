// Helpers the dimension commands, the reactors and the annotation commands of the module share:
// the dimension text split at "<>", numbers with a chosen zero rule, the fit and tolerance part of
// a dimension text, named coordinate systems, dimension objects, a transaction guard and small
// pick and geometry helpers.
#pragma once

#include "host.h"
#include "tvx_numeric.h"  // Tvx_UcsToWcs..., Tvx_GetBlockId

class AcDbCurve;
class AcDbObject;
class AcDbDatabase;

// ---- Dimension text ----
void Dim_GetTextPrefix(const TCHAR* text, CString& out);     // before the first "<>"
void Dim_GetTextValuePart(const TCHAR* text, CString& out);  // "<>", or the whole overriding text
void Dim_GetTextSuffix(const TCHAR* text, CString& out);     // after the first "<>"
const TCHAR* Tvx_SkipAsterisk(const TCHAR* text);            // without one leading "*"

// ---- Numbers ----
// acdbRToS with DIMZIN's trailing-zero bit as wanted for the call (DIMZIN set back afterwards).
int Dim_RToS(int suppressZeros, double value, int unit, int precision, TCHAR* buffer, size_t size);
// In place: trailing zeros behind a "." go, and the "." when nothing is left behind it.
void Tvx_TrimZeros(TCHAR* text);
void Tvx_TrimZeros(CString& text);

// ---- Tolerance text ----
// The fields of a command that builds tolerance texts: the DIMTFAC the helper saw (written) and the
// height factor of a plus-minus tolerance (read).
struct CDimTolFields {
  double savedTfac = 1.0;
  double plusMinusFactor = 0.7;
};
// Adds the fit symbol and the tolerance to the text's measured part as multi-line text codes.
void Dim_AddToleranceText(CDimTolFields& command, CString& text, const TCHAR* fitSymbol, const TCHAR* upper,
                          const TCHAR* lower, int toleranceMode, int toleranceZin);

// ---- Named user coordinate systems (nothing inside the block editor) ----
void Tvx_UcsSave(const TCHAR* name);
void Tvx_UcsRestore(const TCHAR* name);
int Tvx_UcsRotateZ(const TCHAR* name, double degrees);
bool Tvx_UcsExists(const TCHAR* name);

// ---- Dimension objects ----
int Dim_IsDimension(const ads_name entity);
int Dim_GetTextPoint(const ads_name dimension, ads_point out);
TCHAR* Dim_GetMTextContents(AcDbObject* mtext);  // new[] copy the caller deletes, or null
int Dim_SetTextPosition(const ads_name dimension, const AcGePoint3d& point);

// ---- Transaction guard ----
// What the host-command filter tells the command that typed a host command: a middle-button drag
// (a pan) is under way; the user ended the input with a right click in the drawing or Enter.
class CDimHostInput {
 public:
  virtual ~CDimHostInput() = default;
  int m_bMButtonDown = 0;
  int m_bEndedByButton = 0;
};
// Registered while a host command waits for a point: follows the running command's buttons in the
// active drawing; never swallows a message.
bool Dim_FilterWinMsg(MSG* msg);

class CTvxTrans {
 public:
  CTvxTrans();
  ~CTvxTrans();
  CTvxTrans(const CTvxTrans&) = delete;
  CTvxTrans& operator=(const CTvxTrans&) = delete;
  AcTransaction* m_pTrans = nullptr;
};

// ---- Small helpers ----
void Tvx_PointWcsToUcs(ads_point point);
double Tvx_AngleUcsToWcs(double angle);
void Tvx_Matrix4Identity(double out[16]);
void Tvx_Matrix4Multiply(const double a[16], const double b[16], double out[16]);
void Tvx_PickEntityAtPoint(const ads_point point, AcDbObjectId skip, AcDbObjectId& id, ads_name name);
int Dim_PerpendicularFoot(const ads_point p1, const ads_point p2, const ads_point point, ads_point out);
void Dim_AddToLongTransaction(AcDbObjectId id);
AcDbEntity* Tvx_ToFullCurve(AcDbEntity* curve);
Acad::ErrorStatus Tvx_GetTextStyleId(const TCHAR* name, AcDbDatabase* db, AcDbObjectId& id);
int Tvx_GetOpenObjectScaleText(const AcDbObject* object, TCHAR* out, size_t size);
template <size_t N>
int Tvx_GetOpenObjectScaleText(const AcDbObject* object, TCHAR (&out)[N]) {
  return Tvx_GetOpenObjectScaleText(object, out, N);
}
void Tvx_GetGuiFolder(TCHAR* out, size_t size);
bool Tvx_IsInAperture(const ads_point point, const ads_point reference);
