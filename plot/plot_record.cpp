#include "plot_record.h"

#include <string>

#include "win/codepage.h"

#include "db/plotvalidator.h"
#include "plot_dlg.h"
#include "tvx_bind.h"
#include "tvx_layout.h"
#include "tvx_numeric.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"

namespace {

struct FileDevice {
  const TCHAR* name;
  const TCHAR* extension;
  const TCHAR* filter;
};
const FileDevice kFileDevices[] = {
    {L"AutoCAD PDF (General Documentation).pc3", L"*.pdf", L"PDF (*.pdf) |*.pdf||"},
    {L"AutoCAD PDF (High Quality Print).pc3", L"*.pdf", L"PDF (*.pdf) |*.pdf||"},
    {L"AutoCAD PDF (Smallest File).pc3", L"*.pdf", L"PDF (*.pdf) |*.pdf||"},
    {L"AutoCAD PDF (Web and Mobile).pc3", L"*.pdf", L"PDF (*.pdf) |*.pdf||"},
    {L"DWF6 ePlot.pc3", L"*.dwf", L"DWF (*.dwf) |*.dwf||"},
    {L"DWFx ePlot (XPS Compatible).pc3", L"*.dwf", L"DWF (*.dwf) |*.dwf||"},
    {L"DWG To PDF.pc3", L"*.pdf", L"PDF (*.pdf) |*.pdf||"},
    {L"PublishToWeb JPG.pc3", L"*.jpg", L"JPG (*.jpg) |*.jpg||"},
    {L"PublishToWeb PNG.pc3", L"*.png", L"PNG (*.png) |*.png||"},
};

// The old per-device values that the paper values of format 3501 took in.
const TCHAR* const kOldValues[8] = {L"AutoMargin", L"Reverse", L"OffsetX", L"OffsetY",
                                    L"MarginL",    L"MarginD", L"MarginR", L"MarginU"};

CString OldText(CTvxRegKey& key, const TCHAR* name) {
  TCHAR buf[256] = L"";
  if (!key.GetString(name, buf) || !buf[0]) return L"0";
  return buf;
}

int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace

CString Tvx_GetPlotRegKey() {
  return Tvx_GetProfileRegKey() + L"\\Plot";
}

bool Tvx_FindFileDevice(const CString& device, CString* extension, CString* filter) {
  for (const FileDevice& d : kFileDevices)
    if (device.CompareNoCase(d.name) == 0) {
      if (extension) *extension = d.extension;
      if (filter) *filter = d.filter;
      return true;
    }
  return false;
}

int Tvx_MigratePlotSettings() {
  CString root = Tvx_GetPlotRegKey();
  CTvxRegKey key;
  if (!key.Open(root, 1)) return 0;
  int lot = static_cast<int>(key.GetDword(L"PlotLot", 0));
  if (key.GetDword(L"Version", 0) > 3101) return 0;
  key.SetDword(L"Version", 3501);
  int rewritten = 0;
  for (int o = 0; o < lot && o < kTvxMaxPapers; ++o) {
    CString path;
    path.Format(L"%s\\Plot%02d", static_cast<const TCHAR*>(root), o);
    CTvxRegKey dev;
    if (!dev.Open(path, 1)) continue;
    int autoMargin = static_cast<int>(dev.GetDword(L"AutoMargin", 0));
    int reverse = static_cast<int>(dev.GetDword(L"Reverse", 0));
    CString ox = OldText(dev, L"OffsetX"), oy = OldText(dev, L"OffsetY"), ml = OldText(dev, L"MarginL"),
            md = OldText(dev, L"MarginD"), mr = OldText(dev, L"MarginR"), mu = OldText(dev, L"MarginU");
    int count = Clamp(static_cast<int>(dev.GetDword(L"PaperLot", 24)), 0, kTvxMaxPapers);
    for (int i = 0; i < count; ++i) {
      TCHAR old[256] = L"";
      CString name = Tvx_PaperValueName(i);
      if (!dev.GetString(name, old) || !old[0]) continue;
      CString value;
      value.Format(L"%s,%s,0,%d,%d,%s,%s,%s,%s,%s", static_cast<const TCHAR*>(ox), static_cast<const TCHAR*>(oy),
                   autoMargin, reverse, static_cast<const TCHAR*>(ml), static_cast<const TCHAR*>(md),
                   static_cast<const TCHAR*>(mr), static_cast<const TCHAR*>(mu), old);
      if (dev.SetString(name, value)) ++rewritten;
    }
    for (const TCHAR* old : kOldValues) dev.DeleteValue(old);
  }
  return rewritten;
}

int Tvx_GetPlotDeviceList(CStringArray& names) {
  names.RemoveAll();
  AcDbPlotSettingsValidator* validator = tvx_plot_settings_validator();
  if (!validator) return -1;
  AcDbLayout* layout = nullptr;
  if (Tvx_OpenCurrentLayout(layout, AcDb::kForWrite) == 0) {
    validator->refreshLists(layout);
    layout->close();
  }
  AcArray<const ACHAR*> list;
  if (validator->plotDeviceList(list) != Acad::eOk) return -1;
  for (int i = 0; i < list.length(); ++i) {
    CString name = list[i] ? list[i] : L"";
    if (name.IsEmpty() || name == L"なし" || name.Left(3) == L"現在の") continue;
    names.Add(name);
  }
  return static_cast<int>(names.GetSize());
}

void Tvx_ParseScaleList(const std::string& text, TCHAR symbol, CStringArray& out) {
  // As a text stream read through a 256-character line buffer: a longer line comes in pieces.
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    std::size_t end = nl == std::string::npos ? text.size() : nl + 1;
    if (end - start > 255) end = start + 255;
    CString line = tvx_ansi_to_wide(text.substr(start, end - start)).c_str();
    start = end;
    int space = line.Find(L' ');
    if (space >= 0) line.SetAt(space, symbol);
    for (int i = 3; i < line.GetLength(); ++i)
      if (line[i] < 14) {
        line = line.Left(i);
        break;
      }
    out.Add(line);
  }
}

