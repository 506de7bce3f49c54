// The platform's plot layer: the device catalogue, the plot-settings validator and its centring,
// and the plot engine behind PLOT, -PLOT and PREVIEW (files, pixels, the printer and plot.log).
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "db/plotdevices.h"
#include "db/plotvalidator.h"
#include "ed/plotengine.h"
#include "ge/text_metrics.h"
#include "host.h"
#include "mfc/print.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(PlotCatalogue, ShippedDevicesMediaAndStyleTables) {
  const TvxPlotCatalogue& c = tvx_plot_catalogue();
  ASSERT_EQ(tvx_plot_catalogue_error(), "");
  ASSERT_EQ(c.devices.size(), 4u);
  EXPECT_EQ(c.devices[0].name, L"なし");
  EXPECT_EQ(c.devices[1].name, L"DWG To PDF.pc3");
  EXPECT_EQ(c.devices[1].kind, TvxPlotDeviceKind::kPdf);
  EXPECT_EQ(c.devices[2].name, L"PublishToWeb PNG.pc3");
  EXPECT_EQ(c.devices[2].kind, TvxPlotDeviceKind::kPng);
  EXPECT_EQ(c.devices[3].name, L"TVX Printer");
  EXPECT_EQ(c.devices[3].kind, TvxPlotDeviceKind::kPrinter);
  EXPECT_EQ((std::vector<std::wstring>{L"acad.ctb", L"monochrome.ctb"}), c.styles);
  const TvxPlotMedium* a3 = tvx_plot_find_medium(c.devices[1], L"a3_420x297");
  ASSERT_NE(a3, nullptr);
  EXPECT_EQ(a3->locale, L"A3 (420.00 x 297.00 mm)");
  EXPECT_EQ(a3->width, 420);
  EXPECT_EQ(a3->height, 297);
  EXPECT_EQ(a3->left, 5.0);
  EXPECT_EQ(c.devices[1].media.size(), 7u);
  EXPECT_EQ(c.devices[2].media[0].top, 0.0);
  ASSERT_EQ(c.devices[3].media.size(), 2u);
  EXPECT_EQ(c.devices[3].media[1].canonical, L"A4_297x210");
  EXPECT_EQ(c.devices[3].media[1].bottom, 4.0);
}

TEST(PlotCatalogue, DamagedTextIsRefusedWithItsLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"media\tA\tA\t1\t1\t0\t0\t0\t0\n", "line 1: a medium before any device"},
      {"device\tX\tplotter\n", "line 1: unknown device kind \"plotter\""},
      {"# c\ndevice\tX\tpdf\nmedia\tA\tA\t10\tx\t0\t0\t0\t0\n", "line 3: \"x\" is no length"},
      {"device\tX\tpdf\nmedia\tA\tA\t10\t10\t5\t0\t5\t0\n", "line 2: the margins leave no printable area"},
      {"device\tX\tpdf\nmedia\tA\tA\t0\t10\t0\t0\t0\t0\n", "line 2: a medium has no size"},
      {"device\tX\tpdf\ndevice\tx\tpng\n", "line 2: device named twice"},
      {"device\tX\tpdf\nmedia\tA\tA\t10\n", "line 2: a media line holds eight fields"},
      {"printer\tX\n", "line 1: unknown record \"printer\""},
      {"device\tX\tpdf\nmedia\tA\tA\tnan\t10\t0\t0\t0\t0\n", "line 2: \"nan\" is no length"},
  };
  for (const auto& c : cases) {
    TvxPlotCatalogue out;
    out.styles.push_back(L"kept");
    std::string error;
    EXPECT_FALSE(tvx_plot_parse_catalogue(c.text, &out, &error)) << c.text;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(out.styles.size(), 1u);  // untouched
  }
}

TEST(PlotCatalogue, ADamagedFileLeavesTheNoDeviceEntryAlone) {
  std::string file = tvxtest::WriteFile(tvxtest::SandboxDir() + "/bad.txt", "device\tX\tnothing\n");
  tvx_plot_set_catalogue_file(file);
  ASSERT_EQ(tvx_plot_catalogue().devices.size(), 1u);
  EXPECT_EQ(tvx_plot_catalogue().devices[0].name, L"なし");
  EXPECT_NE(tvx_plot_catalogue_error().find("unknown device kind"), std::string::npos);
  tvx_plot_set_catalogue_file(tvxtest::SandboxDir() + "/missing.txt");
  EXPECT_NE(tvx_plot_catalogue_error().find("cannot be read"), std::string::npos);
  tvx_plot_set_catalogue_file("");
  EXPECT_EQ(tvx_plot_catalogue().devices.size(), 4u);
}

class PlotValidator : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_ = new AcDbPlotSettings();  // not in a database: open for write as created
    v_ = tvx_plot_settings_validator();
  }
  void TearDown() override { delete settings_; }
  AcDbPlotSettings* settings_ = nullptr;
  AcDbPlotSettingsValidator* v_ = nullptr;
};

TEST_F(PlotValidator, CallsCheckedAgainstTheCatalogue) {
  using S = AcDbPlotSettings;
  EXPECT_EQ(v_->setPlotCfgName(settings_, L"no such device"), Acad::eInvalidInput);
  const ACHAR* cfg = nullptr;
  settings_->getPlotCfgName(cfg);
  EXPECT_STREQ(cfg, L"none_device");
  ASSERT_EQ(v_->setPlotCfgName(settings_, L"dwg to pdf.pc3"), Acad::eOk);
  settings_->getPlotCfgName(cfg);
  EXPECT_STREQ(cfg, L"DWG To PDF.pc3");
  const ACHAR* media = nullptr;
  settings_->getCanonicalMediaName(media);
  EXPECT_STREQ(media, L"A0_1189x841");  // the first medium when none was set
  EXPECT_EQ(v_->setCanonicalMediaName(settings_, L"Letter"), Acad::eInvalidInput);
  ASSERT_EQ(v_->setCanonicalMediaName(settings_, L"A3_420x297"), Acad::eOk);
  double w = 0, h = 0, l = 0, b = 0, r = 0, t = 0;
  settings_->getPlotPaperSize(w, h);
  settings_->getPlotPaperMargins(l, b, r, t);
  EXPECT_EQ(w, 420);
  EXPECT_EQ(h, 297);
  EXPECT_EQ(l + b + r + t, 20);
  // The medium stays with a device that has it.
  ASSERT_EQ(v_->setPlotCfgName(settings_, L"PublishToWeb PNG.pc3"), Acad::eOk);
  settings_->getCanonicalMediaName(media);
  EXPECT_STREQ(media, L"A3_420x297");
  settings_->getPlotPaperMargins(l, b, r, t);
  EXPECT_EQ(l + b + r + t, 0);
  AcArray<const ACHAR*> names;
  ASSERT_EQ(v_->canonicalMediaNameList(settings_, names), Acad::eOk);
  EXPECT_EQ(names.length(), 7);
  const ACHAR* locale = nullptr;
  ASSERT_EQ(v_->getLocaleMediaName(settings_, L"B5_257x182", locale), Acad::eOk);
  EXPECT_STREQ(locale, L"B5 (257.00 x 182.00 mm)");
  EXPECT_EQ(v_->getLocaleMediaName(settings_, L"B6", locale), Acad::eInvalidInput);
  EXPECT_EQ(v_->setCurrentStyleSheet(settings_, L"grey.ctb"), Acad::eInvalidInput);
  EXPECT_EQ(v_->setCurrentStyleSheet(settings_, L"Monochrome.ctb"), Acad::eOk);
  EXPECT_EQ(v_->setCustomPrintScale(settings_, 1, 0), Acad::eInvalidInput);
  EXPECT_EQ(v_->setPlotRotation(settings_, static_cast<S::PlotRotation>(4)), Acad::eInvalidInput);
  EXPECT_EQ(v_->setPlotType(settings_, S::kWindow), Acad::eOk);
  EXPECT_EQ(settings_->plotType(), S::kWindow);
  EXPECT_EQ(v_->setStdScaleType(settings_, S::kScaleToFit), Acad::eOk);
  EXPECT_TRUE(settings_->useStandardScale());
  EXPECT_EQ(v_->setUseStandardScale(settings_, false), Acad::eOk);
  EXPECT_FALSE(settings_->useStandardScale());
  EXPECT_EQ(v_->setPlotCfgName(nullptr, L"DWG To PDF.pc3"), Acad::eInvalidInput);
}

TEST_F(PlotValidator, CentringPlacesTheWindowInTheMiddleOfThePrintableArea) {
  using S = AcDbPlotSettings;
  ASSERT_EQ(v_->setPlotCfgName(settings_, L"DWG To PDF.pc3", L"A3_420x297"), Acad::eOk);
  v_->setPlotType(settings_, S::kWindow);
  v_->setPlotWindowArea(settings_, 0, 0, 400, 200);
  v_->setUseStandardScale(settings_, false);
  const struct {
    int rotation;
    double scale;  // drawing units per paper millimetre
    double x, y;
  } cases[] = {
      {0, 1, 5, 43.5},      // printable 410 x 287
      {0, 2, 105, 93.5},    // half the size on the paper
      {1, 2, 43.5, 155},    // turned: printable 287 x 410
      {2, 2, 105, 93.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rotation << " at 1:" << c.scale);
    v_->setPlotRotation(settings_, static_cast<S::PlotRotation>(c.rotation));
    v_->setCustomPrintScale(settings_, 1, c.scale);
    ASSERT_EQ(v_->setPlotCentered(settings_, true), Acad::eOk);
    EXPECT_TRUE(settings_->plotCentered());
    double x = 0, y = 0;
    settings_->getPlotOrigin(x, y);
    EXPECT_NEAR(x, c.x, 1e-9);
    EXPECT_NEAR(y, c.y, 1e-9);
  }
  v_->setPlotCentered(settings_, false);
  EXPECT_FALSE(settings_->plotCentered());
}

