// The moment-of-inertia dialog (template 144): the body made of the picked regions, revolved about
// the axis or extruded by the thickness with the holes taken away, its mass properties for the
// density, the report "inrt3d.txt" and its printing.
#pragma once

#include <vector>

#include "host.h"
#include "section_material.h"
#include "tvx_dpi.h"

class AcDb3dSolid;

class CInertiaDlg : public CDialog {
 public:
  enum { IDD = 144 };
  explicit CInertiaDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // Handed over before DoModal.
  void SetRegions(const std::vector<AcDbObjectId>& solids, const std::vector<AcDbObjectId>& holes,
                  const AcGePoint3d& originWorld);
  void SetInputs(int mode, int rotation, const CString& thickness, const CString& density, int material);
  void SetAxis(const AcGePoint3d& first, const AcGePoint3d& second);
  void SetScale(double s) { m_dScale = s; }
  // Read back after it.
  int GetRotation() const { return m_nRotation; }
  CString GetThickness() const { return m_strThickness; }
  CString GetDensity() const { return m_strDensity; }
  int GetMaterial() const { return m_nMaterial; }
  CString GetReportPath() const { return m_strReportPath; }

  void Compute();
  int WriteReport();

  CTvxDlgFont m_dlgFont;

 private:
  int AddRegion(AcDbObjectId id, std::vector<CString>& perimeters, bool subtract, AcDb3dSolid* body);
  AcGeVector3d AxisDirection(const AcDbRegion* region) const;
  void OnMaterialChange();
  void OnRotationChange();
  void OnEditLeft(UINT id);
  void Print();

  std::vector<AcDbObjectId> m_solids, m_holes;
  AcGePoint3d m_origin, m_axis1, m_axis2;
  int m_nMode = 0, m_nRotation = 1, m_nMaterial = -1;
  CString m_strThickness = L"1.0", m_strDensity, m_strReportPath;
  double m_dScale = 1.0;
  TvxMaterialTable m_table;
  bool m_bInitialising = true;
  // The texts of the last computation.
  CString m_gx, m_gy, m_gz, m_v, m_w, m_ix, m_iy, m_iz, m_jxy, m_jxz, m_jyz;
  std::vector<CString> m_solidPerimeters, m_holePerimeters;
};

// Template 144 as data.
TvxDlgTemplate Tvx_InertiaTemplate();
