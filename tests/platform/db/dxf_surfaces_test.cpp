// Surfaces are kept as their groups (fixtures/surfaces.dxf): every subclass marker goes back, also
// one whose groups the file left at their defaults, since readers refuse a surface without them.
#include "db/dxffile.h"
#include "db_fixture.h"

namespace {
class DxfSurfacesTest : public DbTest {};

// The markers of each entity of a DXF text, in order, as "KIND AcDbEntity AcDb..." lines.
std::vector<std::string> markersOf(const std::string& text) {
  std::vector<std::string> out;
  size_t at = text.find("ENTITIES\r\n");
  if (at != std::string::npos) at += 10;
  std::string code, value;
  while (at != std::string::npos && at < text.size()) {
    size_t e1 = text.find("\r\n", at);
    if (e1 == std::string::npos) break;
    size_t e2 = text.find("\r\n", e1 + 2);
    if (e2 == std::string::npos) break;
    code = text.substr(at, e1 - at);
    value = text.substr(e1 + 2, e2 - e1 - 2);
    at = e2 + 2;
    int c = std::atoi(code.c_str());
    if (c == 0 && value.find("SURFACE") != std::string::npos) out.push_back(value);
    if (c == 0 && value == "ENDSEC") break;
    if (c == 100 && !out.empty()) out.back() += " " + value;
  }
  return out;
}
}  // namespace

TEST_F(DxfSurfacesTest, EveryMarkerIsWrittenBack) {
  const std::vector<std::string> expected = {
      "EXTRUDEDSURFACE AcDbEntity AcDbModelerGeometry AcDbSurface AcDbExtrudedSurface",
      "LOFTEDSURFACE AcDbEntity AcDbModelerGeometry AcDbSurface AcDbLoftedSurface",
      "REVOLVEDSURFACE AcDbEntity AcDbModelerGeometry AcDbSurface AcDbRevolvedSurface",
      "SWEPTSURFACE AcDbEntity AcDbModelerGeometry AcDbSurface AcDbSweptSurface",
      "PLANESURFACE AcDbEntity AcDbModelerGeometry AcDbSurface AcDbPlaneSurface",
  };
  std::string text = tvxtest::ReadFile(tvxtest::SourceDir() + "/tests/platform/db/fixtures/surfaces.dxf");
  ASSERT_EQ(markersOf(text), expected);
  std::wstring err;
  for (auto version : {AcDb::kDHL_AC1018, AcDb::kDHL_CURRENT}) {
    ASSERT_EQ(tvxReadDxf(db, text, err), Acad::eOk) << std::string(err.begin(), err.end());
    std::string saved = tvxWriteDxf(db, version);
    EXPECT_EQ(markersOf(saved), expected) << version;
    // And again from what was saved.
    ASSERT_EQ(tvxReadDxf(db, saved, err), Acad::eOk);
    EXPECT_EQ(markersOf(tvxWriteDxf(db, version)), expected) << version;
  }
}
