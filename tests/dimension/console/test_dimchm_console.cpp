// TVX_DIMCHM typed in a script: the saved drawing holds the chamfer notes, their extension line and
// their records item by item as another DXF reader sees them.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

// For each leader: the record's keys and codes, and every link checked against the drawing.
const char kCheck[] = R"(
def child(e):
    cx = e.get_xdata('TVXLEADERCHILD')
    return [c for c, v in cx], cx[1][1], cx[3][1] == e.dxf.handle
lines = list(msp.query('LINE'))
for ldr in msp.query('LEADER'):
    xd = ldr.get_xdata('TVXLEADER')
    rec = {xd[i][1]: xd[i + 1] for i in range(0, len(xd), 2)}
    print('keys', ','.join(xd[i][1] for i in range(0, len(xd), 2)))
    print('codes', ','.join(str(xd[i + 1][0]) for i in range(0, len(xd), 2)))
    print('self', rec['MYHANDLE'][1] == ldr.dxf.handle, 'type', rec['LEADERTYPE'][1],
          'second', rec['SECONDTEXT'][1], 'vertices', len(ldr.vertices))
    text = doc.entitydb[rec['FIRSTTEXT'][1]]
    print('text', text.dxftype(), text.text, child(text)[0], child(text)[1] == ldr.dxf.handle, child(text)[2])
    line = doc.entitydb[rec['CHMFERLINE'][1]]
    print('line', tuple(line.dxf.start)[:2] == tuple(rec['CHMSTTPOINT'][1])[:2],
          tuple(line.dxf.end)[:2] == tuple(rec['CHMENDPOINT'][1])[:2])
    print('base', tuple(ldr.vertices[0])[:2] == tuple(rec['BASEPOINT'][1])[:2],
          tuple(ldr.vertices[1])[:2] == tuple(rec['SECONDBASEPOINT'][1])[:2],
          tuple(rec['TEXTPOINTLD'][1]) == (0, 0, 0), tuple(rec['TEXTPOINTRD'][1]) == (0, 0, 0))
    sub = rec['CHMFERSUBLINE'][1]
    if sub == '0':
        print('sub none')
    else:
        s = doc.entitydb[sub]
        print('sub', s.dxftype(), child(s)[0], child(s)[1] == ldr.dxf.handle, child(s)[2])
print('last line child', child(lines[0])[0], child(lines[0])[2])
print('counts', len(lines), len(msp.query('MTEXT')), len(msp.query('LEADER')), len(msp.query('POINT')))
)";

// One run of the program draws and saves; a Python script then reads the file back and prints its
// findings as text lines, so every expectation here is a substring search in that text.
TEST(DimChmConsole, NotesAndRecordsInTheSavedDrawing) {
  std::string dxf = tvxtest::SandboxDir() + "/dimchm.dxf";
  // Both picks hit the line at 1,1, and the second point decides the case. The perpendicular from
  // -10,12 meets the line at 1,1, its middle; the one from 0,20 meets its extension at 10,10, past
  // the end 2,2.
  std::string out = tvxtest::RunTvxcad("dimchm",
                                       "DIMDEC 0\nDIMTOLJ 0\nLINE 0,0 2,2\n\n"
                                       "TVX_DIMCHM\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press 4001\n"
                                       ">> click left 1,1\n-10,12\n"
                                       ">> click left 1,1\n0,20\n>> esc\n",
                                       "--save " + dxf);
  // All expectations read the Python output, so without ezdxf there is nothing to compare.
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  std::string check;
  // The prelude must come before kCheck, which uses its doc and msp. A handle that is not in the
  // drawing raises an error at the entitydb lookup, so the later lines are never printed and their
  // searches fail.
  tvxtest::RunEzdxf("dimchm_check",
                    std::string("import sys\nfrom ezdxf import recover\n"
                                "doc, auditor = recover.readfile(sys.argv[1])\n"
                                "print('audit', 'errors' if auditor.has_errors else 'clean')\n"
                                "msp = doc.modelspace()\n") +
                        kCheck,
                    dxf, check);
  // This also fails when the script printed nothing. The program's transcript is added because the
  // cause may lie in the drawing run.
  EXPECT_NE(check.find("audit clean"), std::string::npos) << check << out;
  // Keys and codes pair up by position: five handles (1005), eleven points (1010), one string
  // (1000). A handle of 0 stands for no entity. The final counts are the picked line plus one
  // extension, two notes, two leaders and no points left over.
  const char* expected[] = {
      ("keys MYHANDLE,FIRSTTEXT,SECONDTEXT,CHMFERLINE,CHMFERSUBLINE,BASEPOINT,SECONDBASEPOINT,SECONDPOINT,"
       "BEFOREPOINT,LASTPOINT,CHMSTTPOINT,CHMENDPOINT,TEXTPOINTLU,TEXTPOINTRU,TEXTPOINTLD,TEXTPOINTRD,"
       "LEADERTYPE"),
      "codes 1005,1005,1005,1005,1005,1010,1010,1010,1010,1010,1010,1010,1010,1010,1010,1010,1000",
      "self True type CHMFER second 0 vertices 2",
      "text MTEXT \\A0;C2 [1000, 1005, 1000, 1005] True True",
      "line True True",
      "base True True True True",
      // The first note starts at the line's middle, the second beyond its end with an extension.
      "sub none",
      "sub LINE [1000, 1005, 1000, 1005] True True",
      // The picked line is a child of the note made last.
      "last line child [1000, 1005, 1000, 1005] True",
      "counts 2 2 2 0",
  };
  // The search ignores order and which leader printed the line.
  for (const char* e : expected) EXPECT_NE(check.find(e), std::string::npos) << e << "\n" << check;
}

}  // namespace