// A drawing plotted through the host commands.
class PlotEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    spool_ = tvxtest::SandboxDir() + "/spool";
    tvx_print_set_spool_dir(spool_);
    db_ = acdbHostApplicationServices()->workingDatabase();
  }
  void TearDown() override { tvx_app_quit(); }

  AcDbObjectId Add(AcDbEntity* e, bool defaults = true) {
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, db_->modelSpaceId(), AcDb::kForWrite);
    AcDbObjectId id;
    if (defaults) e->setDatabaseDefaults(db_);
    ms->appendAcDbEntity(id, e);
    e->close();
    ms->close();
    return id;
  }
  void Square(double x, double y, double side) {
    AcGePoint3d p[4] = {{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}};
    for (int i = 0; i < 4; ++i) Add(new AcDbLine(p[i], p[(i + 1) % 4]));
  }
  // The model layout set for a 1:1 window plot of (0,0)-(w,h) on the medium.
  void SetPlot(const wchar_t* device, const wchar_t* media, double w, double h, int rotation = 0) {
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db_->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbObjectId layoutId = ms->getLayoutId();
    ms->close();
    AcDbLayout* layout = nullptr;
    ASSERT_EQ(acdbOpenObject(layout, layoutId, AcDb::kForWrite), Acad::eOk);
    AcDbPlotSettingsValidator* v = tvx_plot_settings_validator();
    ASSERT_EQ(v->setPlotCfgName(layout, device, media), Acad::eOk);
    v->setPlotWindowArea(layout, 0, 0, w, h);
    v->setPlotType(layout, AcDbPlotSettings::kWindow);
    v->setUseStandardScale(layout, false);
    v->setCustomPrintScale(layout, 1, 1);
    v->setPlotRotation(layout, static_cast<AcDbPlotSettings::PlotRotation>(rotation));
    v->setPlotOrigin(layout, 0, 0);
    v->setCurrentStyleSheet(layout, L"monochrome.ctb");
    layout->close();
  }
  std::string LogText() { return tvxtest::ReadFile(spool_ + "/plot.log"); }
  // A line type of a 10 dash and a 10 gap, the dash carrying a text or a shape of `style` at
  // `scale` and `offset`, on a horizontal line (50,140)-(150,140) and a vertical one
  // (200,50)-(200,150).
  void DashElementLines(const wchar_t* text, int shape, AcDbObjectId style, double scale,
                        AcGeVector2d offset) {
    auto* lt = new AcDbLinetypeTableRecord();
    lt->setName(L"TESTELEMENT");
    lt->setNumDashes(2);
    lt->setDashLengthAt(0, 10);
    lt->setDashLengthAt(1, -10);
    lt->setTextAt(0, text);
    lt->setShapeNumberAt(0, shape);
    lt->setShapeStyleAt(0, style);
    lt->setShapeScaleAt(0, scale);
    lt->setShapeOffsetAt(0, offset);
    lt->setPatternLength(20);
    AcDbLinetypeTable* types = nullptr;
    ASSERT_EQ(db_->getLinetypeTable(types, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId ltId;
    ASSERT_EQ(types->add(ltId, lt), Acad::eOk);
    lt->close();
    types->close();
    for (auto [a, b] : {std::pair{AcGePoint3d(50, 140, 0), AcGePoint3d(150, 140, 0)},
                        {AcGePoint3d(200, 50, 0), AcGePoint3d(200, 150, 0)}}) {
      auto* line = new AcDbLine(a, b);
      line->setDatabaseDefaults(db_);
      line->setLinetype(ltId);
      Add(line, false);
    }
  }

  // The model plotted 1:1 on an A4 sheet without margins at 100 dots an inch, to look at its pixels.
  class Picture {
   public:
    // `dx`, `dy`: where the model's origin lands on the paper (a printer's margins move it).
    explicit Picture(const std::string& file, double dx = 0, double dy = 0)
        : png_(cairo_image_surface_create_from_png(file.c_str())), dx_(dx), dy_(dy) {}
    ~Picture() { cairo_surface_destroy(png_); }
    bool ok() const { return cairo_surface_status(png_) == CAIRO_STATUS_SUCCESS; }
    // Dark pixels in the rectangle of paper millimetres.
    int DarkIn(double x0, double y0, double x1, double y1) const {
      if (!ok()) return 0;
      int w = cairo_image_surface_get_width(png_), h = cairo_image_surface_get_height(png_);
      int px0 = std::max(0, Px(x0)), px1 = std::min(w - 1, Px(x1));
      int py0 = std::max(0, Py(y1)), py1 = std::min(h - 1, Py(y0));
      int n = 0;
      for (int y = py0; y <= py1; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(png_) +
                                                                 y * cairo_image_surface_get_stride(png_));
        for (int x = px0; x <= px1; ++x) n += (row[x] & 0xFFFFFF) != 0xFFFFFF;
      }
      return n;
    }
    // The box of the dark pixels in paper millimetres (x0, y0, x1, y1); all zero when none.
    std::array<double, 4> DarkBox() const {
      std::array<double, 4> box{0, 0, 0, 0};
      if (!ok()) return box;
      int w = cairo_image_surface_get_width(png_), h = cairo_image_surface_get_height(png_);
      int x0 = w, y0 = h, x1 = -1, y1 = -1;
      for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(png_) +
                                                                 y * cairo_image_surface_get_stride(png_));
        for (int x = 0; x < w; ++x)
          if ((row[x] & 0xFFFFFF) != 0xFFFFFF) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
      if (x1 < 0) return box;
      const double mm = 25.4 / 100;
      return {x0 * mm - dx_, 210 - (y1 + 1) * mm - dy_, (x1 + 1) * mm - dx_, 210 - y0 * mm - dy_};
    }
    // Whether the dark pixels in the rectangle outline a box, as a font draws a character it lacks:
    // each edge of their bounds dark along nearly all its length.
    bool Boxed(double x0, double y0, double x1, double y1) const {
      if (!ok()) return false;
      int w = cairo_image_surface_get_width(png_), h = cairo_image_surface_get_height(png_);
      int px0 = std::max(0, Px(x0)), px1 = std::min(w - 1, Px(x1));
      int py0 = std::max(0, Py(y1)), py1 = std::min(h - 1, Py(y0));
      auto dark = [&](int x, int y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(png_) +
                                                                 y * cairo_image_surface_get_stride(png_));
        return (row[x] & 0xFFFFFF) != 0xFFFFFF;
      };
      int bx0 = w, by0 = h, bx1 = -1, by1 = -1;
      for (int y = py0; y <= py1; ++y)
        for (int x = px0; x <= px1; ++x)
          if (dark(x, y))
            bx0 = std::min(bx0, x), bx1 = std::max(bx1, x), by0 = std::min(by0, y), by1 = std::max(by1, y);
      if (bx1 - bx0 < 3 || by1 - by0 < 3) return false;
      // An edge is drawn where the pixel on it, or the one just inside, is dark.
      auto drawn = [&](int n, auto at) {
        int hits = 0;
        for (int i = 0; i < n; ++i) hits += at(i);
        return hits >= n * 9 / 10;
      };
      int cols = bx1 - bx0 + 1, rows = by1 - by0 + 1;
      return drawn(cols, [&](int i) { return dark(bx0 + i, by0) || dark(bx0 + i, by0 + 1); }) &&
             drawn(cols, [&](int i) { return dark(bx0 + i, by1) || dark(bx0 + i, by1 - 1); }) &&
             drawn(rows, [&](int i) { return dark(bx0, by0 + i) || dark(bx0 + 1, by0 + i); }) &&
             drawn(rows, [&](int i) { return dark(bx1, by0 + i) || dark(bx1 - 1, by0 + i); });
    }
    // The height of the dark pixels in the rectangle, in millimetres; 0 when none.
    double DarkHeight(double x0, double y0, double x1, double y1) const {
      double top = y0, bottom = y1;
      const double step = 25.4 / 100;
      for (double y = y0; y <= y1; y += step)
        if (DarkIn(x0, y, x1, y) > 0) bottom = std::min(bottom, y), top = std::max(top, y);
      return top >= bottom ? top - bottom + step : 0;
    }
    // A dark pixel within a third of a millimetre of the point.
    bool Dark(double xMm, double yMm) const { return DarkIn(xMm - 0.3, yMm - 0.3, xMm + 0.3, yMm + 0.3) > 0; }

   private:
    int Px(double xMm) const { return static_cast<int>((xMm + dx_) * 100 / 25.4); }
    int Py(double yMm) const { return static_cast<int>((210 - yMm - dy_) * 100 / 25.4); }
    cairo_surface_t* png_;
    double dx_, dy_;
  };
  std::unique_ptr<Picture> PlotA4(const char* name) {
    SetPlot(L"PublishToWeb PNG.pc3", L"A4_297x210", 297, 210);
    std::string out = tvxtest::SandboxDir() + "/" + name + ".png";
    std::wstring quoted = L"\"" + tvx_to_windows(out) + L"\"";
    EXPECT_EQ(acedCommandS(RTSTR, L".-PLOT", RTSTR, L"N", RTSTR, L"", RTSTR, L"", RTSTR, L"", RTSTR, quoted.c_str(),
                           RTSTR, L"N", RTSTR, L"Y", RTNONE),
              RTNORM)
        << tvx_to_utf8(tvx_transcript());
    auto picture = std::make_unique<Picture>(out);
    EXPECT_TRUE(picture->ok());
    return picture;
  }
  // The same through the printer: its job's page as a picture (the PDF at 100 dots an inch).
  std::unique_ptr<Picture> PrintA4(const char* name) {
    SetPlot(L"TVX Printer", L"A4_297x210", 297, 210);
    tvx_print_clear_jobs();
    EXPECT_EQ(acedCommandS(RTSTR, L"PLOT", RTSTR, L"N", RTSTR, L"", RTSTR, L"", RTSTR, L"", RTSTR, L"N", RTSTR, L"",
                           RTSTR, L"Y", RTNONE),
              RTNORM)
        << tvx_to_utf8(tvx_transcript());
    std::vector<TvxPrintJob> jobs = tvx_print_jobs();
    std::string png = tvxtest::SandboxDir() + "/" + name;
    if (jobs.size() == 1) {
      std::string command = "pdftoppm -r 100 -png -singlefile '" + jobs[0].file + "' '" + png + "'";
      EXPECT_EQ(std::system(command.c_str()), 0) << command;
    } else {
      ADD_FAILURE() << jobs.size() << " print jobs";
    }
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, db_->modelSpaceId(), AcDb::kForRead);
    AcDbLayout* layout = nullptr;
    acdbOpenObject(layout, ms->getLayoutId(), AcDb::kForRead);
    ms->close();
    double ml = 0, mb = 0, mr = 0, mt = 0;
    layout->getPlotPaperMargins(ml, mb, mr, mt);
    layout->close();
    auto picture = std::make_unique<Picture>(png + ".png", ml, mb);
    EXPECT_TRUE(picture->ok());
    return picture;
  }

  AcDbDatabase* db_ = nullptr;
  std::string spool_;
};

