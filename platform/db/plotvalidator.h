// The plot-settings validator of the host application services: the only
// writer of a layout's plot settings beside their own setters, checked against the plot-device
// catalogue (db/plotdevices.h). Failures are error statuses; nothing throws. Lengths are mm.
#pragma once

#include "db/db.h"
#include "db/dbdict.h"

class TVX_PLATFORM_API AcDbPlotSettingsValidator {
 public:
  // Device names in catalogue order ("なし" first). The texts live as long as the validator.
  Acad::ErrorStatus plotDeviceList(AcArray<const ACHAR*>& names);
  Acad::ErrorStatus plotStyleSheetList(AcArray<const ACHAR*>& names);
  // Canonical names of the media of the settings' device; eInvalidInput for a device the
  // catalogue lacks.
  Acad::ErrorStatus canonicalMediaNameList(AcDbPlotSettings* settings, AcArray<const ACHAR*>& names);
  Acad::ErrorStatus getLocaleMediaName(AcDbPlotSettings* settings, const ACHAR* canonical, const ACHAR*& locale);
  Acad::ErrorStatus refreshLists(AcDbPlotSettings* settings);
  // The device, and its medium (null: the medium kept when the device has it, else its first).
  Acad::ErrorStatus setPlotCfgName(AcDbPlotSettings* settings, const ACHAR* device, const ACHAR* media = nullptr);
  Acad::ErrorStatus setCanonicalMediaName(AcDbPlotSettings* settings, const ACHAR* media);
  Acad::ErrorStatus setPlotPaperUnits(AcDbPlotSettings* settings, AcDbPlotSettings::PlotPaperUnits units);
  Acad::ErrorStatus setCurrentStyleSheet(AcDbPlotSettings* settings, const ACHAR* name);
  Acad::ErrorStatus setPlotRotation(AcDbPlotSettings* settings, AcDbPlotSettings::PlotRotation rotation);
  Acad::ErrorStatus setPlotWindowArea(AcDbPlotSettings* settings, double xmin, double ymin, double xmax, double ymax);
  Acad::ErrorStatus setPlotType(AcDbPlotSettings* settings, AcDbPlotSettings::PlotType type);
  Acad::ErrorStatus setUseStandardScale(AcDbPlotSettings* settings, bool standard);
  // numerator paper mm for denominator drawing units; both above 0.
  Acad::ErrorStatus setCustomPrintScale(AcDbPlotSettings* settings, double numerator, double denominator);
  Acad::ErrorStatus setStdScaleType(AcDbPlotSettings* settings, AcDbPlotSettings::StdScaleType type);
  // Centred: the origin becomes (printable size - plotted size) / 2, the plotted size being the
  // window (the limits for a limits plot) at the custom scale, its sides exchanged at 90 and 270
  // degrees; a standard fit scale fills the printable area.
  Acad::ErrorStatus setPlotCentered(AcDbPlotSettings* settings, bool centred);
  Acad::ErrorStatus setPlotOrigin(AcDbPlotSettings* settings, double x, double y);

 private:
  std::vector<std::wstring> m_texts;
};

// The host's one validator. It is reached here rather than through the application services
// object so that the host headers every source includes stay as they are.
TVX_PLATFORM_API AcDbPlotSettingsValidator* tvx_plot_settings_validator();

// The printable area of a layout's medium after rotation and the plotted size in paper mm; the
// plot engine and the centring share them.
struct TvxPlotGeometry {
  double printableW = 0, printableH = 0;  // paper minus margins, turned by the rotation
  double plottedW = 0, plottedH = 0;      // the plotted area on the paper, turned likewise
  double scale = 1;                       // paper mm per drawing unit
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;  // the plotted area in the drawing
};
TVX_PLATFORM_API TvxPlotGeometry tvx_plot_geometry(const AcDbPlotSettings* settings, AcDbDatabase* db);
