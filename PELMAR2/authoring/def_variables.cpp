// The variable menu: variables on dimensions drawn for them (horizontal, vertical, parallel, the
// angle of a straight, the angle of two straights, a radius), on dimensions of the figure, their
// cancellation and the preview slide.
#include "def_variables.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

#include "def_choice.h"
#include "def_define.h"
#include "def_derive.h"
#include "def_host.h"
#include "def_relations.h"
#include "def_slide.h"
#include "ed/menucmd.h"
#include "ed/rtos.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The format has to contain exactly one integer field: "V%d=?" with 3 gives "V3=?".
std::wstring Numbered(const wchar_t* format, int n) {
  wchar_t text[256];
  std::swprintf(text, 256, format, n);
  return text;
}

// The size as the drawing shows lengths (current units and precision), at most 29 characters.
std::wstring HostText(double value) {
  wchar_t text[64] = L"";
  // If the unit conversion fails, the plain value with six decimals is used, so the record still
  // gets a number.
  if (acedRToS(value, -1, -1, text) != RTNORM) std::swprintf(text, 64, L"%f", value);
  std::wstring out = text;
  if (out.size() > 29) out.resize(29);
  return out;
}

// Converts from the current UCS (1) to world coordinates (0). A failed transformation passes the
// input through unchanged.
void ToWorld(const double in[3], double out[3]) {
  resbuf from, to;
  from.restype = RTSHORT;
  from.resval.rint = 1;
  to.restype = RTSHORT;
  to.resval.rint = 0;
  ads_point p = {in[0], in[1], in[2]};
  if (acedTrans(p, &from, &to, 0, out) != RTNORM)
    for (int i = 0; i < 3; ++i) out[i] = in[i];
}

// "1" (or Enter) a prompted variable, "2" a valued one: RTNORM with the method, RTCAN, RTERROR.
int AskMethod(int* method) {
  for (;;) {
    acedMenuCmd(L"S=PELMAR_PRO_VAR");
    wchar_t text[133] = L"";
    int rc = acedGetString(1, L"\n定義方法を選択してください (1=ﾌﾟﾛﾝﾌﾟﾄ/2=変数式) <1>:", text, 133);
    // Cancel is reported apart from errors because the callers use it to go back one input.
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM && rc != RTNONE) return RTERROR;
    std::wstring a = text;
    if (a.empty() || a == L"1") {
      *method = 1;
      return RTNORM;
    }
    if (a == L"2") {
      *method = 2;
      return RTNORM;
    }
    acutPrintf(L"\n入力可能な番号は１または２です.");
  }
}

// The record of the variable: PRO("prompt",default) or the value text itself.
int AppendVariableRecord(VariableItem* v, bool prompted, const std::wstring& text, const std::wstring& size) {
  // For the text "V1=?" and the size 50 the prompted pieces read "V1=?",50 with the quotes
  // included, stored under the name PRO. A valued variable has an empty name and its text alone.
  PieceList pieces;
  if (prompted) {
    if (Def_AppendPieces(pieces, {{L'O', L"\""}}) != kDefOk || Def_SplitVariableText(pieces, text) != kDefOk ||
        Def_AppendPieces(pieces, {{L'O', L"\","}, {L'O', size.c_str()}}) != kDefOk)
      return kDefError;
    return Def_AppendRecord(L'V', v, L"PRO", std::move(pieces), L"");
  }
  if (Def_SplitVariableText(pieces, text) != kDefOk) return kDefError;
  return Def_AppendRecord(L'V', v, L"", std::move(pieces), L"");
}

// The origin is tested first, so a point that is both origin and base is shown as the origin.
int NormalColour(const PointItem* p) {
  const DefinitionModel& m = Def_Model();
  if (p == m.origin) return kDefColourOrigin;
  if (p == m.base) return kDefColourBase;
  return kDefColourDefined;
}

// Puts a marker back after a temporary colour: a defined point is redrawn in its normal colour,
// and an undefined point loses the marker it was given.
void ShowNormal(PointItem* p) {
  if (!p || Def_IsEnd(p)) return;
  if (p->number)
    Def_ShowPointMarker(p, NormalColour(p));
  else if (Def_HasMarker(p))
    Def_ErasePointMarker(p);
}

