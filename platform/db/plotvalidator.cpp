/*
 * Checks each requested plot setting and writes it to the settings object only when it is
 * acceptable, so a refused call leaves the settings as they were. Devices, media and style tables
 * are looked up by name in the plot-device catalogue, and the paper size and margins found there
 * are copied into the settings. The geometry function then works from those stored values, and
 * centring uses it to derive the origin. The list methods share one text buffer, so each
 * successful list call ends the life of the previous list's pointers.
 */
#include "db/plotvalidator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "db/plotdevices.h"
#include "win/crt.h"

namespace {

// Null for null settings, an unreadable device name and a device that the catalogue lacks; the
// callers answer each of these with eInvalidInput.
const TvxPlotDevice* DeviceOf(const AcDbPlotSettings* settings) {
  const ACHAR* cfg = nullptr;
  if (!settings || settings->getPlotCfgName(cfg) != Acad::eOk || !cfg) return nullptr;
  return tvx_plot_find_device(cfg);
}

// Also the null check of the setters, so it must come before any use of the settings.
bool Writable(const AcDbPlotSettings* settings) {
  return settings && settings->isWriteEnabled();
}

// Writes the device together with its medium's size and margins, so that these stay in step with
// the names. A null medium, as for a device without media, stores an empty name and zero sizes.
void SetMedium(AcDbPlotSettings* settings, const TvxPlotDevice& device, const TvxPlotMedium* m) {
  if (m)
    settings->tvxSet(device.name, m->canonical, m->width, m->height, m->left, m->bottom, m->right, m->top);
  else
    settings->tvxSet(device.name, L"", 0, 0, 0, 0, 0, 0);
}

// The four values are written together; a setter that changes one passes the current values of the
// other three.
void SetEnums(AcDbPlotSettings* s, int units, int rotation, int type, int stdScale) {
  s->tvxSetEnums(units, rotation, type, stdScale);
}

}  // namespace

AcDbPlotSettingsValidator* tvx_plot_settings_validator() {
  static AcDbPlotSettingsValidator validator;
  return &validator;
}

