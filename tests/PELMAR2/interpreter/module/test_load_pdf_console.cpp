// The console host with the start-up module: LOAD_PDF on a small definition, the placed copies saved
// as DXF and read back by ezdxf (audit, layers, colours, line types, text justification, dimension
// positions).
#include "lodrane_fixture.h"

namespace {

constexpr char kReport[] = R"PY(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
def p(v): return "%g,%g" % (round(v[0], 6), round(v[1], 6))
for e in doc.modelspace():
    t = e.dxftype()
    if t == "LINE":
        print("LINE", p(e.dxf.start), p(e.dxf.end), e.dxf.layer, e.dxf.color, e.dxf.linetype)
    elif t == "CIRCLE":
        print("CIRCLE", p(e.dxf.center), "%g" % e.dxf.radius, e.dxf.layer, e.dxf.color, e.dxf.linetype)
    elif t == "TEXT":
        print("TEXT", e.dxf.text, p(e.dxf.align_point), e.dxf.halign, e.dxf.valign, e.dxf.layer, e.dxf.color)
    elif t == "DIMENSION":
        print("DIMENSION", p(e.dxf.defpoint2), p(e.dxf.defpoint3), p(e.dxf.defpoint), e.dxf.layer)
    else:
        print(t)
print("blocks", "PELMARV2_LOAD_PDF_INITIAL_BLOCK" in doc.blocks)
print("ltype HOJO", "HOJO" in doc.linetypes)
)PY";

TEST(LoadPdfConsole, PlacedCopiesPassTheAuditWithTheirProperties) {
  std::string def = tvxtest::SandboxDir() + "/part.pdf";
  tvxtest::WriteFile(def,
                     "$VAR\r\n"
                     "V00001 = PRO(\"L\", 20)\r\n"
                     "$GEO\r\n"
                     "P00001 = PXY(0, 0)\r\n"
                     "P00002 = PXY(V1, 0)\r\n"
                     "C00001 = CPR(P1, 5)\r\n"
                     "$CON\r\n"
                     "LIN(P00001, P00002, \"1\", \"BYLAYER\")\r\n"
                     "CIR(C00001, \"3\", \"HOJO\")\r\n"
                     "$ATR\r\n"
                     "TXT(10, P2, 2.5, 0, 1, 0, \"STANDARD\", \"A\", \"2\", \"NOTE\")\r\n"
                     "HOR(P1, P2, 10, \"\", \"DIM\")\r\n");
  std::string path;
  for (char c : tvx_to_utf8(tvx_to_windows(def))) {
    if (c == '\\') path += '\\';
    path += c;
  }
  std::string dxf = tvxtest::SandboxDir() + "/placed.dxf";
  std::string out = tvxtest::RunTvxcad("loadpdf", "(LOAD_PDF \"0\" \"" + path + "\" \"0\")\n\n\n100,100\n>> esc\n",
                                       "--save " + dxf + " --registry " + tvxtest::SandboxDir() + "/c.reg");
  EXPECT_NE(out.find("-5002"), std::string::npos) << out;
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  std::string report;
  ASSERT_EQ(tvxtest::RunEzdxf("loadpdf", kReport, dxf, report), 0) << report << out;
  EXPECT_EQ(report,
            "LINE 100,100 120,100 0 1 BYLAYER\n"
            "CIRCLE 100,100 5 0 3 HOJO\n"
            "TEXT A 120,100 1 3 NOTE 2\n"
            "DIMENSION 100,100 120,100 120,110 DIM\n"
            "blocks True\n"
            "ltype HOJO True\n")
      << out;
}

}  // namespace