// The angle between two straights at the picked position, in degrees: the directions from their
// crossing towards the position's side of each.
double AngleBetween(const StraightItem* a, const StraightItem* b, const double pos[2]) {
  Geo2d_Line la, lb;
  // Straights that form no line or have no crossing give an angle of 0.
  if (!Def_StraightLine(a, &la) || !Def_StraightLine(b, &lb)) return 0;
  Geo2d_Point x;
  int found = 0;
  Geo2d_Tolerance = 1e-7;
  if (!Geo2d_IntersectLines(la, lb, &found, &x) || !found) return 0;
  // Gives the unit vector along a straight, turned round if it points away from the position. For
  // straights at 0 and 60 degrees, a position in direction 30 gives 60; one in direction 120 flips
  // the first vector and gives 120. The length is not zero here, as Def_StraightLine has already
  // refused degenerate straights.
  auto towards = [&](const StraightItem* s, double* ux, double* uy) {
    double dx = s->p2->x - s->p1->x, dy = s->p2->y - s->p1->y, len = std::hypot(dx, dy);
    *ux = dx / len;
    *uy = dy / len;
    if ((pos[0] - x.x) * *ux + (pos[1] - x.y) * *uy < 0) {
      *ux = -*ux;
      *uy = -*uy;
    }
  };
  double ax, ay, bx, by;
  towards(a, &ax, &ay);
  towards(b, &bx, &by);
  // Rounding can push the product slightly past 1 or -1, for which acos returns NaN, so it is
  // clamped first.
  double c = std::fmax(-1.0, std::fmin(1.0, ax * bx + ay * by));
  return Def_Degrees(std::acos(c));
}

// The label of a straight's angle: an anonymous block with the text and a dimension that shows it.
int MakeAngleLabel(const StraightItem* s, const double pos[3], const std::wstring& text) {
  double angle = Def_Direction(s->p1->x, s->p1->y, s->p2->x, s->p2->y);
  double txt = 0.18, exo = 0.0625;
  Def_GetReal(L"DIMTXT", &txt);
  Def_GetReal(L"DIMEXO", &exo);
  const double scale = Def_DimScale();
  double first[3] = {s->p1->x, s->p1->y, 0};
  // A second point a short way along the straight, at the scaled DIMEXO distance, gives the
  // dimension its other definition point.
  double along[3] = {s->p1->x + exo * scale * std::cos(angle), s->p1->y + exo * scale * std::sin(angle), 0};
  double wFirst[3], wAlong[3], wPos[3];
  ToWorld(first, wFirst);
  ToWorld(along, wAlong);
  ToWorld(pos, wPos);
  // The dimension shows its block at the world origin: the label's points are world points.
  double base[3] = {0, 0, 0};
  // *U0 asks AutoCAD to number an anonymous block itself, so the real name is not known until the
  // block is complete.
  resbuf* block = acutBuildList(RTDXF0, L"BLOCK", 2, L"*U0", 70, 1, 10, base, RTNONE);
  int rc = block ? acdbEntMake(block) : RTERROR;
  acutRelRb(block);
  if (rc != RTNORM) return kDefError;
  resbuf* label = acutBuildList(RTDXF0, L"TEXT", 62, 4, 6, L"BYBLOCK", 10, wPos, 11, wPos, 40, txt * scale, 7,
                                L"STANDARD", 1, text.c_str(), 50, angle, 72, 1, 73, 2, RTNONE);
  rc = label ? acdbEntMake(label) : RTERROR;
  acutRelRb(label);
  // ENDBLK is sent even when the text failed, because the block definition opened above has to be
  // closed. Both results are checked afterwards.
  resbuf* end = acutBuildList(RTDXF0, L"ENDBLK", RTNONE);
  int ended = end ? acdbEntMake(end) : RTERROR;
  acutRelRb(end);
  if (rc != RTNORM || ended != RTNORM) return kDefError;
  std::wstring name = tvxEntMakeBlockName();
  // The opposite of the straight's angle, brought into one positive turn: pi/4 becomes -pi/4 and
  // then 7pi/4. fmod keeps the sign of its first argument, hence the correction below.
  double horizontal = std::fmod(-angle, 2 * kPi);
  if (horizontal < 0) horizontal += 2 * kPi;
  resbuf* dim = acutBuildList(RTDXF0, L"DIMENSION", 2, name.c_str(), 62, 7, 6, L"CONTINUOUS", 10, wFirst, 11, wPos,
                              70, 166, 1, text.c_str(), 3, L"STANDARD", 13, wFirst, 14, wAlong, 51, horizontal, RTNONE);
  rc = dim ? acdbEntMake(dim) : RTERROR;
  acutRelRb(dim);
  if (rc != RTNORM) return kDefError;
  // The dimension just made is the last entity in the drawing, which is how its name is found for
  // the override.
  ads_name last;
  if (acdbEntLast(last) != RTNORM) return kDefError;
  int clrd = 0, clre = 0, clrt = 0;
  Def_GetShort(L"DIMCLRD", &clrd);
  Def_GetShort(L"DIMCLRE", &clre);
  Def_GetShort(L"DIMCLRT", &clrt);
  // Sets the values on this one dimension and leaves the dimension style alone. The first empty
  // string ends the list of variables, the second ends the selection.
  acedCommandS(RTSTR, L"_.DIMOVERRIDE", RTSTR, L"DIMTXT", RTREAL, txt, RTSTR, L"DIMCLRD", RTSHORT, clrd,
               RTSTR, L"DIMCLRE", RTSHORT, clre, RTSTR, L"DIMCLRT", RTSHORT, clrt,
               RTSTR, L"DIMFIT", RTSHORT, 5, RTSTR, L"DIMEXE", RTREAL, 0.0, RTSTR, L"DIMEXO", RTREAL, 0.0, RTSTR, L"",
               RTENAME, last, RTSTR, L"", RTNONE);
  return kDefOk;
}