TEST_F(PlotEngine, FileDeviceTokensWriteAOnePagePdfOfTheMedium) {
  Square(100, 100, 50);
  SetPlot(L"DWG To PDF.pc3", L"A3_420x297", 420, 297);
  std::string out = tvxtest::SandboxDir() + "/plan.pdf";
  std::wstring quoted = L"\"" + tvx_to_windows(out) + L"\"";
  ASSERT_EQ(acedCommandS(RTSTR, L"FILEDIA", RTSTR, L"0", RTSTR, L".-PLOT", RTSTR, L"N", RTSTR, L"", RTSTR, L"", RTSTR,
                         L"", RTSTR, quoted.c_str(), RTSTR, L"N", RTSTR, L"Y", RTSTR, L"FILEDIA", RTSTR, L"1", RTNONE),
            RTNORM)
      << tvx_to_utf8(tvx_transcript());
  std::string pdf = tvxtest::ReadFile(out);
  ASSERT_FALSE(pdf.empty());
  double w = 0, h = 0;
  std::size_t box = pdf.find("/MediaBox [ 0 0 ");
  ASSERT_NE(box, std::string::npos);
  ASSERT_EQ(std::sscanf(pdf.c_str() + box, "/MediaBox [ 0 0 %lf %lf", &w, &h), 2);
  EXPECT_NEAR(w, 1190.55, 0.005);  // 420 x 297 mm in points
  EXPECT_NEAR(h, 841.89, 0.005);
  EXPECT_NE(pdf.find("/Count 1"), std::string::npos);
  EXPECT_FALSE(fs::exists(out + ".part"));
  std::string log = LogText();
  EXPECT_NE(log.find("device=\"DWG To PDF.pc3\" media=\"A3_420x297\" rotation=0 window=0,0,420,297 scale=1"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("style=\"monochrome.ctb\" objects=4 output=\"" + out + "\""), std::string::npos) << log;
}

TEST_F(PlotEngine, ASquareLandsOnTheExpectedPngPixels) {
  Square(100, 50, 50);  // 100..150 x 50..100 mm on an A4 sheet without margins, 100 dots an inch
  auto* fill = new AcDbHatch();  // a solid disc of radius 20 at (220, 75): two half-circle bulges
  fill->setPattern(AcDbHatch::kPreDefined, L"SOLID");
  AcGePoint2dArray loop;
  loop.append(AcGePoint2d(200, 75));
  loop.append(AcGePoint2d(240, 75));
  AcGeDoubleArray bulges;
  bulges.append(1);
  bulges.append(1);
  fill->appendLoop(1, loop, bulges);
  Add(fill);
  SetPlot(L"PublishToWeb PNG.pc3", L"A4_297x210", 297, 210);
  std::string out = tvxtest::SandboxDir() + "/square.png";
  std::wstring quoted = L"\"" + tvx_to_windows(out) + L"\"";
  ASSERT_EQ(acedCommandS(RTSTR, L"-PLOT", RTSTR, L"N", RTSTR, L"", RTSTR, L"", RTSTR, L"", RTSTR, quoted.c_str(), RTSTR,
                         L"N", RTSTR, L"Y", RTNONE),
            RTNORM)
      << tvx_to_utf8(tvx_transcript());
  cairo_surface_t* png = cairo_image_surface_create_from_png(out.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 1169);  // 297 mm
  EXPECT_EQ(cairo_image_surface_get_height(png), 827);  // 210 mm
  auto dark = [&](double xMm, double yMm) {
    int x = static_cast<int>(xMm * 100 / 25.4), y = static_cast<int>((210 - yMm) * 100 / 25.4);
    const unsigned char* row = cairo_image_surface_get_data(png) + y * cairo_image_surface_get_stride(png);
    std::uint32_t px = reinterpret_cast<const std::uint32_t*>(row)[x];
    return (px & 0xFFFFFF) != 0xFFFFFF;
  };
  EXPECT_TRUE(dark(100, 75));   // left side
  EXPECT_TRUE(dark(150, 75));   // right side
  EXPECT_TRUE(dark(125, 50));   // bottom
  EXPECT_TRUE(dark(125, 100));  // top
  EXPECT_FALSE(dark(125, 75));  // inside
  EXPECT_FALSE(dark(90, 75));   // outside
  EXPECT_FALSE(dark(160, 110));
  EXPECT_TRUE(dark(220, 75));   // the disc's centre
  EXPECT_TRUE(dark(220, 92));   // near its top
  EXPECT_FALSE(dark(220, 98));  // beyond it
  EXPECT_FALSE(dark(236, 91));  // outside the disc, inside its box
  cairo_surface_destroy(png);
}

TEST_F(PlotEngine, LayersOffFrozenOrNotPlottableAndInvisibleEntitiesAreLeftOut) {
  AcDbLayerTable* table = nullptr;
  db_->getLayerTable(table, AcDb::kForWrite);
  const wchar_t* names[] = {L"OFF", L"FROZEN", L"NOPLOT"};
  AcDbObjectId ids[3];
  for (int i = 0; i < 3; ++i) {
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(names[i]);
    if (i == 0) layer->setIsOff(true);
    if (i == 1) layer->setIsFrozen(true);
    if (i == 2) layer->setIsPlottable(false);
    table->add(ids[i], layer);
    layer->close();
  }
  table->close();
  for (AcDbObjectId id : ids) {
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0));
    line->setDatabaseDefaults(db_);
    line->setLayer(id);
    Add(line, false);
  }
  auto* hidden = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  hidden->setVisibility(AcDb::kInvisible);
  Add(hidden);
  Add(new AcDbCircle(AcGePoint3d(50, 50, 0), AcGeVector3d::kZAxis, 10));
  SetPlot(L"DWG To PDF.pc3", L"A4_297x210", 297, 210);
  std::string out = tvxtest::SandboxDir() + "/layers.pdf";
  std::wstring quoted = L"\"" + tvx_to_windows(out) + L"\"";
  ASSERT_EQ(acedCommandS(RTSTR, L".-PLOT", RTSTR, L"N", RTSTR, L"", RTSTR, L"", RTSTR, L"", RTSTR, quoted.c_str(),
                         RTSTR, L"N", RTSTR, L"Y", RTNONE),
            RTNORM);
  EXPECT_NE(LogText().find("objects=1 "), std::string::npos) << LogText();
}