// ---- CMyPlot: loading and saving ----

CMyPlot* g_pTvxPlot = nullptr;

CMyPlot::CMyPlot(CWnd* parent) : CDialog(IDD, parent), m_pParent(parent) {
  m_strDwgScale.Format(L"1%c1", m_cScaleSym);
}

CMyPlot::~CMyPlot() {
  for (HICON& icon : m_icons)
    if (icon) DestroyIcon(icon), icon = nullptr;
  for (int i = 0; i < m_devices.GetSize(); ++i) delete m_devices[i];
  m_devices.RemoveAll();
}

PlotDevice* CMyPlot::CurrentDevice() {
  return m_nCurDevice >= 0 && m_nCurDevice < m_devices.GetSize() ? m_devices[m_nCurDevice] : nullptr;
}

paper* CMyPlot::CurrentPaper() {
  PlotDevice* d = CurrentDevice();
  if (!d || m_nCurPaper < 0 || m_nCurPaper >= d->papers.GetSize()) return nullptr;
  return &d->papers[m_nCurPaper];
}

int CMyPlot::LoadSettings() {
  TCHAR buf[256] = L"";
  Tvx_GetCfgCmnStr(L"TvxScSym", buf, L"/");
  m_cScaleSym = buf[0] ? buf[0] : L'/';
  resbuf rb;
  AcGePoint2d lo(0, 0), hi(0, 0);
  if (Tvx_GetVar(L"LIMMIN", &rb) == RTNORM) lo.set(rb.resval.rpoint[0], rb.resval.rpoint[1]);
  if (Tvx_GetVar(L"LIMMAX", &rb) == RTNORM) hi.set(rb.resval.rpoint[0], rb.resval.rpoint[1]);
  m_dDwgWidth = hi.x - lo.x;
  m_dDwgHeight = hi.y - lo.y;
  m_bLimitsPortrait = m_bPortrait = m_dDwgWidth < m_dDwgHeight ? 1 : 0;
  Tvx_GetCfgCurStr(L"TvxPaperSize", buf, L"A3");
  m_strPaperSize = buf;
  CString defScale;
  defScale.Format(L"1%c1", m_cScaleSym);
  Tvx_GetCfgCurStr(L"TvxDwgScaleStr", buf, defScale);
  m_strDwgScale = buf;
  int defPaper = 0;
  for (int k = 0; k < 12; ++k)
    if (m_strPaperSize.Left(2) == Tvx_PaperSizeName(k)) {
      defPaper = 2 * k + m_bLimitsPortrait;
      break;
    }

  CString root = Tvx_GetPlotRegKey();
  CTvxRegKey key;
  bool haveKey = key.Open(root, 0) != 0;
  m_bKeepPaper = haveKey ? static_cast<int>(key.GetDword(L"PlotKeep", 0)) : 0;
  m_nCurPaper = m_bKeepPaper == 1 ? static_cast<int>(key.GetDword(L"PaperIdx", 0)) : defPaper;

  CStringArray names;
  if (Tvx_GetPlotDeviceList(names) <= 0) {
    ::MessageBoxW(adsw_acadMainWnd(), L"ﾌﾟﾛｯﾀ情報の取得に失敗しました.", Tvx_GetProductNameYear(), MB_OK);
    return 0;
  }
  int lot = haveKey ? static_cast<int>(key.GetDword(L"PlotLot", 0)) : 0;
  m_bLowerLeft = haveKey ? static_cast<int>(key.GetDword(L"Kiten", 0)) : 0;
  m_bFitScale = haveKey ? static_cast<int>(key.GetDword(L"AutoRate", 0)) : 0;
  m_bCentre = haveKey ? static_cast<int>(key.GetDword(L"AutoCenter", 0)) : 0;
  for (int o = 0; o < names.GetSize(); ++o) {
    auto* d = new PlotDevice;
    d->keyPath.Format(L"%s\\Plot%02d", static_cast<const TCHAR*>(root), o);
    d->name = names[o];
    d->index = o;
    d->defaultPaper = defPaper;
    bool found = false;
    CTvxRegKey sub;
    for (int s = 0; s < lot && s < kTvxMaxPapers && !found; ++s) {
      CString path;
      path.Format(L"%s\\Plot%02d", static_cast<const TCHAR*>(root), s);
      sub.Close();
      if (!sub.Open(path, 0)) continue;
      TCHAR dev[256] = L"";
      if (sub.GetString(L"Device", dev) && dev[0] && d->name == dev) {
        found = true;
        d->keyPath = path;
        d->paperCount = static_cast<int>(sub.GetDword(L"PaperLot", 24));
        TCHAR pen[256] = L"";
        if (sub.GetString(L"PenDef", pen) && pen[0]) d->penDef = pen;
      }
    }
    d->paperCount = Clamp(d->paperCount, kTvxStdPapers, kTvxMaxPapers);
    d->papers.SetSize(d->paperCount);
    if (found)
      for (int i = 0; i < d->paperCount; ++i) {
        TCHAR value[256] = L"";
        if (sub.GetString(Tvx_PaperValueName(i), value) && value[0]) Tvx_ParsePaperValue(value, d->papers[i]);
      }
    m_devices.Add(d);
  }
  m_nDeviceCount = static_cast<int>(m_devices.GetSize());
  m_nCurDevice = 0;
  TCHAR def[256] = L"";
  if (haveKey && key.GetString(L"PlotDef", def))
    for (int i = 0; i < m_nDeviceCount; ++i)
      if (m_devices[i]->name == def) {
        m_nCurDevice = i;
        break;
      }
  m_bFrame = haveKey ? static_cast<int>(key.GetDword(L"WithFrame", 1)) : 1;
  m_bPartsInfo = haveKey ? static_cast<int>(key.GetDword(L"WithPartsInfo", 0)) : 0;
  m_strDeviceName = m_devices[m_nCurDevice]->name;

  m_scales.RemoveAll();
  TCHAR dll[256] = L"";
  if (acedFindFile(L"TvxDll.Arx", dll, 256) == RTNORM) {
    CString folder = dll;
    int slash = folder.ReverseFind(L'\\');
    folder = slash >= 0 ? folder.Left(slash + 1) : CString();
    if (FILE* f = _wfopen(folder + L"cfg\\tx_scale.dat", L"rb")) {
      std::string text;
      char chunk[4096];
      size_t n;
      while ((n = fread(chunk, 1, sizeof chunk, f)) > 0 && text.size() < (1u << 20)) text.append(chunk, n);
      fclose(f);
      Tvx_ParseScaleList(text, m_cScaleSym, m_scales);
    }
  }
  return 1;
}