// Binds the new or existing dimension, appends the record and counts the variable.
int BindVariable(VariableItem* v, int n, bool prompted, const std::wstring& text, const std::wstring& size) {
  v->number = n;
  // A prompted variable shows its number, such as V3; a valued one adds its text, such as
  // V3[V1+10].
  std::wstring shown = prompted ? Numbered(L"V%d", n) : Numbered(L"V%d", n) + L"[" + text + L"]";
  if (Def_BindDimensionText(v->entity, shown) != kDefOk) return kDefError;
  if (AppendVariableRecord(v, prompted, text, size) != kDefOk) return kDefError;
  // The counter moves on last, after both the dimension text and the record have succeeded.
  ++Def_Model().nextVariable;
  return kDefOk;
}

// The size a step measures and the value its variable item keeps.
struct Measured {
  // size is the length, angle or radius offered as the variable's value. value describes where the
  // dimension stands, divided by the dimension scale; it stays 0 for the angle of two straights
  // and for a radius.
  double size = 0, value = 0;
};

// Each case reads its own inputs, so p1, p2 and pos or the items for that menu entry must already
// be set. s1 and s2 are used without a null test.
Measured Measure(int item, const double p1[3], const double p2[3], const double pos[3], const StraightItem* s1,
                 const StraightItem* s2, const CircleItem* c) {
  Measured out;
  const double scale = Def_DimScale();
  switch (item) {
    case 1:
      out.size = std::fabs(p2[0] - p1[0]);
      // The offset is counted from the second point: with p2 at y = 5, the position at y = 15 and
      // scale 2 it is 5. The vertical case below counts positive to the left of p2.
      out.value = (pos[1] - p2[1]) / scale;
      break;
    case 2:
      out.size = std::fabs(p2[1] - p1[1]);
      out.value = (p2[0] - pos[0]) / scale;
      break;
    case 3: {
      out.size = std::hypot(p2[0] - p1[0], p2[1] - p1[1]);
      double dir = Def_FoldDirection(Def_Direction(p1[0], p1[1], p2[0], p2[1]));
      // Signed distance of the position from the line through the points. For points (0, 0) and
      // (0, 10), a position at (-4, 5) gives 4 before scaling. Folding the direction keeps the
      // sign the same when the two points are swapped, which ChooseBase relies on.
      out.value = (-(pos[0] - p1[0]) * std::sin(dir) + (pos[1] - p1[1]) * std::cos(dir)) / scale;
      break;
    }
    case 4: {
      double angle = Def_Direction(s1->p1->x, s1->p1->y, s1->p2->x, s1->p2->y);
      // The size uses the folded direction, so a straight drawn at 120 degrees measures -60. The
      // value below uses the unfolded one.
      out.size = Def_Degrees(Def_FoldDirection(angle));
      double c4 = std::cos(angle);
      // Distance along the straight from its first point at which the position's x is reached.
      // Near vertical the cosine approaches zero, so 0 is stored to avoid the division.
      out.value = std::fabs(c4) > 1e-12 ? (pos[0] - s1->p1->x) / c4 / scale : 0;
      break;
    }
    case 5: out.size = AngleBetween(s1, s2, pos); break;
    default: out.size = c ? c->r : 0; break;
  }
  return out;
}