// A text plots as it reads: its %% codes and an MTEXT's format codes give the same pixels as the
// plain characters they stand for (the diameter as the font's slashed O, which it has), and an
// MTEXT's second line lands 5/3 of its height lower.
TEST_F(PlotEngine, TextsPlotTheirCharactersNotTheirCodes) {
  auto plot = [&](AcDbEntity* e, const char* name) {
    AcDbObjectId id = Add(e, !AcDbMText::cast(e));
    SetPlot(L"PublishToWeb PNG.pc3", L"A4_297x210", 297, 210);
    std::string out = tvxtest::SandboxDir() + "/" + name + ".png";
    std::wstring quoted = L"\"" + tvx_to_windows(out) + L"\"";
    EXPECT_EQ(acedCommandS(RTSTR, L".-PLOT", RTSTR, L"N", RTSTR, L"", RTSTR, L"", RTSTR, L"", RTSTR, quoted.c_str(),
                           RTSTR, L"N", RTSTR, L"Y", RTNONE),
              RTNORM);
    AcDbEntity* gone = nullptr;
    if (acdbOpenObject(gone, id, AcDb::kForWrite) == Acad::eOk) {
      gone->erase();
      gone->close();
    }
    cairo_surface_t* png = cairo_image_surface_create_from_png(out.c_str());
    std::string pixels;
    if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
      cairo_surface_flush(png);
      pixels.assign(reinterpret_cast<const char*>(cairo_image_surface_get_data(png)),
                    static_cast<std::size_t>(cairo_image_surface_get_stride(png)) * cairo_image_surface_get_height(png));
    }
    cairo_surface_destroy(png);
    return pixels;
  };
  auto text = [](const wchar_t* s, double y = 100, double widthFactor = 1) {
    auto* t = new AcDbText(AcGePoint3d(50, y, 0), s, AcDbObjectId::kNull, 10, 0);
    t->setWidthFactor(widthFactor);
    return t;
  };
  AcDbTextStyleTable* styles = nullptr;
  ASSERT_EQ(db_->getTextStyleTable(styles, AcDb::kForWrite), Acad::eOk);
  auto* narrow = new AcDbTextStyleTableRecord();
  narrow->setName(L"NARROW");
  narrow->setXScale(0.5);
  AcDbObjectId narrowId;
  ASSERT_EQ(styles->add(narrowId, narrow), Acad::eOk);
  narrow->close();
  styles->close();
  auto mtext = [&](const wchar_t* s, AcDbObjectId style = AcDbObjectId::kNull) {
    auto* m = new AcDbMText();
    m->setDatabaseDefaults(db_);  // before the height, which the defaults would reset
    if (!style.isNull()) m->setTextStyle(style);
    m->setContents(s);
    m->setLocation(AcGePoint3d(50, 110, 0));
    m->setTextHeight(10);
    return m;
  };
  std::string blank = plot(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 0)), "blank");
  struct Case {
    const char* name;
    AcDbEntity* coded;
    AcDbEntity* plain;
  } cases[] = {
      {"text-codes", text(L"%%c40 %%p0.1 90%%d"), text(L"\u00D8" L"40 \u00B1" L"0.1 90\u00B0")},
      {"mtext-format", mtext(L"{\\H1x;\\C1;AB}"), text(L"AB")},
      {"mtext-diameter", mtext(L"%%c60"), text(L"\u00D8" L"60")},
      {"mtext-squeezed", mtext(L"\\W0.5;ABCD"), text(L"ABCD", 100, 0.5)},
      {"mtext-narrow-style", mtext(L"ABCD", narrowId), text(L"ABCD", 100, 0.5)},
      {"mtext-squeezed-in-style", mtext(L"{\\W0.5x;AB}", narrowId), text(L"AB", 100, 0.25)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string coded = plot(c.coded, (std::string(c.name) + "-coded").c_str());
    std::string plain = plot(c.plain, (std::string(c.name) + "-plain").c_str());
    ASSERT_FALSE(plain.empty());
    EXPECT_TRUE(plain != blank);  // the characters were drawn at all
    EXPECT_TRUE(coded == plain);
  }
  std::string two = plot(mtext(L"AB\\PCD"), "two-lines");
  AcDbText* first = text(L"AB");
  Add(first);
  std::string lines = plot(text(L"CD", 100 - 10.0 * 5 / 3), "two-texts");
  EXPECT_TRUE(two == lines);
}

// A TEXT plots where its extents put it, on a picture and on the printer alike: by its horizontal
// and vertical mode about its alignment point, squeezed by its width factor, an aligned or fitted
// text from its position to its alignment point.
TEST_F(PlotEngine, TextsPlotByTheirAlignmentAndWidthFactorOnEveryDevice) {
  const struct {
    const char* name;
    int hmode, vmode;
    double widthFactor;
    // The dark box (left, bottom, right, top) expected about the point (150, 100); NAN: not checked.
    double x0, y0, x1, y1;
  } cases[] = {
      {"left", 0, 0, 1, 150, 100, NAN, NAN},
      {"centre", 1, 0, 1, NAN, 100, NAN, NAN},
      {"right", 2, 0, 1, NAN, 100, 150, NAN},
      {"middle", 4, 0, 1, NAN, NAN, NAN, NAN},
      {"top-left", 0, 3, 1, 150, NAN, NAN, 100},
      {"middle-right", 2, 2, 1, NAN, NAN, 150, NAN},
      {"bottom-centre", 1, 1, 1, NAN, 100, NAN, NAN},
      {"right-squeezed", 2, 0, 0.5, NAN, 100, 150, NAN},
      {"aligned", 3, 0, 1, NAN, NAN, NAN, NAN},
      {"fit", 5, 0, 1, NAN, 100, NAN, NAN},
  };
  auto plotBox = [&](bool printer, const char* name) {
    return (printer ? PrintA4(name) : PlotA4(name))->DarkBox();
  };
  for (bool printer : {false, true}) {
    std::array<double, 4> plain{};
    for (const auto& c : cases) {
      std::string name = std::string(printer ? "printer-" : "picture-") + c.name;
      SCOPED_TRACE(name);
      bool twoPoints = c.hmode == 3 || c.hmode == 5;
      auto* t = new AcDbText(AcGePoint3d(twoPoints ? 100 : 150, 100, 0), L"HHHH", AcDbObjectId::kNull, 10, 0);
      t->setWidthFactor(c.widthFactor);
      t->setHorizontalMode(static_cast<AcDb::TextHorzMode>(c.hmode));
      t->setVerticalMode(static_cast<AcDb::TextVertMode>(c.vmode));
      t->setAlignmentPoint(AcGePoint3d(twoPoints ? 200 : 150, 100, 0));
      AcDbObjectId id = Add(t);
      auto box = plotBox(printer, name.c_str());
      AcDbEntity* gone = nullptr;
      ASSERT_EQ(acdbOpenObject(gone, id, AcDb::kForWrite), Acad::eOk);
      gone->erase();
      gone->close();
      ASSERT_GT(box[2] - box[0], 5) << "nothing drawn";
      if (c.hmode == 0 && c.vmode == 0) plain = box;
      double expected[4] = {c.x0, c.y0, c.x1, c.y1};
      for (int i = 0; i < 4; ++i)
        // The letters' side bearings keep them a little off the ends of their advance.
        if (!std::isnan(expected[i])) EXPECT_NEAR(box[i], expected[i], i % 2 == 0 ? 1.5 : 0.8) << i;
      double cx = (box[0] + box[2]) / 2, cy = (box[1] + box[3]) / 2, w = box[2] - box[0], h = box[3] - box[1];
      if (c.hmode == 1 || c.hmode == 4) EXPECT_NEAR(cx, 150, 0.8);
      if (c.vmode == 2 || c.hmode == 4) EXPECT_NEAR(cy, 100, 0.8);
      double plainW = plain[2] - plain[0], plainH = plain[3] - plain[1];
      if (c.hmode != 3 && c.hmode != 5) EXPECT_NEAR(w, plainW * c.widthFactor, 0.8);
      // The fitted text keeps its height; the aligned one grows with its width.
      if (c.hmode == 5 || c.widthFactor != 1) EXPECT_NEAR(h, plainH, 0.5);
      if (c.hmode == 3) EXPECT_NEAR(h / w, plainH / plainW, 0.02);
      if (c.hmode == 3 || c.hmode == 5) {
        // The letters' bearings grow with the aligned text, but not beyond its two points.
        EXPECT_NEAR(cx, 150, 1.5);
        EXPECT_GT(box[0], 99.5);
        EXPECT_LT(box[2], 200.5);
        EXPECT_GT(w, 90);
      }
    }
  }
}

// A pattern hatch plots its pattern lines cut at the outer loop, and none inside an island.
TEST_F(PlotEngine, PatternHatchesPlotTheirLinesInsideTheLoopsAndOutsideIslands) {
  auto* h = new AcDbHatch();
  h->setPattern(AcDbHatch::kUserDefined, L"_USER");
  h->setPatternAngle(0);
  h->setPatternSpace(5);  // lines along x at every 5 mm of y
  auto square = [&](double x0, double y0, double x1, double y1) {
    AcGePoint2dArray v;
    v.append(AcGePoint2d(x0, y0));
    v.append(AcGePoint2d(x1, y0));
    v.append(AcGePoint2d(x1, y1));
    v.append(AcGePoint2d(x0, y1));
    AcGeDoubleArray bulges;
    for (int i = 0; i < 4; ++i) bulges.append(0);
    h->appendLoop(AcDbHatch::kExternal, v, bulges);
  };
  square(100, 50, 150, 100);
  square(115, 65, 135, 85);  // the island
  Add(h);
  auto picture = PlotA4("pattern");
  EXPECT_TRUE(picture->Dark(105, 75));    // a line beside the island
  EXPECT_TRUE(picture->Dark(125, 90));    // a line above it
  EXPECT_TRUE(picture->Dark(145, 55));
  EXPECT_FALSE(picture->Dark(125, 75));   // the same line inside the island
  EXPECT_FALSE(picture->Dark(105, 77.5)); // between two lines
  EXPECT_FALSE(picture->Dark(95, 75));    // beyond the outer loop
  EXPECT_FALSE(picture->Dark(155, 75));
  EXPECT_EQ(picture->DarkIn(100, 101, 150, 110), 0);
}