bool CMyPlot::SaveSettings() {
  if (m_nCurDevice >= 0 && m_nCurDevice < m_devices.GetSize()) m_strDeviceName = m_devices[m_nCurDevice]->name;
  CString root = Tvx_GetPlotRegKey();
  CTvxRegKey key;
  if (!key.Open(root, 1)) return false;
  int count = static_cast<int>(m_devices.GetSize());
  key.SetDword(L"PlotLot", count);
  key.SetString(L"PlotDef", m_strDeviceName);
  key.SetDword(L"WithFrame", m_bFrame ? 1 : 0);
  key.SetDword(L"Kiten", m_bLowerLeft ? 1 : 0);
  key.SetDword(L"AutoRate", m_bFitScale ? 1 : 0);
  key.SetDword(L"AutoCenter", m_bCentre ? 1 : 0);
  key.SetDword(L"WithPartsInfo", m_bPartsInfo ? 1 : 0);
  for (int i = 0; i < count; ++i) {
    PlotDevice* d = m_devices[i];
    d->keyPath.Format(L"%s\\Plot%02d", static_cast<const TCHAR*>(root), i);
    CTvxRegKey sub;
    if (!sub.Open(d->keyPath, 1)) continue;
    sub.SetString(L"Device", d->name);
    sub.SetString(L"PaperDef", d->paperDef);
    sub.SetString(L"PenDef", d->penDef);
    sub.SetDword(L"PaperLot", d->paperCount);
    for (int p = 0; p < kTvxMaxPapers; ++p) {
      CString name = Tvx_PaperValueName(p);
      if (p < d->paperCount && p < d->papers.GetSize() && !d->papers[p].media.IsEmpty())
        sub.SetString(name, Tvx_FormatPaperValue(d->papers[p]));
      else
        sub.DeleteValue(name);
    }
  }
  for (int i = count; i < kTvxMaxPapers; ++i) {
    CString name;
    name.Format(L"Plot%02d", i);
    CTvxRegKey::DeleteSubKey(name, key.GetHandle());
  }
  return true;
}