// Items 1 to 6 of the menu.
int DimensionStep(int item) {
  // Collects the inputs with an index into a string of letters: success moves forward, cancel
  // moves back, and a failure ends the step. The dimension is drawn and the variable stored after
  // the last input, so cancelling before that adds nothing to the drawing or the model.
  DefinitionModel& m = Def_Model();
  const wchar_t* tag = item == 1 ? L"(水平)" : item == 2 ? L"(垂直)" : L"(平行)";
  // The inputs in order: 'p' point, 'q' second point, 's' straight, 't' second straight, 'c' circle,
  // 'w' position, 'm' method, 'x' text.
  const std::wstring inputs = item <= 3 ? L"pqwmx" : item == 4 ? L"swmx" : item == 5 ? L"stwmx" : L"cwmx";
  ads_point p1 = {0, 0, 0}, p2 = {0, 0, 0}, pos = {0, 0, 0}, pick1 = {0, 0, 0}, pick2 = {0, 0, 0};
  DefElement e1, e2;
  int method = 1;
  std::wstring text;
  // Takes the highlight off whatever has been picked so far; it is called on each way out of the
  // input loop.
  auto release = [&]() {
    if (e1.item) Def_HighlightElement(e1, 1);
    if (e2.item) Def_HighlightElement(e2, 1);
  };
  auto straight = [](DefElement e) { return e.kind == L'S' ? static_cast<StraightItem*>(e.item) : nullptr; };
  auto circle = [](DefElement e) { return e.kind == L'C' ? static_cast<CircleItem*>(e.item) : nullptr; };
  size_t i = 0;
  while (i < inputs.size()) {
    const wchar_t what = inputs[i];
    int rc = RTNORM;
    if (what == L'p' || what == L'q' || what == L'w') {
      std::wstring prompt;
      if (item <= 3) {
        acedMenuCmd(L"S=PELMAR_CATCH");
        prompt = std::wstring(L"\n") + tag +
                 (what == L'p' ? L"一点目を指示:" : what == L'q' ? L"次の点を指示:" : L"変数用寸法を入れる位置を指示:");
      } else {
        prompt = item == 4 ? L"\n(角度1)変数用寸法を入れる位置を指示: "
                 : item == 5 ? L"\n(角度2)変数用寸法を入れる位置を指示:"
                             : L"\n(半径)変数用寸法を入れる位置を指示:";
      }
      ads_point pt;
      rc = acedGetPoint(nullptr, prompt.c_str(), pt);
      // Enter without a point repeats the same input.
      if (rc == RTNONE) continue;
      if (rc == RTNORM) {
        double* to = what == L'p' ? p1 : what == L'q' ? p2 : pos;
        for (int k = 0; k < 3; ++k) to[k] = pt[k];
      }
    } else if (what == L's' || what == L't' || what == L'c') {
      acedMenuCmd(L"S=PELMAR_ELMPICK");
      const wchar_t* prompt = what == L'c'   ? L"\n(半径)円または円弧を指示:"
                              : item == 4    ? L"\n(角度1)直線を指示:"
                              : what == L's' ? L"\n(角度2)一本目の直線を指示:"
                                             : L"\n(角度2)二本目の直線を指示:";
      DefElement e;
      ads_point picked;
      rc = Def_PickElement(prompt, what == L'c' ? L"C" : L"S", 0, &e, picked);
      if (rc != RTCAN) {
        // A miss or failed pick asks again, so an element pick passes on either success or cancel.
        if (rc != RTNORM || !e.kind || Def_IsEnd(e.item)) continue;
        if (what == L't') {
          Geo2d_Line a, b;
          // The second straight is checked against the first while it can still be picked again.
          // Parallel straights have no crossing, so AngleBetween could not measure them.
          if (!Def_StraightLine(straight(e1), &a) || !Def_StraightLine(straight(e), &b)) continue;
          Geo2d_Tolerance = 1e-7;
          if (Geo2d_IsParallel(a, b)) {
            acutPrintf(L"\n指示した二直線は平行です. *無効*");
            continue;
          }
          e2 = e;
          for (int k = 0; k < 3; ++k) pick2[k] = picked[k];
        } else {
          e1 = e;
          // The pick point is kept because the angular and radius commands below take it together
          // with the entity.
          for (int k = 0; k < 3; ++k) pick1[k] = picked[k];
        }
        Def_HighlightElement(e, 3);
      }
    } else if (what == L'm') {
      rc = AskMethod(&method);
    } else {
      acedMenuCmd(L"S=SCREEN");
      acedMenuCmd(L"S=OneStep_Undo");
      const int n = m.nextVariable;
      if (method == 1) {
        rc = Def_InputText(kDefInputPlain, Numbered(L"V%dに対するプロンプトを入力", n), L"プロンプト=",
                           Numbered(L"V%d=?", n), &text);
        if (rc == kDefChoiceOk && text.empty()) text = Numbered(L"V%d=?", n);
      } else {
        // Needs all earlier inputs, which is why the text comes last in each sequence. The
        // measured size is offered as the starting value.
        Measured size = Measure(item, p1, p2, pos, straight(e1), straight(e2), circle(e1));
        rc = Def_InputValue(Numbered(L"V%dの値を入力", n), Numbered(L"V%d=", n), size.size, &text);
      }
      // Translates the dialog results into the codes of the other inputs, so that the handling
      // below serves them all.
      rc = rc == kDefChoiceOk ? RTNORM : rc == kDefChoiceCancelled ? RTCAN : RTERROR;
    }
    if (rc == RTCAN) {
      // Cancelling the first input leaves the step; later on it goes back one input.
      if (i == 0) {
        release();
        return kDefCancel;
      }
      --i;
      // The input being returned to loses its element. In "stwmx", cancelling the position goes
      // back to t, so e2 is unhighlighted and cleared while e1 stays. Points need no clearing, as
      // the next pick overwrites them.
      DefElement& back = inputs[i] == L't' ? e2 : e1;
      if ((inputs[i] == L's' || inputs[i] == L't' || inputs[i] == L'c') && back.item) {
        Def_HighlightElement(back, 1);
        back = DefElement();
      }
      continue;
    }
    if (rc != RTNORM) {
      release();
      return kDefError;
    }
    ++i;
  }

  const int n = m.nextVariable;
  const bool prompted = method == 1;
  const std::wstring shown = prompted ? Numbered(L"V%d", n) : Numbered(L"V%d", n) + L"[" + text + L"]";
  // Measured again here because a prompted variable has not needed its size so far.
  Measured size = Measure(item, p1, p2, pos, straight(e1), straight(e2), circle(e1));
  // Remembers the last entity before drawing. If it is still the last one afterwards, the command
  // made no dimension, and an older entity must not be bound in its place.
  ads_name before = {0, 0};
  acdbEntLast(before);
  int rc = RTNORM;
  if (item <= 3) {
    const wchar_t* kind = item == 1 ? L"HOR" : item == 2 ? L"VER" : L"ALI";
    // NON before each point turns object snap off for it, so the dimension uses the exact
    // coordinates picked.
    rc = acedCommandS(RTSTR, L"DIM", RTSTR, kind, RTSTR, L"NON", RT3DPOINT, p1, RTSTR, L"NON", RT3DPOINT, p2, RTSTR,
                      L"NON", RT3DPOINT, pos, RTSTR, shown.c_str(), RTSTR, L"EXI", RTNONE);
  } else if (item == 5) {
    ads_name a, b;
    ads_name_set(straight(e1)->entity, a);
    ads_name_set(straight(e2)->entity, b);
    // RTLB to RTLE wraps the entity name and pick point in one list, the form a command takes for
    // an entity picked at a place.
    rc = acedCommandS(RTSTR, L"DIM", RTSTR, L"ANG", RTLB, RTENAME, a, RTPOINT, pick1, RTLE, RTLB, RTENAME, b, RTPOINT,
                      pick2, RTLE, RT3DPOINT, pos, RTSTR, shown.c_str(), RTSTR, L"", RTSTR, L"EXI", RTNONE);
  } else if (item == 6) {
    int dimfit = 3;
    // DIMFIT is changed for this command alone and put back, provided the old value could be read.
    bool saved = Def_GetShort(L"DIMFIT", &dimfit);
    Def_SetShort(L"DIMFIT", 3);
    ads_name c;
    ads_name_set(circle(e1)->entity, c);
    rc = acedCommandS(RTSTR, L"DIM", RTSTR, L"RAD", RTLB, RTENAME, c, RTPOINT, pick1, RTLE, RTSTR, shown.c_str(),
                      RT3DPOINT, pos, RTSTR, L"EXI", RTNONE);
    if (saved) Def_SetShort(L"DIMFIT", dimfit);
  } else {
    rc = MakeAngleLabel(straight(e1), pos, shown) == kDefOk ? RTNORM : RTERROR;
  }
  release();
  ads_name dim;
  if (rc != RTNORM || acdbEntLast(dim) != RTNORM || (dim[0] == before[0] && dim[1] == before[1])) return kDefError;

  VariableItem v;
  // The menu item selects a letter: 1 gives H, 2 V, 3 A, 4 S, 5 T and 6 R.
  v.kind = L"HVASTR"[item - 1];
  v.value = size.value;
  if (item <= 3) {
    // The dimension's points become points of the model; an existing point at the same place is
    // reused.
    v.p1 = Def_FindOrAddPoint(p1[0], p1[1]);
    v.p2 = v.p1 ? Def_FindOrAddPoint(p2[0], p2[1]) : nullptr;
    if (!v.p2) return kDefError;
  }
  v.s1 = straight(e1);
  v.s2 = straight(e2);
  v.circle = circle(e1);
  ads_name_set(dim, v.entity);
  // From here on the item stored in the model is used, not the local v, so that the number lands
  // in the model.
  VariableItem* added = Def_AddVariableItem(v);
  if (!added) return kDefError;
  return BindVariable(added, n, prompted, text, HostText(size.size));
}