// A multi-line text hangs from, centres on or stands on its location by its attachment, and a stack
// plots as its two parts one above the other at the \\H height, the lower part on the line.
TEST_F(PlotEngine, MultiLineTextsPlotByTheirAttachmentAndStacksAsTwoParts) {
  auto mtext = [&](const wchar_t* s, AcGePoint3d at, int attachment) {
    auto* m = new AcDbMText();
    m->setDatabaseDefaults(db_);
    m->setContents(s);
    m->setLocation(at);
    m->setTextHeight(10);
    m->setAttachment(static_cast<AcDbMText::AttachmentPoint>(attachment));
    return Add(m, false);
  };
  auto erase = [](AcDbObjectId id) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
    e->erase();
    e->close();
  };
  for (int a = 1; a <= 9; ++a) {
    SCOPED_TRACE(a);
    AcDbObjectId id = mtext(L"AB", AcGePoint3d(150, 100, 0), a);
    auto box = PlotA4(("attached-" + std::to_string(a)).c_str())->DarkBox();
    int col = (a - 1) % 3, row = (a - 1) / 3;
    double x = col == 0 ? box[0] : col == 1 ? (box[0] + box[2]) / 2 : box[2];
    double y = row == 0 ? box[3] : row == 1 ? (box[1] + box[3]) / 2 : box[1];
    EXPECT_NEAR(x, 150, 1.0);
    EXPECT_NEAR(y, 100, 1.0);
    EXPECT_GT(box[2] - box[0], 8);  // two letters of 10
    erase(id);
  }
  auto pixels = [&](const char* name) {
    std::string out = tvxtest::SandboxDir() + "/" + name + ".png";
    PlotA4(name);
    return tvxtest::ReadFile(out);
  };
  auto text = [&](const wchar_t* s, double y, double height) {
    return Add(new AcDbText(AcGePoint3d(50, y, 0), s, AcDbObjectId::kNull, height, 0));
  };
  const struct {
    const char* name;
    const wchar_t* contents;
    double height;  // the parts' height
  } stacks[] = {
      {"stack", L"\\S+0.025^ -0.010;", 10},  // parts as long as each other: they start together too
      {"stack-half", L"{\\H0.5x;\\S+0.025^ -0.010;}", 5},
  };
  for (const auto& c : stacks) {
    SCOPED_TRACE(c.name);
    AcDbObjectId id = mtext(c.contents, AcGePoint3d(50, 110, 0), 1);
    std::string stacked = pixels(c.name);
    erase(id);
    // The lower part's baseline a tenth of a part's height above the stack's foot, the upper 1.2 parts higher.
    double lower = 110 - 2.3 * c.height;
    AcDbObjectId upperId = text(L"+0.025", lower + 1.2 * c.height, c.height), lowerId = text(L"-0.010", lower, c.height);
    std::string parts = pixels((std::string(c.name) + "-parts").c_str());
    erase(upperId);
    erase(lowerId);
    ASSERT_FALSE(parts.empty());
    EXPECT_TRUE(stacked == parts);
  }
}

// A stack starts after the advance of the text before it, on a picture and on the printer alike:
// its upper part, above the text's top, lies right of the text's last letter.
TEST_F(PlotEngine, StacksStartAfterTheTextBeforeThem) {
  auto plot = [&](bool printer, const wchar_t* contents, const std::string& name) {
    auto* m = new AcDbMText();
    m->setDatabaseDefaults(db_);
    m->setContents(contents);
    m->setLocation(AcGePoint3d(50, 150, 0));
    m->setTextHeight(10);
    AcDbObjectId id = Add(m, false);
    auto picture = printer ? PrintA4(name.c_str()) : PlotA4(name.c_str());
    AcDbEntity* gone = nullptr;
    EXPECT_EQ(acdbOpenObject(gone, id, AcDb::kForWrite), Acad::eOk);
    gone->erase();
    gone->close();
    return picture;
  };
  for (bool printer : {false, true}) {
    std::string device = printer ? "printer" : "picture";
    SCOPED_TRACE(device);
    auto text = plot(printer, L"%%c60h7", device + "-text")->DarkBox();
    auto both = plot(printer, L"%%c60h7{\\H0.7x;\\S+0.025^-0.010;}", device + "-stacked");
    ASSERT_GT(text[2] - text[0], 20);
    // The stack lowers the line: the band of its upper part is the top 4 of the whole.
    double right = text[2], top = both->DarkBox()[3];
    EXPECT_EQ(both->DarkIn(text[0], top - 4, right - 0.3, top), 0);
    EXPECT_GT(both->DarkIn(right, top - 4, right + 20, top), 0);
  }
}

// The text after a stack starts where the stack's wider part ends, on a picture and on the printer
// alike, whichever part is the wider and whichever way the stack is written: left of the stack's
// own right edge the line holds nothing but the stack.
TEST_F(PlotEngine, TextAfterAStackStartsPastItsWiderPart) {
  const struct {
    const char* name;
    const wchar_t* stack;
  } cases[] = {
      {"tolerance", L"{\\H0.7x;\\S+0.025^-0.1;}"},
      {"wider-lower", L"{\\H0.7x;\\S1^2345;}"},
      {"fraction", L"\\S12/345;"},
      {"diagonal", L"\\S3#64;"},
  };
  auto plot = [&](bool printer, const std::wstring& contents, const std::string& name) {
    auto* m = new AcDbMText();
    m->setDatabaseDefaults(db_);
    m->setContents(contents.c_str());
    m->setLocation(AcGePoint3d(50, 150, 0));
    m->setTextHeight(10);
    AcDbObjectId id = Add(m, false);
    auto picture = printer ? PrintA4(name.c_str()) : PlotA4(name.c_str());
    AcDbEntity* gone = nullptr;
    EXPECT_EQ(acdbOpenObject(gone, id, AcDb::kForWrite), Acad::eOk);
    gone->erase();
    gone->close();
    return picture;
  };
  for (bool printer : {false, true}) {
    for (const auto& c : cases) {
      std::string name = std::string(printer ? "printer-" : "picture-") + c.name;
      SCOPED_TRACE(name);
      auto alone = plot(printer, std::wstring(L"A") + c.stack, name + "-alone");
      auto followed = plot(printer, std::wstring(L"A") + c.stack + L"WWW", name + "-followed");
      std::array<double, 4> stack = alone->DarkBox(), line = followed->DarkBox();
      ASSERT_GT(stack[2] - stack[0], 5);
      EXPECT_GT(line[2], stack[2] + 15);  // the text is there
      double right = stack[2] - 0.3;
      EXPECT_EQ(followed->DarkIn(stack[0] - 1, line[1] - 1, right, line[3] + 1),
                alone->DarkIn(stack[0] - 1, line[1] - 1, right, line[3] + 1));
    }
  }
}