// The pointers are taken in a second loop, once m_texts has stopped growing, because growth can
// move the strings and leave earlier pointers dangling.
Acad::ErrorStatus AcDbPlotSettingsValidator::plotDeviceList(AcArray<const ACHAR*>& names) {
  names.setLogicalLength(0);
  m_texts.clear();
  for (const TvxPlotDevice& d : tvx_plot_catalogue().devices) m_texts.push_back(d.name);
  for (const std::wstring& t : m_texts) names.append(t.c_str());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::plotStyleSheetList(AcArray<const ACHAR*>& names) {
  names.setLogicalLength(0);
  m_texts.clear();
  for (const std::wstring& s : tvx_plot_catalogue().styles) m_texts.push_back(s);
  for (const std::wstring& t : m_texts) names.append(t.c_str());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::canonicalMediaNameList(AcDbPlotSettings* settings,
                                                                    AcArray<const ACHAR*>& names) {
  // Emptied before the device check, so a failed call leaves no old names in the list.
  names.setLogicalLength(0);
  const TvxPlotDevice* device = DeviceOf(settings);
  if (!device) return Acad::eInvalidInput;
  m_texts.clear();
  for (const TvxPlotMedium& m : device->media) m_texts.push_back(m.canonical);
  for (const std::wstring& t : m_texts) names.append(t.c_str());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::getLocaleMediaName(AcDbPlotSettings* settings, const ACHAR* canonical,
                                                                const ACHAR*& locale) {
  locale = nullptr;
  const TvxPlotDevice* device = DeviceOf(settings);
  if (!device || !canonical) return Acad::eInvalidInput;
  const TvxPlotMedium* m = tvx_plot_find_medium(*device, canonical);
  if (!m) return Acad::eInvalidInput;
  // Points into the catalogue, not into m_texts, so later list calls do not disturb it.
  locale = m->locale.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::refreshLists(AcDbPlotSettings* settings) {
  // The catalogue is read once per process: it does not change under a running host.
  return settings ? Acad::eOk : Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setPlotCfgName(AcDbPlotSettings* settings, const ACHAR* name,
                                                            const ACHAR* media) {
  if (!Writable(settings) || !name) return Acad::eInvalidInput;
  const TvxPlotDevice* device = tvx_plot_find_device(name);
  if (!device) return Acad::eInvalidInput;
  // Stays null only when the device has no media at all; a named medium that the device lacks is
  // an error, not a reason to fall back.
  const TvxPlotMedium* m = nullptr;
  if (media && *media) {
    m = tvx_plot_find_medium(*device, media);
    if (!m) return Acad::eInvalidInput;
  } else {
    const ACHAR* kept = nullptr;
    settings->getCanonicalMediaName(kept);
    // The kept medium is looked up again on the new device, since the same name may have other
    // margins there.
    if (kept && *kept) m = tvx_plot_find_medium(*device, kept);
    if (!m && !device->media.empty()) m = &device->media.front();
  }
  SetMedium(settings, *device, m);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setCanonicalMediaName(AcDbPlotSettings* settings, const ACHAR* media) {
  if (!Writable(settings) || !media) return Acad::eInvalidInput;
  const TvxPlotDevice* device = DeviceOf(settings);
  if (!device) return Acad::eInvalidInput;
  const TvxPlotMedium* m = tvx_plot_find_medium(*device, media);
  if (!m) return Acad::eInvalidInput;
  SetMedium(settings, *device, m);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setPlotPaperUnits(AcDbPlotSettings* s,
                                                               AcDbPlotSettings::PlotPaperUnits units) {
  // The range test relies on kInches and kPixels being the first and last values of the
  // enumeration.
  if (!Writable(s) || units < AcDbPlotSettings::kInches || units > AcDbPlotSettings::kPixels)
    return Acad::eInvalidInput;
  SetEnums(s, units, s->plotRotation(), s->plotType(), s->stdScaleType());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setCurrentStyleSheet(AcDbPlotSettings* s, const ACHAR* name) {
  if (!Writable(s) || !name) return Acad::eInvalidInput;
  for (const std::wstring& style : tvx_plot_catalogue().styles)
    if (_wcsicmp(style.c_str(), name) == 0) {
      // Stores the catalogue's spelling of the name, not the caller's.
      s->tvxSetStyleSheet(style);
      return Acad::eOk;
    }
  return Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setPlotRotation(AcDbPlotSettings* s,
                                                             AcDbPlotSettings::PlotRotation rotation) {
  // A caller's value outside the enumeration is refused: it is read as its integer, never as the
  // enumeration (which has no such value).
  int value = 0;
  // memcpy below copies exactly one int, so the enumeration must have that size.
  static_assert(sizeof value == sizeof rotation);
  std::memcpy(&value, &rotation, sizeof value);
  if (!Writable(s) || value < AcDbPlotSettings::k0degrees || value > AcDbPlotSettings::k270degrees)
    return Acad::eInvalidInput;
  SetEnums(s, s->plotPaperUnits(), rotation, s->plotType(), s->stdScaleType());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setPlotWindowArea(AcDbPlotSettings* s, double xmin, double ymin,
                                                               double xmax, double ymax) {
  if (!Writable(s)) return Acad::eInvalidInput;
  // NaN and infinity are refused before min and max, which cannot order NaN.
  for (double v : {xmin, ymin, xmax, ymax})
    if (!std::isfinite(v)) return Acad::eInvalidInput;
  // The corners may come in any order: (10, 50) and (0, 20) are stored as (0, 20) to (10, 50).
  s->tvxSetWindow(std::min(xmin, xmax), std::min(ymin, ymax), std::max(xmin, xmax), std::max(ymin, ymax));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setPlotType(AcDbPlotSettings* s, AcDbPlotSettings::PlotType type) {
  if (!Writable(s) || type < AcDbPlotSettings::kDisplay || type > AcDbPlotSettings::kLayout) return Acad::eInvalidInput;
  SetEnums(s, s->plotPaperUnits(), s->plotRotation(), type, s->stdScaleType());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setUseStandardScale(AcDbPlotSettings* s, bool standard) {
  if (!Writable(s)) return Acad::eInvalidInput;
  s->tvxSetFlag(16, standard);
  return Acad::eOk;
}

// tvx_plot_geometry reads this scale only while useStandardScale() is false.
Acad::ErrorStatus AcDbPlotSettingsValidator::setCustomPrintScale(AcDbPlotSettings* s, double numerator,
                                                                 double denominator) {
  if (!Writable(s) || !std::isfinite(numerator) || !std::isfinite(denominator) || numerator <= 0 || denominator <= 0)
    return Acad::eInvalidInput;
  s->tvxSetScale(numerator, denominator);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setStdScaleType(AcDbPlotSettings* s,
                                                             AcDbPlotSettings::StdScaleType type) {
  // Only fit and 1:1 are accepted, the two standard scales that tvx_plot_geometry works out.
  if (!Writable(s) || (type != AcDbPlotSettings::kScaleToFit && type != AcDbPlotSettings::k1_1))
    return Acad::eInvalidInput;
  s->tvxSetFlag(16, true);
  SetEnums(s, s->plotPaperUnits(), s->plotRotation(), s->plotType(), type);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setPlotCentered(AcDbPlotSettings* s, bool centred) {
  if (!Writable(s)) return Acad::eInvalidInput;
  s->tvxSetFlag(4, centred);
  if (centred) {
    // Uses the settings as they stand now, so medium, rotation, area and scale should be set
    // before centring. A 200 x 100 plot on a printable 410 x 287 gets the origin (105, 93.5); a
    // plot larger than the paper gets a negative one. Switching centring off skips this step.
    TvxPlotGeometry g = tvx_plot_geometry(s, s->database());
    s->tvxSetOrigin((g.printableW - g.plottedW) / 2, (g.printableH - g.plottedH) / 2);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPlotSettingsValidator::setPlotOrigin(AcDbPlotSettings* s, double x, double y) {
  if (!Writable(s) || !std::isfinite(x) || !std::isfinite(y)) return Acad::eInvalidInput;
  s->tvxSetOrigin(x, y);
  return Acad::eOk;
}

// The settings must not be null. db may be null; a plot type other than a window then has an empty
// area at 0.
TvxPlotGeometry tvx_plot_geometry(const AcDbPlotSettings* s, AcDbDatabase* db) {
  TvxPlotGeometry g;
  double w = 0, h = 0, ml = 0, mb = 0, mr = 0, mt = 0;
  s->getPlotPaperSize(w, h);
  s->getPlotPaperMargins(ml, mb, mr, mt);
  bool odd = s->plotRotation() == AcDbPlotSettings::k90degrees || s->plotRotation() == AcDbPlotSettings::k270degrees;
  // A quarter turn exchanges the printable sides: 420 x 297 paper with margins of 5 all round
  // gives 410 x 287 upright and 287 x 410 at 90 degrees. Margins wider than the paper give 0, not
  // a negative size.
  g.printableW = std::max(0.0, odd ? h - mb - mt : w - ml - mr);
  g.printableH = std::max(0.0, odd ? w - ml - mr : h - mb - mt);
  if (s->plotType() == AcDbPlotSettings::kWindow) {
    // Every plot type other than a window takes the drawing limits.
    s->getPlotWindowArea(g.xmin, g.ymin, g.xmax, g.ymax);
  } else if (db) {
    g.xmin = db->limmin().x, g.ymin = db->limmin().y, g.xmax = db->limmax().x, g.ymax = db->limmax().y;
  }
  double dw = std::fabs(g.xmax - g.xmin), dh = std::fabs(g.ymax - g.ymin);
  if (s->useStandardScale()) {
    // The smaller ratio makes both sides fit: an area of 1000 x 500 on 410 x 287 gives min(0.41,
    // 0.574) = 0.41, plotted as 410 x 205. An area without width or height would divide by zero,
    // so it falls through to scale 1.
    if (s->stdScaleType() == AcDbPlotSettings::kScaleToFit && dw > 0 && dh > 0)
      g.scale = std::min(g.printableW / dw, g.printableH / dh);
    else
      g.scale = 1;
  } else {
    double num = 1, den = 1;
    s->getCustomPrintScale(num, den);
    g.scale = den > 0 ? num / den : 1;
  }
  g.plottedW = dw * g.scale;
  g.plottedH = dh * g.scale;
  return g;
}