// The measured length of a linear dimension of the figure.
double MeasuredLength(const VariableItem* v) {
  if (v->kind == L'H') return std::fabs(v->p2->x - v->p1->x);
  if (v->kind == L'V') return std::fabs(v->p2->y - v->p1->y);
  return std::hypot(v->p2->x - v->p1->x, v->p2->y - v->p1->y);
}

// The base point of the offset: kDefOk (kept or swapped) or kDefCancel.
int ChooseBase(VariableItem* v) {
  for (;;) {
    // p2 is the current base and gets the temporary colour; p1 returns to its normal look. The
    // loop comes back here after an unusable answer.
    ShowNormal(v->p1);
    Def_ShowPointMarker(v->p2, kDefColourMissing);
    ads_point pt;
    int rc = acedGetPoint(nullptr, L"\n寸法線のオフセットの基点を指示 <現在の基点=黄色の点>:", pt);
    if (rc == RTCAN) return kDefCancel;
    if (rc == RTNONE) return kDefOk;
    if (rc != RTNORM) continue;
    // Squared distances are enough to find the nearer point. With equal distances the current base
    // stays.
    double d1 = (pt[0] - v->p1->x) * (pt[0] - v->p1->x) + (pt[1] - v->p1->y) * (pt[1] - v->p1->y);
    double d2 = (pt[0] - v->p2->x) * (pt[0] - v->p2->x) + (pt[1] - v->p2->y) * (pt[1] - v->p2->y);
    if (d1 < d2) {
      // Swapping the base must not move the dimension line, so the offset is counted anew.
      // Horizontal example: p1 at y = 0, p2 at y = 5, value 5, scale 2 puts the line at 15; the
      // new value (10 + 5) / 2 = 7.5 from y = 0 gives 15 again. For a parallel dimension nothing
      // changes.
      double delta = v->kind == L'H' ? v->p2->y - v->p1->y : v->kind == L'V' ? v->p1->x - v->p2->x : 0;
      const double scale = Def_DimScale();
      v->value = (scale * v->value + delta) / scale;
      std::swap(v->p1, v->p2);
    }
    ShowNormal(v->p1);
    Def_ShowPointMarker(v->p2, kDefColourMissing);
    return kDefOk;
  }
}

}  // namespace