// A table plots from its block: the grid lines and the cell texts in their cells.
TEST_F(PlotEngine, TablesPlotTheirGridAndCellTexts) {
  auto* t = new AcDbTable();
  t->setDatabaseDefaults(db_);
  t->setNumRows(2);
  t->setNumColumns(2);
  t->setRowHeight(10);
  t->setColumnWidth(30);
  t->setPosition(AcGePoint3d(100, 150, 0));  // the upper left corner
  t->setTextString(0, 0, L"AB");
  t->setTextHeight(0, 0, 5);
  t->setAlignment(0, 0, AcDb::kMiddleCenter);
  AcDbObjectId id = Add(t, false);
  AcDbTable* added = nullptr;
  ASSERT_EQ(acdbOpenObject(added, id, AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(added->tvxBlockId().isNull());
  added->close();
  auto picture = PlotA4("table");
  for (double y : {150.0, 140.0, 130.0}) EXPECT_TRUE(picture->Dark(145, y)) << y;  // rows
  for (double x : {100.0, 130.0, 160.0}) EXPECT_TRUE(picture->Dark(x, 135)) << x;  // columns
  EXPECT_GT(picture->DarkIn(110, 142, 120, 148), 0);   // the text in the middle of its cell
  EXPECT_EQ(picture->DarkIn(101, 141, 107, 149), 0);   // not at its left
  for (auto [x, y] : {std::pair{131.0, 141.0}, {131.0, 131.0}, {101.0, 131.0}})
    EXPECT_EQ(picture->DarkIn(x, y, x + 28, y + 8), 0) << x << "," << y;  // the empty cells
}

// A tolerance frame plots its boxes in its extents, a divider between each two cells, and each
// cell's text inside its box (the gdt letter as its sign).
TEST_F(PlotEngine, ToleranceFramesPlotTheirBoxesAndCellTexts) {
  auto* f = new AcDbFcf(L"{\\Fgdt;b}%%v0.02%%vA", AcGePoint3d(100, 100, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis);
  f->setDatabaseDefaults(db_);
  f->setDimtxt(5);
  f->setDimscale(1);
  f->setDimgap(1);
  Add(f, false);
  auto picture = PlotA4("frame");
  // Rows of 5 + 2 x 1 about the location; the sign 6.75 wide (1.35 heights), 10 characters of 2.5
  // and the gaps: 36.25 long. The cells divide in the middle of the 7.5 of each separator: at 11.5
  // and 29.
  for (double x : {104.0, 116.0, 128.0}) {
    EXPECT_TRUE(picture->Dark(x, 96.5)) << x;
    EXPECT_TRUE(picture->Dark(x, 103.5)) << x;
  }
  for (double x : {100.0, 111.5, 129.0, 136.25}) EXPECT_TRUE(picture->Dark(x, 97)) << x;
  for (auto [x0, x1] : {std::pair{100.5, 111.0}, {112.0, 128.5}, {129.5, 135.75}})
    EXPECT_GT(picture->DarkIn(x0, 98, x1, 102), 0) << x0;  // each cell's text
  EXPECT_EQ(picture->DarkIn(114, 102.9, 118, 103.2), 0);   // above the text, inside the box
  EXPECT_EQ(picture->DarkIn(137.25, 90, 150, 110), 0);     // nothing beyond the frame
  EXPECT_EQ(picture->DarkIn(100, 104, 136.25, 110), 0);
}

// A frame plots its boxes within its extents, edge to edge, on the picture and on the printer
// alike: the empty compartments that end a row are in neither, a row narrower than the widest ends
// short of the right edge.
TEST_F(PlotEngine, ToleranceFramesPlotTheBoxesTheirExtentsMeasure) {
  const struct {
    const wchar_t* text;
    double y;
    double lowerRowRight;  // NAN: one row
  } cases[] = {
      {L"{\\Fgdt;b}%%v0.02%%vA%%v%%v", 150, NAN},
      // A sign of 6.75 and 10 and 4 characters of 2.5, and the gaps: 36.25 and 26.25 long.
      {L"{\\Fgdt;j}%%v0.02%%vA^J{\\Fgdt;b}%%v0.02", 80, 126.25},
  };
  std::vector<AcDbExtents> extents;
  for (const auto& c : cases) {
    auto* f = new AcDbFcf(c.text, AcGePoint3d(100, c.y, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis);
    f->setDatabaseDefaults(db_);
    f->setDimtxt(5);
    f->setDimscale(1);
    f->setDimgap(1);
    AcDbExtents e;
    EXPECT_EQ(f->getGeomExtents(e), Acad::eOk);
    extents.push_back(e);
    Add(f, false);
  }
  for (bool printer : {false, true}) {
    SCOPED_TRACE(printer ? "printer" : "picture");
    auto picture = printer ? PrintA4("frame-extents-printed") : PlotA4("frame-extents");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(i);
      AcGePoint3d lo = extents[i].minPoint(), hi = extents[i].maxPoint();
      EXPECT_NEAR(hi.x - lo.x, 36.25, 1e-9);
      EXPECT_NEAR(hi.y - lo.y, std::isnan(cases[i].lowerRowRight) ? 7 : 14, 1e-9);
      EXPECT_TRUE(picture->Dark(lo.x, hi.y - 3.5));
      EXPECT_TRUE(picture->Dark(hi.x, hi.y - 3.5));
      EXPECT_TRUE(picture->Dark(lo.x + 16, hi.y));
      EXPECT_TRUE(picture->Dark(lo.x + 16, lo.y));
      EXPECT_EQ(picture->DarkIn(hi.x + 0.5, lo.y - 2, hi.x + 20, hi.y + 2), 0);  // nothing beyond the frame
      if (!std::isnan(cases[i].lowerRowRight)) {
        EXPECT_TRUE(picture->Dark(cases[i].lowerRowRight, lo.y + 3.5));
        EXPECT_EQ(picture->DarkIn(cases[i].lowerRowRight + 0.5, lo.y + 0.5, hi.x - 0.5, lo.y + 6.5), 0);
      }
    }
  }
}

// Every sign a tolerance frame's gdt letters stand for plots as a glyph of its own, on the picture
// and on the printer alike: ink as tall as the text for all but the flat ones, never the box a font
// draws for a character it lacks.
TEST_F(PlotEngine, ToleranceFrameSignsPlotAGlyphEachOnEveryDevice) {
  const struct {
    wchar_t letter;
    const char* sign;
    bool tall;  // at least half the text's height
  } signs[] = {
      {L'a', "angularity", true},         {L'b', "perpendicularity", true},
      {L'c', "flatness", true},           {L'd', "profile of a surface", true},
      {L'e', "circularity", true},        {L'f', "parallelism", true},
      {L'g', "cylindricity", true},       {L'h', "circular run-out", true},
      {L'i', "symmetry", true},           {L'j', "position", true},
      {L'k', "profile of a line", false}, {L'l', "least material", true},
      {L'm', "maximum material", true},   {L'n', "diameter", true},
      {L'p', "projected zone", true},     {L'r', "concentricity", true},
      {L's', "regardless of size", true}, {L't', "total run-out", true},
      {L'u', "straightness", false},
  };
  const double h = 5;
  std::vector<AcDbExtents> boxes;
  for (std::size_t i = 0; i < std::size(signs); ++i) {
    std::wstring text = std::wstring(L"{\\Fgdt;") + signs[i].letter + L"}";
    AcGePoint3d at(20 + 35.0 * static_cast<double>(i % 7), 180 - 30.0 * static_cast<double>(i / 7), 0);
    auto* f = new AcDbFcf(text.c_str(), at, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis);
    f->setDatabaseDefaults(db_);
    f->setDimtxt(h);
    f->setDimscale(1);
    f->setDimgap(2);  // room between the sign and the box
    AcDbExtents e;
    ASSERT_EQ(f->getGeomExtents(e), Acad::eOk);
    boxes.push_back(e);
    Add(f, false);
  }
  for (bool printer : {false, true}) {
    SCOPED_TRACE(printer ? "printer" : "picture");
    auto picture = printer ? PrintA4("frame-signs-printed") : PlotA4("frame-signs");
    for (std::size_t i = 0; i < std::size(signs); ++i) {
      SCOPED_TRACE(signs[i].sign);
      // Inside the box's lines.
      AcGePoint3d lo = boxes[i].minPoint() + AcGeVector3d(0.6, 0.6, 0);
      AcGePoint3d hi = boxes[i].maxPoint() - AcGeVector3d(0.6, 0.6, 0);
      ASSERT_GT(picture->DarkIn(lo.x, lo.y, hi.x, hi.y), 0) << "nothing drawn";
      EXPECT_FALSE(picture->Boxed(lo.x, lo.y, hi.x, hi.y));
      double height = picture->DarkHeight(lo.x, lo.y, hi.x, hi.y);
      EXPECT_LT(height, 1.4 * h);
      if (signs[i].tall) EXPECT_GT(height, 0.5 * h);
    }
  }
}

// A cell is as wide as the sign it holds is drawn: at a gap too small to leave room of its own,
// every sign at either end of a row keeps clear of its cell's sides (a column of paper between the
// side's line and the sign's ink), on the picture and on the printer alike.
TEST_F(PlotEngine, ToleranceFrameSignsKeepClearOfTheirCellsSidesAtASmallGap) {
  const wchar_t letters[] = L"abcdefghijklmnprstu";
  const double h = 10, gap = 0.1;
  struct Placed {
    wchar_t letter;
    double top, bottom;
    std::vector<std::pair<double, double>> cells;  // the sides of the two cells that hold the sign
  };
  std::vector<Placed> placed;
  for (std::size_t i = 0; letters[i]; ++i) {
    std::wstring sign = std::wstring(L"{\\Fgdt;") + letters[i] + L"}";
    std::wstring text = sign + L"%%v0.02%%v" + sign;
    AcGePoint3d at(5 + 97.0 * static_cast<double>(i % 3), 195 - 25.0 * static_cast<double>(i / 3), 0);
    auto* f = new AcDbFcf(text.c_str(), at, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis);
    f->setDatabaseDefaults(db_);
    f->setDimtxt(h);
    f->setDimscale(1);
    f->setDimgap(gap);
    tvxge::FrameLayout layout = tvxge::ToleranceFrameLayout(text, h, gap);
    const auto& cells = layout.rows[0];
    placed.push_back({letters[i],
                      at.y + layout.height / 2,
                      at.y - layout.height / 2,
                      {{at.x + cells.front().left, at.x + cells.front().right},
                       {at.x + cells.back().left, at.x + cells.back().right}}});
    Add(f, false);
  }
  for (bool printer : {false, true}) {
    SCOPED_TRACE(printer ? "printer" : "picture");
    auto picture = printer ? PrintA4("frame-sign-cells-printed") : PlotA4("frame-sign-cells");
    for (const Placed& p : placed) {
      SCOPED_TRACE(testing::Message() << "gdt " << static_cast<char>(p.letter));
      double y0 = p.bottom + 0.5, y1 = p.top - 0.5;  // inside the row's top and bottom lines
      for (auto [left, right] : p.cells) {
        ASSERT_GT(picture->DarkIn(left + 0.6, y0, right - 0.6, y1), 0) << "nothing drawn";
        EXPECT_EQ(picture->DarkIn(left + 0.4, y0, left + 0.6, y1), 0) << "at the left side " << left;
        EXPECT_EQ(picture->DarkIn(right - 0.6, y0, right - 0.4, y1), 0) << "at the right side " << right;
      }
      EXPECT_EQ(picture->DarkIn(p.cells.front().first - 3, y0, p.cells.front().first - 0.4, y1), 0)
          << "before";
      EXPECT_EQ(picture->DarkIn(p.cells.back().second + 0.4, y0, p.cells.back().second + 3, y1), 0)
          << "after";
    }
  }
}

// A leader plots the arrowhead its override or dimension style names, as its explode gives it: the
// closed filled arrow by default, a dot, none; nothing when it has no arrowhead.
TEST_F(PlotEngine, LeadersPlotTheArrowheadTheirStyleNames) {
  const struct {
    const char* name;
    const wchar_t* arrow;  // DIMLDRBLK; null: the style's (closed filled)
    bool head;
    bool dot, filled;  // what shows at the tip
  } cases[] = {
      {"default", nullptr, true, false, true},
      {"dot", L"_Dot", true, true, false},
      {"none", L"_None", true, false, false},
      {"no-head", nullptr, false, false, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    double x = 40 + 50.0 * static_cast<double>(i);
    auto* leader = new AcDbLeader();
    leader->setDatabaseDefaults(db_);
    leader->appendVertex(AcGePoint3d(x, 100, 0));
    leader->appendVertex(AcGePoint3d(x + 20, 100, 0));
    leader->setDimasz(5);
    if (cases[i].arrow) EXPECT_EQ(leader->setDimldrblk(cases[i].arrow), Acad::eOk);
    if (!cases[i].head) leader->disableArrowHead();
    Add(leader, false);
  }
  auto picture = PlotA4("leaders");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    double x = 40 + 50.0 * static_cast<double>(i);
    EXPECT_TRUE(picture->Dark(x + 15, 100));  // the line
    EXPECT_EQ(picture->Dark(x, 101.2), cases[i].dot);       // beside the tip
    EXPECT_EQ(picture->Dark(x + 4, 100.6), cases[i].filled);  // inside the arrow's base
  }
}

// A dot arrowhead (a balloon's leader ends in one) is a whole disc on the printer as on the
// picture: the wide polyline that makes it leaves no notch where its two halves meet.
TEST_F(PlotEngine, DotArrowheadsPlotWholeOnEveryDevice) {
  auto* leader = new AcDbLeader();
  leader->setDatabaseDefaults(db_);
  leader->appendVertex(AcGePoint3d(100, 100, 0));
  leader->appendVertex(AcGePoint3d(160, 100, 0));
  leader->setDimasz(40);  // a disc 40 across
  ASSERT_EQ(leader->setDimldrblk(L"_Dot"), Acad::eOk);
  Add(leader, false);
  for (bool printer : {false, true}) {
    SCOPED_TRACE(printer ? "printer" : "picture");
    auto picture = printer ? PrintA4("dot-printed") : PlotA4("dot");
    // Every pixel inside, around the tip; nothing outside but the line.
    for (int k = 0; k < 64; ++k) {
      double a = k * 3.14159265358979323846 / 32, c = std::cos(a), s = std::sin(a);
      for (double r : {3.0, 8.0, 13.0, 18.0})
        EXPECT_EQ(picture->DarkIn(100 + r * c, 100 + r * s, 100 + r * c, 100 + r * s), 1) << k << " " << r;
      if (c < 0.9) EXPECT_FALSE(picture->Dark(100 + 21 * c, 100 + 21 * s)) << k;
    }
  }
}

// A line plots in its linetype's dashes (its own, or its layer's when ByLayer), from its start point.
TEST_F(PlotEngine, LinesPlotTheirLinetypesDashes) {
  AcDbLinetypeTable* types = nullptr;
  ASSERT_EQ(db_->getLinetypeTable(types, AcDb::kForWrite), Acad::eOk);
  auto* dashed = new AcDbLinetypeTableRecord();
  dashed->setName(L"TESTDASH");
  dashed->setNumDashes(2);
  dashed->setDashLengthAt(0, 5);
  dashed->setDashLengthAt(1, -5);
  dashed->setPatternLength(10);
  AcDbObjectId dashId;
  ASSERT_EQ(types->add(dashId, dashed), Acad::eOk);
  dashed->close();
  types->close();
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db_->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
  auto* layer = new AcDbLayerTableRecord();
  layer->setName(L"DASHED");
  layer->setLinetypeObjectId(dashId);
  AcDbObjectId layerId;
  ASSERT_EQ(layers->add(layerId, layer), Acad::eOk);
  layer->close();
  layers->close();
  auto* own = new AcDbLine(AcGePoint3d(50, 50, 0), AcGePoint3d(150, 50, 0));
  own->setDatabaseDefaults(db_);
  own->setLinetype(dashId);
  Add(own, false);
  auto* byLayer = new AcDbLine(AcGePoint3d(50, 80, 0), AcGePoint3d(150, 80, 0));
  byLayer->setDatabaseDefaults(db_);
  byLayer->setLayer(layerId);
  Add(byLayer, false);
  Add(new AcDbLine(AcGePoint3d(50, 110, 0), AcGePoint3d(150, 110, 0)));  // continuous
  auto picture = PlotA4("linetypes");
  for (double y : {50.0, 80.0}) {
    SCOPED_TRACE(y);
    for (double x : {52.5, 62.5, 142.5}) EXPECT_TRUE(picture->Dark(x, y)) << x;
    for (double x : {57.5, 67.5, 147.5}) EXPECT_FALSE(picture->Dark(x, y)) << x;
  }
  for (double x : {57.5, 67.5, 147.5}) EXPECT_TRUE(picture->Dark(x, 110)) << x;
}

// A complex linetype's text stands at the end of the dash that carries it, moved by its offset
// along and across the line and turned with it, at its scale times its style's height.
TEST_F(PlotEngine, ComplexLinetypesPlotTheirTextsAlongTheLine) {
  AcDbTextStyleTable* styles = nullptr;
  ASSERT_EQ(db_->getTextStyleTable(styles, AcDb::kForWrite), Acad::eOk);
  auto* style = new AcDbTextStyleTableRecord();
  style->setName(L"LTTEXT");
  style->setTextSize(2);
  AcDbObjectId styleId;
  ASSERT_EQ(styles->add(styleId, style), Acad::eOk);
  style->close();
  styles->close();
  DashElementLines(L"H", 0, styleId, 2, AcGeVector2d(3, -2));  // 4 high
  auto picture = PlotA4("linetype-texts");
  EXPECT_TRUE(picture->Dark(55, 140));  // the dashes still
  EXPECT_FALSE(picture->Dark(68.5, 140));
  // Along the horizontal line: from (63, 138) in each gap, 4 high; none over the first dash.
  EXPECT_EQ(picture->DarkIn(52.5, 141, 57.5, 143), 0);
  for (double x : {63.0, 83.0, 143.0}) {
    EXPECT_GT(picture->DarkIn(x + 0.3, 138.5, x + 2.7, 141.5), 0) << x;
    EXPECT_EQ(picture->DarkIn(x - 2.5, 136, x - 0.5, 139.5), 0) << x;  // nothing before its offset
  }
  EXPECT_EQ(picture->DarkIn(64, 142.6, 66, 146), 0);  // no higher than its height
  // Along the vertical line the text turns with it: its foot 2 to the right, its height leftwards.
  for (double y : {63.0, 83.0}) EXPECT_GT(picture->DarkIn(198.5, y + 0.3, 201.5, y + 2.7), 0) << y;
  EXPECT_EQ(picture->DarkIn(202.5, 60, 206, 70), 0);
}

// A complex linetype's shape is drawn from the shape file its style names, where a text would
// stand: at the end of its dash, moved by its offset, at its scale, turned with the line; on the
// picture and on the printer alike.
TEST_F(PlotEngine, ComplexLinetypesPlotTheirShapesFromTheShapeFile) {
  // One shape, 132: the unit square from its start point, counter-clockwise.
  auto u16 = [](int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
  std::string box = std::string("BOX") + '\0' + "\x01\x10\x14\x18\x1C" + '\0';
  std::string file = tvxtest::WriteFile(tvxtest::SandboxDir() + "/marks.shx",
                                        std::string("test shapes 1.0\r\n\x1A") + u16(132) + u16(132) + u16(1) +
                                            u16(132) + u16(static_cast<int>(box.size())) + box);
  AcDbTextStyleTable* styles = nullptr;
  ASSERT_EQ(db_->getTextStyleTable(styles, AcDb::kForWrite), Acad::eOk);
  auto* style = new AcDbTextStyleTableRecord();
  style->setName(L"MARKS");
  style->setIsShapeFile(true);
  style->setFileName(tvx_to_windows(file).c_str());
  AcDbObjectId styleId;
  ASSERT_EQ(styles->add(styleId, style), Acad::eOk);
  style->close();
  styles->close();
  DashElementLines(L"", 132, styleId, 3, AcGeVector2d(2, -1.5));
  for (bool printer : {false, true}) {
    SCOPED_TRACE(printer ? "printer" : "picture");
    auto picture = printer ? PrintA4("linetype-shapes-printed") : PlotA4("linetype-shapes");
    EXPECT_TRUE(picture->Dark(55, 140));  // the dashes still
    // Along the horizontal line: the 3 by 3 square from (62, 138.5) in each gap, hollow.
    for (double x : {62.0, 82.0, 142.0}) {
      SCOPED_TRACE(x);
      for (auto [px, py] : {std::pair{x, 140.0}, {x + 3, 140.0}, {x + 1.5, 138.5}, {x + 1.5, 141.5}})
        EXPECT_TRUE(picture->Dark(px, py)) << px << "," << py;
      EXPECT_EQ(picture->DarkIn(x + 0.6, 139.1, x + 2.4, 140.9), 0);
      EXPECT_EQ(picture->DarkIn(x - 1.5, 136, x - 0.5, 144), 0);  // nothing before its offset
    }
    // Along the vertical line it turns with it: its base 1.5 to the right, its sides leftwards.
    for (double y : {62.0, 82.0}) {
      SCOPED_TRACE(y);
      for (auto [px, py] : {std::pair{201.5, y + 1.5}, {198.5, y + 1.5}, {200.0, y}, {200.0, y + 3}})
        EXPECT_TRUE(picture->Dark(px, py)) << px << "," << py;
      EXPECT_EQ(picture->DarkIn(199.1, y + 0.6, 200.9, y + 2.4), 0);
    }
  }
}

TEST_F(PlotEngine, PrinterDeviceTokensPrintOneJobIntoTheSpoolFolder) {
  Square(10, 10, 100);
  SetPlot(L"TVX Printer", L"A4_297x210", 297, 210);
  tvx_print_clear_jobs();
  ASSERT_EQ(acedCommandS(RTSTR, L"PLOT", RTSTR, L"N", RTSTR, L"", RTSTR, L"", RTSTR, L"", RTSTR, L"N", RTSTR, L"",
                         RTSTR, L"Y", RTNONE),
            RTNORM)
      << tvx_to_utf8(tvx_transcript());
  std::vector<TvxPrintJob> jobs = tvx_print_jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].printer, L"TVX Printer");
  EXPECT_EQ(jobs[0].pages, 1);
  EXPECT_TRUE(fs::exists(jobs[0].file));
  EXPECT_NE(tvx_to_utf8(tvx_transcript()).find("[UI] print \"plot\" on \"TVX Printer\": 1 pages"), std::string::npos)
      << tvx_to_utf8(tvx_transcript());
  EXPECT_NE(LogText().find("device=\"TVX Printer\" media=\"A4_297x210\""), std::string::npos);
  EXPECT_NE(LogText().find("output=\"" + jobs[0].file + "\""), std::string::npos);
}

// The plot command's questions come in the order the plot module's two answer lists expect; a Yes
// to the detailed configuration is refused and asked again.
TEST_F(PlotEngine, BothAnswerListsMeetTheQuestionsInTheirOrder) {
  Square(10, 10, 10);
  std::string out = tvxtest::SandboxDir() + "/order.pdf";
  std::wstring quoted = L"\"" + tvx_to_windows(out) + L"\"";
  const char* detail = "詳細な印刷設定を行いますか?";
  const char* layout = "レイアウト名を入力";
  const char* setup = "ページ設定名を入力";
  const char* device = "出力デバイス名を入力";
  const char* file = "出力ファイル名を入力";
  const char* toFile = "ファイルに書き出しますか?";
  const char* save = "ページ設定の変更を保存しますか?";
  const char* proceed = "印刷を続行しますか?";
  const struct {
    const wchar_t* device;
    const wchar_t* media;
    std::vector<const char*> asked;
    const char* notAsked;
  } cases[] = {
      {L"DWG To PDF.pc3", L"A3_420x297", {detail, layout, setup, device, file, save, proceed}, toFile},
      {L"TVX Printer", L"A4_297x210", {detail, layout, setup, device, toFile, save, proceed}, file},
  };
  for (const auto& c : cases) {
    SetPlot(c.device, c.media, 297, 210);
    tvx_transcript_clear();
    bool isFile = std::wstring(c.device) == L"DWG To PDF.pc3";
    int rc = isFile ? acedCommandS(RTSTR, L".-PLOT", RTSTR, L"Y", RTSTR, L"N", RTSTR, L"", RTSTR, L"", RTSTR, L"",
                                   RTSTR, quoted.c_str(), RTSTR, L"N", RTSTR, L"Y", RTNONE)
                    : acedCommandS(RTSTR, L"PLOT", RTSTR, L"Y", RTSTR, L"N", RTSTR, L"", RTSTR, L"", RTSTR, L"",
                                   RTSTR, L"N", RTSTR, L"", RTSTR, L"Y", RTNONE);
    std::string said = tvx_to_utf8(tvx_transcript());
    ASSERT_EQ(rc, RTNORM) << said;
    std::size_t at = said.find(detail);
    ASSERT_NE(at, std::string::npos) << said;
    at = said.find("詳細な印刷設定はこの形では行えません.", at);
    ASSERT_NE(at, std::string::npos) << said;
    for (const char* q : c.asked) {
      std::size_t next = said.find(q, at);
      ASSERT_NE(next, std::string::npos) << q << "\n" << said;
      at = next;
    }
    EXPECT_EQ(said.find(c.notAsked), std::string::npos) << said;
    EXPECT_NE(said.find("個のオブジェクトを印刷しました."), std::string::npos) << said;
  }
}

TEST_F(PlotEngine, AnOutputFileThatCannotBeWrittenFailsAndLeavesNothing) {
  Square(10, 10, 10);
  SetPlot(L"DWG To PDF.pc3", L"A4_297x210", 297, 210);
  std::string out = tvxtest::SandboxDir() + "/no/such/folder/x.pdf";
  std::wstring quoted = L"\"" + tvx_to_windows(out) + L"\"";
  EXPECT_EQ(acedCommandS(RTSTR, L".-PLOT", RTSTR, L"N", RTSTR, L"", RTSTR, L"", RTSTR, L"", RTSTR, quoted.c_str(),
                         RTSTR, L"N", RTSTR, L"Y", RTNONE),
            RTERROR);
  EXPECT_FALSE(fs::exists(out));
  EXPECT_FALSE(fs::exists(out + ".part"));
  EXPECT_EQ(LogText(), "");
  EXPECT_NE(tvx_to_utf8(tvx_transcript()).find("印刷できませんでした"), std::string::npos);
}

TEST_F(PlotEngine, PreviewWritesPreviewPngAndChangesNothing) {
  Square(10, 10, 10);
  SetPlot(L"DWG To PDF.pc3", L"A4_297x210", 297, 210);
  ASSERT_EQ(acedCommandS(RTSTR, L".PREVIEW", RTNONE), RTNORM);
  cairo_surface_t* png = cairo_image_surface_create_from_png((spool_ + "/preview.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 1169);
  cairo_surface_destroy(png);
}

// What a batch script relies on: text sent to a document that is not current waits until that
// document is current again at the idle prompt, and CLOSE answered Y never writes over a drawing
// opened read-only.
AcApDocument* g_sendTo = nullptr;
void SendBack() {
  acDocManager->sendStringToExecute(g_sendTo, L"(princ (strcat \"back in \" (getvar \"DWGNAME\")))\n", false, true,
                                    true);
}

class BatchScriptRules : public PlotEngine {
 protected:
  void SetUp() override {
    PlotEngine::SetUp();
    acedRegCmds->addCommand(L"TVX_TESTBATCH", L"TESTSENDBACK", L"TESTSENDBACK", ACRX_CMD_MODAL, &SendBack);
    g_sendTo = acDocManager->curDocument();
    for (const char* name : {"a.dwg", "ro.dwg"}) {
      AcDbDatabase db(true, false);
      ASSERT_EQ(db.saveAs(tvx_from_utf8(tvxtest::SandboxDir() + "/" + name).c_str()), Acad::eOk);
    }
    fs::permissions(tvxtest::SandboxDir() + "/ro.dwg", fs::perms::owner_read);
  }
  void TearDown() override {
    acedRegCmds->removeGroup(L"TVX_TESTBATCH");
    PlotEngine::TearDown();
  }
  static std::string Win(const std::string& posix) { return tvx_to_utf8(tvx_to_windows(posix)); }
};

TEST_F(BatchScriptRules, SentTextWaitsForItsDocumentAndReadOnlyDrawingsAreNotWritten) {
  const std::string ro = tvxtest::ReadFile(tvxtest::SandboxDir() + "/ro.dwg");
  tvx_transcript_clear();
  tvx_events_push(tvx_from_utf8("OPEN \"" + Win(tvxtest::SandboxDir() + "/ro.dwg") +
                                "\"\nY\nPDSIZE 3\nFILEDIA\n0\nFILEDIA\n1\nCLOSE\nY\nOPEN \"" +
                                Win(tvxtest::SandboxDir() + "/a.dwg") +
                                "\"\nTESTSENDBACK\nFILEDIA\n0\n(princ \"still here\")\nFILEDIA\n1\nCLOSE\n"));
  tvx_command_loop(true);  // as a script: OPEN asks on the command line
  std::string t = tvx_to_utf8(tvx_transcript());
  EXPECT_NE(t.find("図面は読み込み専用です。変更は保存されません: ro.dwg"), std::string::npos) << t;
  EXPECT_EQ(tvxtest::ReadFile(tvxtest::SandboxDir() + "/ro.dwg"), ro);
  std::size_t still = t.find("still here"), close = t.find("a.dwg への変更"), back = t.find("back in Drawing1.dwg");
  ASSERT_NE(back, std::string::npos) << t;
  EXPECT_LT(still, back) << t;
  EXPECT_EQ(close, std::string::npos) << "a.dwg was not changed, CLOSE asks nothing\n" << t;
  EXPECT_EQ(acDocManager->documentCount(), 1);
}

}  // namespace
