// TVX_LEADER and TVX_SETLEADER typed in a script: the saved drawing holds the leader, its texts and
// the leader record item by item as another DXF reader sees them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "test_support.h"

namespace {

// Each run starts from a registry of its own.
std::string RunTvxcad(const std::string& script, const std::string& dxf) {
  // The script goes to the same ldr.scr on each call, while the registry takes its name from the
  // drawing.
  std::string path = tvxtest::WriteFile(tvxtest::SandboxDir() + "/ldr.scr", script);
  std::string registry = dxf + ".registry.db";
  // Cases that save to the same dxf also share this registry path, so a file left by an earlier
  // run would carry its settings into the next one. When there is no such file the call fails
  // harmlessly and its result is ignored.
  std::remove(registry.c_str());
  std::string cmd = "cd " + tvxtest::SandboxDir() + " && " + tvxtest::BinDir() + "/tvxcad --registry " + registry +
                    " --script " + path + " --save " + dxf + " 2>&1";
  std::string out;
  // The exit status is dropped and a failed popen leaves the text empty, so the tests judge a run
  // by the transcript and the saved drawing alone.
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// Runs a check written in Python against the saved drawing (`doc`); the check prints what it found.
std::string Ezdxf(const std::string& dxf, const std::string& body) {
  std::string python = tvxtest::EzdxfPython();
  // The word stands for "no Python with ezdxf"; callers compare the whole result with it before
  // they search for anything.
  if (python.empty()) return "skip";
  // The audit line is printed before the body runs, and stderr is merged in below, so a traceback
  // from a failing check shows up in the test's message.
  std::string script = tvxtest::WriteFile(tvxtest::SandboxDir() + "/check.py",
                                          "import ezdxf, sys\nfrom ezdxf import recover\n"
                                          "doc, auditor = recover.readfile(sys.argv[1])\n"
                                          "print('audit', 'errors' if auditor.has_errors else 'clean')\n"
                                          "msp = doc.modelspace()\n" +
                                              body);
  std::string out;
  if (FILE* p = popen((python + " " + script + " " + dxf + " 2>&1").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// The record alternates key and value, so even positions hold keys and odd ones values: the value
// of key k (from 0) is at 2k+1. That makes 1 the leader's own handle, 3 and 5 the two texts, and
// 33 the type, which is key 16. A text's record has two such pairs, the leader's handle at 1 and
// the text's own at 3.
const char kRecordCheck[] =
    "for ldr in msp.query('LEADER'):\n"
    "    xd = ldr.get_xdata('TVXLEADER')\n"
    "    print('items', len(xd))\n"
    "    keys = [v for i, (c, v) in enumerate(xd) if i % 2 == 0]\n"
    "    codes = [c for i, (c, v) in enumerate(xd) if i % 2 == 1]\n"
    "    print('keys', ','.join(keys))\n"
    "    print('codes', ','.join(str(c) for c in codes))\n"
    "    print('self', xd[1][1] == ldr.dxf.handle)\n"
    "    print('type', xd[33][1])\n"
    "    print('vertices', len(ldr.vertices))\n"
    "    for t in msp.query('MTEXT'):\n"
    "        cx = t.get_xdata('TVXLEADERCHILD')\n"
    "        print('child', t.text, [c for c, v in cx], cx[1][1] == ldr.dxf.handle, cx[3][1] == t.dxf.handle,\n"
    "              t.dxf.handle in (xd[3][1], xd[5][1]))\n";

TEST(LeaderConsole, LeaderAndRecordInTheSavedDrawing) {
  std::string dxf = tvxtest::SandboxDir() + "/leader.dxf";
  // The texts are entered before the first point; the empty line ends the picking after three
  // vertices.
  std::string out = RunTvxcad(
      "TVX_LEADER\n>> focus 4109\n>> set 4109 A\n>> focus 4111\n>> focus 4111\n>> set 4111 B\n>> focus 4109\n0,0\n20,10\n30,10\n\n>> esc\n", dxf);
  std::string check = Ezdxf(dxf, kRecordCheck);
  if (check == "skip") GTEST_SKIP() << "no ezdxf";
  EXPECT_NE(check.find("audit clean"), std::string::npos) << check << out;
  // 17 keys with one value each make 34 items.
  EXPECT_NE(check.find("items 34"), std::string::npos) << check;
  EXPECT_NE(check.find("keys MYHANDLE,FIRSTTEXT,SECONDTEXT,CHMFERLINE,CHMFERSUBLINE,BASEPOINT,SECONDBASEPOINT,"
                       "SECONDPOINT,BEFOREPOINT,LASTPOINT,CHMSTTPOINT,CHMENDPOINT,TEXTPOINTLU,TEXTPOINTRU,"
                       "TEXTPOINTLD,TEXTPOINTRD,LEADERTYPE"),
            std::string::npos)
      << check;
  // Five handles (1005), eleven points (1010) and one string (1000) match the 17 keys above, in
  // the same order.
  EXPECT_NE(check.find("codes 1005,1005,1005,1005,1005,1010,1010,1010,1010,1010,1010,1010,1010,1010,1010,1010,1000"),
            std::string::npos)
      << check;
  EXPECT_NE(check.find("self True"), std::string::npos) << check;
  EXPECT_NE(check.find("type LEADER_PARA"), std::string::npos) << check;
  EXPECT_NE(check.find("vertices 3"), std::string::npos) << check;
  // The three True values say that the text names this leader, names itself, and is one of the two
  // texts the leader's record lists. A and B are searched separately, so their order in the
  // drawing doesn't matter.
  EXPECT_NE(check.find("child A [1000, 1005, 1000, 1005] True True True"), std::string::npos) << check;
  EXPECT_NE(check.find("child B [1000, 1005, 1000, 1005] True True True"), std::string::npos) << check;
}

// The script first answers 3, which is outside the offered types, then accepts the default with
// Enter. The pick at 25,10 hits the last segment of the polyline and 23,12 hits the text; picking
// that text again as the second one is refused, and Enter goes on with one text.
TEST(LeaderConsole, SetLeaderLinksAPolylineLeaderAndASingleLineText) {
  std::string dxf = tvxtest::SandboxDir() + "/setleader.dxf";
  // An open arrowhead drawn tip first: 10,0 is the tip, 8,1 and back to the tip, then the leader.
  std::string out = RunTvxcad(
      "PLINE 8,-1 10,0 8,1 10,0 20,10 30,10\n\n"
      "TEXT 22,11 2.5 0 NOTE\n"
      "TVX_SETLEADER\n3\n\n"
      ">> click left 25,10\n"
      ">> click left 23,12\n"
      ">> click left 23,12\n"
      "\n"
      "X\n",
      dxf);
  // These two transcript checks come before the ezdxf check, so they still count on a machine
  // where the rest is skipped.
  EXPECT_NE(out.find("種別の値は(引出線 平行=0/引出線 水平=1/Ｃ面取り寸法=2/終了=X)で入力してください."),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("同じ文字は選択できません"), std::string::npos) << out;
  std::string check = Ezdxf(dxf,
                            std::string(kRecordCheck) +
                                "print('plines', len(msp.query('LWPOLYLINE')), 'texts', len(msp.query('TEXT')))\n"
                                "for ldr in msp.query('LEADER'):\n"
                                "    print('tip', ldr.vertices[0][0], ldr.vertices[0][1])\n");
  if (check == "skip") GTEST_SKIP() << "no ezdxf";
  EXPECT_NE(check.find("audit clean"), std::string::npos) << check << out;
  // Both source objects are gone: a LEADER and an MTEXT have taken their place.
  EXPECT_NE(check.find("plines 0 texts 0"), std::string::npos) << check << out;
  // The leader starts at the tip, 10,0, and not at 8,-1, where the polyline itself begins.
  EXPECT_NE(check.find("tip 10.0 0.0"), std::string::npos) << check;
  EXPECT_NE(check.find("type LEADER_PARA"), std::string::npos) << check;
  EXPECT_NE(check.find("child NOTE [1000, 1005, 1000, 1005] True True True"), std::string::npos) << check;
}

// A precision template typed in the dialog gives the coordinates of the leader being drawn their
// decimals, whether it is typed before the first point or while the points are picked.
TEST(LeaderConsole, ATypedPrecisionTemplateAppliesToTheLeaderBeingDrawn) {
  // Each case appends its template to this prefix, then moves the focus back to 4109 before giving
  // more points.
  const std::string typed = ">> focus 4201\n>> set 4201 ";
  struct Case {
    const char* name;
    std::string script;
    const char* text;
  } cases[] = {
      {"none", "1.23456,2.5\n20,10\n30,10\n\n", "(1.235,2.500)"},
      {"before the first point", typed + "0.0\n>> focus 4109\n1.23456,2.5\n20,10\n30,10\n\n", "(1.2,2.5)"},
      {"while the points are picked", "1.23456,2.5\n20,10\n" + typed + "0.00\n>> focus 4109\n30,10\n\n",
       "(1.23,2.50)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dxf = tvxtest::SandboxDir() + "/leader-precision.dxf";
    // DIMDEC 3 is what the case without a template falls back on: 1.23456 becomes 1.235 and 2.5
    // becomes 2.500, where the template 0.0 gives 1.2 and 2.5.
    std::string out = RunTvxcad("DIMDEC 3\nTVX_LEADER\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press 4004\n>> focus 4109\n" +
                                    c.script + ">> esc\n",
                                dxf);
    std::string check = Ezdxf(dxf, "for t in msp.query('MTEXT'): print('text', t.text)\n");
    if (check == "skip") GTEST_SKIP() << "no ezdxf";
    EXPECT_NE(check.find(std::string("text ") + c.text + "\n"), std::string::npos) << check << out;
  }
}

}  // namespace