int Def_BindExistingDimension(VariableItem* v, bool prompted) {
  // Kinds other than H, V and A are left untouched and reported as success.
  if (!v || (v->kind != L'H' && v->kind != L'V' && v->kind != L'A')) return kDefOk;
  DefinitionModel& m = Def_Model();
  const int n = m.nextVariable;
  std::wstring text, offset;
  int level = 0;
  auto normal = [&]() {
    ShowNormal(v->p1);
    ShowNormal(v->p2);
  };
  // Level 0 asks for the text, 1 for the base point and 2 for the offset. Cancel goes back one
  // level, and at level 0 it returns kDefCancel to the caller.
  while (level < 3) {
    int rc = kDefChoiceOk;
    if (level == 0) {
      if (prompted) {
        rc = Def_InputText(kDefInputPlain, Numbered(L"V%dに対するプロンプトを入力", n), L"プロンプト=",
                           Numbered(L"V%d=?", n), &text);
        if (rc == kDefChoiceOk && text.empty()) text = Numbered(L"V%d=?", n);
      } else {
        rc = Def_InputValue(Numbered(L"V%dの値を入力", n), Numbered(L"V%d=", n), MeasuredLength(v), &text);
      }
      if (rc == kDefChoiceFailed) return kDefError;
      if (rc != kDefChoiceOk) return kDefCancel;
      level = 1;
    } else if (level == 1) {
      if (ChooseBase(v) != kDefOk) {
        // Going back to the text input takes the temporary base marker off again.
        normal();
        level = 0;
        continue;
      }
      level = 2;
    } else {
      rc = Def_InputOffset(Numbered(L"V%dに対する寸法線のオフセット量を入力", n), L"オフセット=", v->value, &offset);
      if (rc == kDefChoiceFailed) {
        normal();
        return kDefError;
      }
      if (rc != kDefChoiceOk) {
        level = 1;
        continue;
      }
      level = 3;
    }
  }
  normal();
  if (BindVariable(v, n, prompted, text, HostText(MeasuredLength(v))) != kDefOk) return kDefError;
  if (DimensionDrawItem* d = Def_FindDimensionItemByEntity(v->entity); d && !Def_IsEnd(d)) {
    // Def_SplitVariableText adds to the pieces already there, so the old offset is emptied first.
    d->offset.clear();
    if (Def_SplitVariableText(d->offset, offset) != kDefOk) return kDefError;
  }
  return kDefOk;
}

namespace {

// Entry 7: a variable on a dimension of the figure.
int BindStep() {
  for (;;) {
    acedMenuCmd(L"S=PELMAR_ELMPICK");
    acedMenuCmd(L"S=Retn_Prev_Menu");
    Def_SetShort(L"ERRNO", 0);
    DefElement e;
    ads_point picked;
    int rc = Def_PickElement(L"\n寸法を指示(終了=ﾘﾀｰﾝ または [ESC]):", L"V", 1, &e, picked);
    int err = 0;
    Def_GetShort(L"ERRNO", &err);
    if (rc == RTCAN) return kDefCancel;
    if (rc != RTNORM) {
      if (err == 52) return kDefCancel;
      continue;
    }
    if (e.kind != L'V' || Def_IsEnd(e.item)) continue;
    auto* v = static_cast<VariableItem*>(e.item);
    // A numbered dimension already carries a variable, so another has to be picked.
    if (v->number) {
      acedAlert(L"\n指示した寸法は変数定義済みです.");
      continue;
    }
    Def_HighlightElement(e, 3);
    // Cancel goes back in stages: from the binding to the method, and from the method to picking a
    // dimension.
    for (;;) {
      acedMenuCmd(L"S=PELMAR_PRO_VAR");
      int method = 0;
      rc = AskMethod(&method);
      if (rc == RTCAN) {
        Def_HighlightElement(e, 1);
        break;
      }
      if (rc != RTNORM) return kDefError;
      rc = Def_BindExistingDimension(v, method == 1);
      if (rc == kDefCancel) continue;
      if (rc != kDefOk) return kDefError;
      Def_HighlightElement(e, 1);
      // Runs after the binding is complete, so the texts are refreshed with the new variable and
      // offset in place.
      return PelmarDef_RefreshDimensionTexts() == kDefOk ? kDefOk : kDefError;
    }
  }
}

// Entry 8: a variable's cancellation.
int CancelStep() {
  for (;;) {
    acedMenuCmd(L"S=PELMAR_ELMPICK");
    acedMenuCmd(L"S=Retn_Prev_Menu");
    Def_SetShort(L"ERRNO", 0);
    DefElement e;
    ads_point picked;
    int rc = Def_PickElement(L"\n定義を取消す変数を指示(終了=ﾘﾀｰﾝ または [ESC]):", L"V", 1, &e, picked);
    int err = 0;
    Def_GetShort(L"ERRNO", &err);
    if (rc == RTCAN) return kDefCancel;
    if (rc != RTNORM) {
      if (err == 52) return kDefCancel;
      continue;
    }
    if (e.kind != L'V' || Def_IsEnd(e.item)) continue;
    if (!static_cast<VariableItem*>(e.item)->number) {
      acedAlert(L"\n指示した寸法は変数定義されていません.");
      continue;
    }
    for (;;) {
      acedMenuCmd(L"S=PELMAR_YESNO");
      int answer = 0;
      rc = Def_AskYesNo(L"\n定義を取消しますか?(Y/N) <N>:", &answer);
      if (rc == RTCAN) break;
      if (rc != RTNORM) return kDefError;
      // A negative answer is neither yes nor no, so the question is repeated. No or cancel goes
      // back to picking.
      if (answer < 0) continue;
      if (answer == 0) break;
      // The order matters: the definition is removed, the rest is derived without it, then the
      // texts are refreshed. The first failure skips what follows.
      if (Def_CancelDefinition(e) != kDefOk || PelmarDef_DeriveAll() != kDefOk ||
          PelmarDef_RefreshDimensionTexts() != kDefOk)
        return kDefError;
      return kDefOk;
    }
  }
}

}  // namespace

// Numbers outside 1 to 9 do nothing and count as success.
int PelmarDef_VariableStep(int item) {
  if (item >= 1 && item <= 6) return DimensionStep(item);
  if (item == 7) return BindStep();
  if (item == 8) return CancelStep();
  if (item == 9) return PelmarDef_MakeSlide();
  return kDefOk;
}

int PelmarDef_VariableMenu() {
  for (;;) {
    acedMenuCmd(L"S=PELMAR_DEF_VAR");
    std::wstring choice;
    int rc = Def_ChooseVariable(&choice);
    if (rc == kDefChoiceCancelled) return kDefCancel;
    if (rc != kDefChoiceOk) return kDefError;
    // Anything but a single digit from 1 to 9 becomes 0, which brings the menu up again.
    int item = choice.size() == 1 && choice[0] >= L'1' && choice[0] <= L'9' ? choice[0] - L'0' : 0;
    // A cancelled step returns to the menu; an error is passed on and ends it.
    if (PelmarDef_VariableStep(item) == kDefError) return kDefError;
  }
}
