// The circle and straight constructions of the palettes and the point methods: each is a list of
// questions with the checks of its operands, then one record.
#include "def_define.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <memory>

#include "def_choice.h"
#include "def_derive.h"
#include "def_host.h"
#include "def_records.h"
#include "def_relations.h"
#include "ed/menucmd.h"

namespace {

// The alerts start with a line break. The centre check of circle choice 1 drops it by passing
// kPointUndefined + 1, so exactly one character must stay in front of that text.
const wchar_t kPointUndefined[] = L"\n指示した点は定義されていません.";
const wchar_t kStraightUndefined[] = L"\n指示した直線は定義されていません.";
const wchar_t kCircleUndefined[] = L"\n指示した円(円弧)は定義されていません.";
const wchar_t kSameFirstPoint[] = L"\n一点目と同じ点は指示できません.";
const wchar_t kSameSecondPoint[] = L"\n二点目と同じ点は指示できません.";
const wchar_t kSameFirstElement[] = L"\n一番目と同じ要素は指示できません.";
const wchar_t kSameSecondElement[] = L"\n二番目と同じ要素は指示できません.";
const wchar_t kCatch[] = L"S=PELMAR_CATCH";
const wchar_t kElmPick[] = L"S=PELMAR_ELMPICK";

// Writes six decimals, so 12.5 becomes "12.500000". The largest double needs 309 digits before the
// point plus sign, point and decimals, about 317 characters, which fits the 512.
std::wstring Fixed(double value) {
  wchar_t text[512];
  std::swprintf(text, 512, L"%f", value);
  return text;
}

// A straight or circle is shown with every piece of its group, while a point, or an element whose
// group comes back empty, is shown alone. Def_AskQuestions uses mode 3 when a pick is accepted and
// mode 1 to take that back.
void Highlight(DefElement e, int mode) {
  if (!e.item || Def_IsEnd(e.item)) return;
  PieceList group;
  if (e.kind == L'S') Def_CollectSameLine(static_cast<StraightItem*>(e.item), group);
  if (e.kind == L'C') Def_CollectSameCircle(static_cast<CircleItem*>(e.item), group);
  if (group.empty()) {
    Def_HighlightElement(e, mode);
    return;
  }
  for (const ArgumentPiece& piece : group) Def_HighlightElement({piece.kind, piece.item}, mode);
}

// Number 0 means the item has no definition yet. Null is the good answer here, so the checks can
// return the result directly as their alert.
const wchar_t* Undefined(DefElement e) {
  if (Def_ItemNumber(e.kind, e.item)) return nullptr;
  return e.kind == L'P' ? kPointUndefined : e.kind == L'S' ? kStraightUndefined : kCircleUndefined;
}

// An index past the accepted operands answers false, so a check can ask about an operand that has
// not been picked yet.
bool SameAs(DefElement e, const std::vector<DefElement>& before, size_t index) {
  return index < before.size() && Def_SameElement(e, before[index]);
}

// The result of one pick: accepted, asked again, back one question, or an error.
enum class Pick { kTaken, kAgain, kBack, kError };

Pick AskPick(const DefQuestion& q, DefElement* element) {
  for (const wchar_t* menu : q.menus) acedMenuCmd(menu);
  if (q.what == L'P') {
    ads_point pt;
    int rc = acedGetPoint(nullptr, q.prompt.c_str(), pt);
    if (rc == RTCAN) return Pick::kBack;
    // An empty answer only repeats the question, but another failure of the point input ends the
    // whole definition. The element pick below differs: whatever is neither a cancel nor a usable
    // element is asked again.
    if (rc != RTNORM) return rc == RTNONE ? Pick::kAgain : Pick::kError;
    PointItem* p = Def_FindOrAddPoint(pt[0], pt[1]);
    if (!p) return Pick::kError;
    *element = {L'P', p};
    return Pick::kTaken;
  }
  // The kind letters passed to the pick: 'E' accepts straights and circles, the other two only
  // their own kind.
  const wchar_t* kinds = q.what == L'S' ? L"S" : q.what == L'C' ? L"C" : L"SC";
  ads_point picked;
  DefElement e;
  int rc = Def_PickElement(q.prompt.c_str(), kinds, 1, &e, picked);
  if (rc == RTCAN) return Pick::kBack;
  if (rc != RTNORM || !e.kind || Def_IsEnd(e.item)) return Pick::kAgain;
  *element = e;
  return Pick::kTaken;
}

// The group of a straight or circle item as pieces.
PieceList GroupOf(DefElement e) {
  PieceList group;
  if (e.kind == L'S') Def_CollectSameLine(static_cast<StraightItem*>(e.item), group);
  if (e.kind == L'C') Def_CollectSameCircle(static_cast<CircleItem*>(e.item), group);
  // A point has no group to collect, so it stands as a single piece with an empty text.
  if (e.kind == L'P') group.push_back({L'P', e.item, std::wstring()});
  return group;
}

// Writes the record and marks the defined group: kDefOk or kDefError.
int Finish(const wchar_t* function, DefElement defined, const std::vector<DefElement>& operands,
           const std::wstring& value) {
  PieceList group = GroupOf(defined);
  // The record comes before the marking, so an item whose record fails is not coloured as defined.
  if (Def_WriteRecord(function, group, operands, value) != kDefOk) return kDefError;
  // Points need their own marker call, because Def_MarkElementGroup answers kDefError for anything
  // but a straight or circle.
  if (defined.kind == L'P') return Def_ShowPointMarker(static_cast<PointItem*>(defined.item), kDefColourDefined);
  return Def_MarkElementGroup(defined, kDefColourDefined);
}

// Points first, then the straights and then the circles, each in pick order.
std::vector<DefElement> InRecordOrder(const std::vector<DefElement>& picks) {
  // The outer loop runs over the kinds, which keeps the pick order inside each kind: circle A,
  // point, circle B becomes point, circle A, circle B.
  std::vector<DefElement> out;
  for (wchar_t kind : {L'P', L'S', L'C'})
    for (DefElement e : picks)
      if (e.kind == kind) out.push_back(e);
  return out;
}

// Builds the record name from the defined kind, the operand kinds and the value letter: 'C' with a
// point, a straight and a radius gives "CPSR". The letters follow the operand list, so the same
// ordered list must go into the record.
std::wstring FunctionFor(wchar_t defines, const std::vector<DefElement>& operands, bool value, wchar_t valueLetter) {
  std::wstring name(1, defines);
  for (DefElement e : operands) name += e.kind;
  if (value) name += valueLetter;
  return name;
}

}  // namespace

// Walks the questions with one index: an accepted answer moves it on, a cancel moves it back, a
// refusal leaves it. Answers are stored by question index, so going back and answering again
// overwrites the old one.
int Def_AskQuestions(const std::vector<DefQuestion>& questions, std::vector<DefElement>* picks,
                     std::vector<std::wstring>* texts) {
  std::vector<DefElement> taken(questions.size());
  std::vector<std::wstring> typed(questions.size());
  size_t i = 0;
  // Leaves out the number questions, so the indexes a check uses count operands and not questions.
  auto before = [&](size_t n) {
    std::vector<DefElement> out;
    for (size_t k = 0; k < n; ++k)
      if (questions[k].what != L'N') out.push_back(taken[k]);
    return out;
  };
  // Takes back the highlighting of the first n questions' picks. The error exits pass the current
  // index, because later questions hold no highlighted pick.
  auto showAll = [&](size_t n) {
    for (size_t k = 0; k < n; ++k)
      if (questions[k].what != L'N') Highlight(taken[k], 1);
  };
  while (i < questions.size()) {
    const DefQuestion& q = questions[i];
    if (q.what == L'N') {
      for (const wchar_t* menu : q.menus) acedMenuCmd(menu);
      std::wstring text;
      // The default is computed when the question is reached, not when the list is built, so it
      // can depend on operands picked just before. Coming back to the question computes it afresh.
      double value = q.value ? q.value() : 0.0;
      int rc = q.mode == 2 ? Def_InputOffset(q.prompt, q.label, value, &text) : Def_InputValue(q.prompt, q.label, value, &text);
      if (rc == kDefChoiceFailed) {
        showAll(i);
        return kDefError;
      }
      if (rc != kDefChoiceOk) {
        // Cancelling the first question needs no clean-up: nothing is accepted before it, and
        // stepping back has already released the later picks.
        if (i == 0) return kDefCancel;
        --i;
        // The question about to be asked again loses its old pick, so the highlighting must go
        // first. A number question has nothing to release.
        if (questions[i].what != L'N') Highlight(taken[i], 1);
        continue;
      }
      typed[i++] = text;
      continue;
    }
    DefElement e;
    Pick rc = AskPick(q, &e);
    if (rc == Pick::kError) {
      showAll(i);
      return kDefError;
    }
    // The index stays, so the next turn sends the question's menus again and repeats the prompt.
    if (rc == Pick::kAgain) continue;
    if (rc == Pick::kBack) {
      if (i == 0) return kDefCancel;
      --i;
      if (questions[i].what != L'N') Highlight(taken[i], 1);
      continue;
    }
    if (q.check) {
      // The check sees only operands accepted before this question, never the new pick itself. A
      // refusal shows the alert and repeats the question with the earlier picks kept.
      if (const wchar_t* alert = q.check(e, before(i))) {
        acedAlert(alert);
        continue;
      }
    }
    taken[i++] = e;
    Highlight(e, 3);
  }
  showAll(questions.size());
  // The picks are packed without gaps, while the texts keep one entry per question, empty for a
  // pick. For a point followed by a number, picks has one entry and texts has two, the number at
  // index 1.
  if (picks) *picks = before(questions.size());
  if (texts) *texts = typed;
  return kDefOk;
}

int Def_InputValue(const std::wstring& title, const std::wstring& label, double value, std::wstring* text) {
  return Def_InputText(1, title, label, Fixed(value), text);
}

int Def_InputOffset(const std::wstring& title, const std::wstring& label, double value, std::wstring* text) {
  return Def_InputText(2, title, label, Fixed(value), text);
}

int Def_DefineCircle(int choice, CircleItem* circle) {
  // The arguments are tested before any question is put; the range test also lets the last case of
  // the switch stand for choice 10 alone.
  if (!circle || Def_IsEnd(circle) || !circle->centre || choice < 1 || choice > 10) return kDefError;
  PieceList group;
  Def_CollectSameCircle(circle, group);
  if (group.empty()) return kDefError;
  // The first item of the group represents the circle in the checks, the default radius and the
  // record, whichever piece the caller passed.
  auto* d = static_cast<CircleItem*>(group.front().item);
  const double r = d->r;
  // Only choices 6 to 9 show the catch menu before their point questions; the points of choices 1
  // to 3 and 4 are asked without a menu change.
  const bool catchMenu = choice >= 6 && choice <= 9;

  // Checks in the order the questions make them.
  auto centre = [d](bool plain) {
    return [d, plain](DefElement e, const std::vector<DefElement>&) -> const wchar_t* {
      if (Undefined(e)) return plain ? kPointUndefined + 1 : kPointUndefined;
      auto* p = static_cast<PointItem*>(e.item);
      // The tolerance is a shared setting that other geometry calls may rely on or change, so it
      // is set right before the comparison.
      Geo2d_Tolerance = 1e-7;
      if (!Geo2d_SamePoint({p->x, p->y}, {d->centre->x, d->centre->y}))
        return plain ? L"指示した点は定義する円の中心ではありません." : L"\n指示した点は定義する円の中心ではありません.";
      return nullptr;
    };
  };
  auto onCircle = [d](int sameAs) {
    return [d, sameAs](DefElement e, const std::vector<DefElement>& before) -> const wchar_t* {
      // sameAs is how many earlier operands the pick must differ from, compared from the latest
      // back. With 2, index 1 gives the second-point alert and index 0 the first-point one. In
      // choice 2 operand 0 is the centre, so the centre cannot serve as the through point.
      for (int k = sameAs - 1; k >= 0; --k)
        if (SameAs(e, before, static_cast<size_t>(k))) return k == 0 ? kSameFirstPoint : kSameSecondPoint;
      if (const wchar_t* alert = Undefined(e)) return alert;
      if (!Def_PointOnCircle(static_cast<PointItem*>(e.item), d)) return L"\n指示した点は定義する円上の点ではありません.";
      return nullptr;
    };
  };
  // `first` is the index of the first element operand among the operands before.
  auto touching = [d](size_t first, int sameAs) {
    return [d, first, sameAs](DefElement e, const std::vector<DefElement>& before) -> const wchar_t* {
      // Earlier points shift the element operands, hence the offset. In choice 9 the operands
      // before the last question are the point and the first element, so touching(1, 1) compares
      // with index 1 + 0.
      for (int k = sameAs - 1; k >= 0; --k)
        if (SameAs(e, before, first + static_cast<size_t>(k)))
          return k == 0 ? kSameFirstElement : kSameSecondElement;
      if (const wchar_t* alert = Undefined(e)) return alert;
      if (!Def_ElementTangentToCircle(e, d)) return L"\n指示した要素は定義する円と接していません.";
      return nullptr;
    };
  };
  auto point = [&](const wchar_t* prompt, std::function<const wchar_t*(DefElement, const std::vector<DefElement>&)> check) {
    DefQuestion q;
    q.what = L'P';
    q.prompt = prompt;
    if (catchMenu) q.menus = {kCatch};
    q.check = std::move(check);
    return q;
  };
  auto element = [&](const wchar_t* prompt, std::function<const wchar_t*(DefElement, const std::vector<DefElement>&)> check) {
    DefQuestion q;
    q.what = L'E';
    q.prompt = prompt;
    q.menus = {kElmPick};
    q.check = std::move(check);
    return q;
  };
  auto radius = [&](const wchar_t* prompt, bool menus) {
    DefQuestion q;
    q.what = L'N';
    q.prompt = prompt;
    q.label = L"R=";
    q.value = [r] { return r; };
    // Only choices 4 and 5 ask for this, because there an element question has just put up the
    // pick menu. Choices 1 and 3 have changed no menu before the radius.
    if (menus) q.menus = {L"S=SCREEN", L"S=OneStep_Undo"};
    return q;
  };
  const wchar_t* kCentre = L"\n中心を指示:";
  const wchar_t* kThrough = L"\n通る点を指示:";
  const wchar_t* kFirst = L"\n通る点の一点目を指示:";
  const wchar_t* kSecond = L"\n通る点の二点目を指示:";
  const wchar_t* kTouch = L"\n接する直線,円(円弧)を指示:";
  const wchar_t* kTouch1 = L"\n接する一番目の直線,円(円弧)を指示:";
  const wchar_t* kTouch2 = L"\n接する二番目の直線,円(円弧)を指示:";

  std::vector<DefQuestion> qs;
  switch (choice) {
    case 1: qs = {point(kCentre, centre(true)), radius(L"半径を入力", false)}; break;
    case 2: qs = {point(kCentre, centre(false)), point(kThrough, onCircle(1))}; break;
    case 3: qs = {point(kFirst, onCircle(0)), point(kSecond, onCircle(1)), radius(L"半径を入力 ", false)}; break;
    case 4: qs = {point(kThrough, onCircle(0)), element(kTouch, touching(1, 0)), radius(L"半径を入力 ", true)}; break;
    case 5: qs = {element(kTouch1, touching(0, 0)), element(kTouch2, touching(0, 1)), radius(L"半径を入力 ", true)}; break;
    case 6:
      qs = {point(kFirst, onCircle(0)), point(kSecond, onCircle(1)), point(L"\n通る点の三点目を指示:", onCircle(2))};
      break;
    case 7: qs = {point(kCentre, centre(false)), element(kTouch, touching(1, 0))}; break;
    case 8: qs = {point(kFirst, onCircle(0)), point(kSecond, onCircle(1)), element(kTouch, touching(2, 0))}; break;
    case 9: qs = {point(kThrough, onCircle(0)), element(kTouch1, touching(1, 0)), element(kTouch2, touching(1, 1))}; break;
    default:
      qs = {element(kTouch1, touching(0, 0)), element(kTouch2, touching(0, 1)),
            element(L"\n接する三番目の直線,円(円弧)を指示:", touching(0, 2))};
      break;
  }
  std::vector<DefElement> picks;
  std::vector<std::wstring> texts;
  int rc = Def_AskQuestions(qs, &picks, &texts);
  if (rc != kDefOk) return rc;
  // A number, where there is one, is the last question, so its text is the last entry of texts.
  bool value = qs.back().what == L'N';
  std::vector<DefElement> operands = InRecordOrder(picks);
  // The name and the operands come from the same ordered list. In choice 5, picking a circle and
  // then a straight gives straight, circle and the name "CSCR". The temporary name string lives
  // until Finish returns.
  return Finish(FunctionFor(L'C', operands, value, L'R').c_str(), {L'C', d}, operands,
                value ? texts.back() : std::wstring());
}

int Def_DefineStraight(int choice, StraightItem* straight) {
  if (!straight || Def_IsEnd(straight) || choice < 1 || choice > 8) return kDefError;
  PieceList group;
  Def_CollectSameLine(straight, group);
  if (group.empty()) return kDefError;
  auto* l = static_cast<StraightItem*>(group.front().item);
  Geo2d_Line line;
  // The line is needed by the parallel check, so a straight that yields none is refused before the
  // user is asked anything.
  if (!Def_StraightLine(l, &line)) return kDefError;
  const double direction = Def_Direction(l->p1->x, l->p1->y, l->p2->x, l->p2->y);
  bool degenerate = false;

  auto onLine = [l](bool second) {
    return [l, second](DefElement e, const std::vector<DefElement>& before) -> const wchar_t* {
      // Only the second point is compared with the first, and the comparison comes before the
      // other tests, so a repeated point gets its own alert.
      if (second && SameAs(e, before, 0)) return kSameFirstPoint;
      if (const wchar_t* alert = Undefined(e)) return alert;
      if (!Def_PointOnElement(static_cast<PointItem*>(e.item), {L'S', l}))
        return L"\n指示した点は定義する直線上の点ではありません.";
      return nullptr;
    };
  };
  auto touching = [l](int sameAs) {
    return [l, sameAs](DefElement e, const std::vector<DefElement>& before) -> const wchar_t* {
      // -1 switches the comparison off for the first or only circle; 0 compares with the first
      // operand.
      if (sameAs >= 0 && SameAs(e, before, static_cast<size_t>(sameAs))) return L"\n一番目と同じ円は指示できません.";
      if (const wchar_t* alert = Undefined(e)) return alert;
      if (!Def_StraightTangentToCircle(l, static_cast<CircleItem*>(e.item)))
        return L"\n指示した円は定義する直線と接していません.";
      return nullptr;
    };
  };
  // Holds references to locals of Def_DefineStraight, so it may run only while that function does;
  // the questions are all asked inside it.
  auto parallel = [&line, &degenerate](DefElement e, const std::vector<DefElement>&) -> const wchar_t* {
    if (const wchar_t* alert = Undefined(e)) return alert;
    Geo2d_Line other;
    if (!Def_StraightLine(static_cast<StraightItem*>(e.item), &other)) {
      // A picked straight without a usable line is accepted here without an alert; the flag then
      // turns the result into kDefError once the questions have ended.
      degenerate = true;
      return nullptr;
    }
    Geo2d_Tolerance = 1e-7;
    if (!Geo2d_IsParallel(line, other)) return L"\n指示した直線は定義する直線と平行ではありません.";
    return nullptr;
  };
  auto ask = [](wchar_t what, const wchar_t* prompt,
                std::function<const wchar_t*(DefElement, const std::vector<DefElement>&)> check) {
    DefQuestion q;
    q.what = what;
    q.prompt = prompt;
    q.menus = {what == L'P' ? kCatch : kElmPick};
    q.check = std::move(check);
    return q;
  };
  auto number = [](const wchar_t* prompt, const wchar_t* label, std::function<double()> value) {
    DefQuestion q;
    q.what = L'N';
    q.prompt = prompt;
    q.label = label;
    q.value = std::move(value);
    // Each number question of the straights follows a pick that put up a catch or pick menu, so
    // the screen menu is switched every time.
    q.menus = {L"S=SCREEN", L"S=OneStep_Undo"};
    return q;
  };
  auto folded = [](double angle) {
    // A straight has no sense of direction, so the angle goes through the half-turn fold before it
    // is offered in degrees.
    Geo2d_FoldHalfTurn(&angle);
    return Def_Degrees(angle);
  };
  const wchar_t* kThrough = L"\n通る点を指示:";
  std::vector<DefQuestion> qs;
  const wchar_t* function = L"";
  switch (choice) {
    case 1:
      function = L"SPA";
      qs = {ask(L'P', kThrough, onLine(false)), number(L"角度を入力", L"θ=", [=] { return folded(direction); })};
      break;
    case 2: {
      function = L"SPSA";
      // The pick's check fills this slot and the default angle reads it later. It is shared
      // because each stored function keeps its own copy of the captures, and both copies must
      // reach the same pointer.
      auto reference = std::make_shared<StraightItem*>(nullptr);
      qs = {ask(L'P', kThrough, onLine(false)),
            ask(L'S', L"\n角度の基準になる直線を指示:",
                [reference](DefElement e, const std::vector<DefElement>&) -> const wchar_t* {
                  if (const wchar_t* alert = Undefined(e)) return alert;
                  *reference = static_cast<StraightItem*>(e.item);
                  return nullptr;
                }),
            number(L"角度を入力", L"θ=", [=] {
              StraightItem* s = *reference;
              double other = s && s->p1 && s->p2 ? Def_Direction(s->p1->x, s->p1->y, s->p2->x, s->p2->y) : 0;
              // The default is the angle measured from the reference straight: 75 degrees against
              // a reference at 30 gives 45 before folding.
              return folded(direction - other);
            })};
      break;
    }
    case 3: function = L"SPP"; qs = {ask(L'P', L"\n通る点の一点目を指示:", onLine(false)), ask(L'P', L"\n通る点の二点目を指示:", onLine(true))}; break;
    case 4: function = L"SPC"; qs = {ask(L'P', kThrough, onLine(false)), ask(L'C', L"\n接する円(円弧)を指示:", touching(-1))}; break;
    case 5:
      function = L"SCC";
      qs = {ask(L'C', L"\n接する一番目の円(円弧)を指示:", touching(-1)), ask(L'C', L"\n接する二番目の円(円弧)を指示:", touching(0))};
      break;
    case 6:
      function = L"SCA";
      qs = {ask(L'C', L"\n接する円(円弧)を指示:", touching(-1)),
            number(L"接する角度を入力", L"θ=", [=] { return folded(direction); })};
      break;
    case 7: function = L"SPS"; qs = {ask(L'P', kThrough, onLine(false)), ask(L'S', L"\n平行な直線を指示:", parallel)}; break;
    default: {
      function = L"SSD";
      auto reference = std::make_shared<StraightItem*>(nullptr);
      qs = {ask(L'S', L"\n基準になる直線を指示:",
                [parallel, reference](DefElement e, const std::vector<DefElement>& before) -> const wchar_t* {
                  const wchar_t* alert = parallel(e, before);
                  // The reference is noted only when the parallel check has raised no alert, so a
                  // refused pick cannot affect the default distance.
                  if (!alert) *reference = static_cast<StraightItem*>(e.item);
                  return alert;
                }),
            number(L"距離を入力", L"距離=", [=] {
              Geo2d_Line ref;
              double d = 0;
              // The reference is parallel, so one end point is enough to measure the distance. The
              // default stays 0 when no line can be formed.
              if (*reference && Def_StraightLine(*reference, &ref)) Geo2d_DistanceToLine(l->p1->x, l->p1->y, ref, &d);
              return d;
            })};
      break;
    }
  }
  std::vector<DefElement> picks;
  std::vector<std::wstring> texts;
  int rc = Def_AskQuestions(qs, &picks, &texts);
  // Tested before the answer of the questions, so a straight without a line gives kDefError even
  // after a cancel, and no record is written.
  if (degenerate) return kDefError;
  if (rc != kDefOk) return rc;
  bool value = qs.back().what == L'N';
  // Operands go in as picked: the questions of each choice already stand in the order of the
  // letters in its fixed function name.
  return Finish(function, {L'S', l}, picks, value ? texts.back() : std::wstring());
}

int Def_DefinePoint(int key, PointItem* point) {
  if (!point || Def_IsEnd(point) || key < 1 || key > 6) return kDefError;
  PointItem* p = point;
  // Filled by the base point's check and read by the defaults of the numbers after it; shared for
  // the same reason as the reference of the straights.
  auto base = std::make_shared<PointItem*>(nullptr);
  auto basePick = [base](DefElement e, const std::vector<DefElement>&) -> const wchar_t* {
    if (const wchar_t* alert = Undefined(e)) return alert;
    *base = static_cast<PointItem*>(e.item);
    return nullptr;
  };
  auto pick = [](wchar_t what, const wchar_t* prompt, const wchar_t* menu,
                 std::function<const wchar_t*(DefElement, const std::vector<DefElement>&)> check) {
    DefQuestion q;
    q.what = what;
    q.prompt = prompt;
    if (menu) q.menus = {menu};
    q.check = std::move(check);
    return q;
  };
  auto number = [](const wchar_t* prompt, const wchar_t* label, std::function<double()> value, bool menus) {
    DefQuestion q;
    q.what = L'N';
    q.prompt = prompt;
    q.label = label;
    q.value = std::move(value);
    // Requested for the first of the two numbers only; the second follows directly and needs no
    // other menu.
    if (menus) q.menus = {L"S=SCREEN", L"S=OneStep_Undo"};
    return q;
  };
  auto bx = [base] { return *base ? (*base)->x : 0.0; };
  auto by = [base] { return *base ? (*base)->y : 0.0; };
  std::vector<DefQuestion> qs;
  const wchar_t* function = L"";
  switch (key) {
    case 1:
      function = L"PXY";
      qs = {number(L"Ｘ座標値を入力", L"X=", [p] { return p->x; }, true),
            number(L"Ｙ座標値を入力", L"Y=", [p] { return p->y; }, false)};
      break;
    case 2:
      function = L"PPXY";
      qs = {pick(L'P', L"\n基点を指示:", kCatch, basePick),
            number(L"参照点からのＸ座標値を入力", L"X=", [=] { return p->x - bx(); }, true),
            number(L"参照点からのＹ座標値を入力", L"Y=", [=] { return p->y - by(); }, false)};
      break;
    case 3:
      function = L"PDA";
      qs = {number(L"距離を入力", L"距離=", [p] { return std::hypot(p->x, p->y); }, true),
            number(L"角度を入力", L"θ=", [p] { return Def_Degrees(Def_Direction(0, 0, p->x, p->y)); }, false)};
      break;
    case 4:
      function = L"PPDA";
      qs = {pick(L'P', L"\n基点を指示:", kCatch, basePick),
            number(L"参照点からの距離を入力", L"距離=", [=] { return std::hypot(p->x - bx(), p->y - by()); }, true),
            number(L"参照点からの角度を入力", L"θ=", [=] { return Def_Degrees(Def_Direction(bx(), by(), p->x, p->y)); }, false)};
      break;
    case 5: {
      auto on = [p](bool second) {
        return [p, second](DefElement e, const std::vector<DefElement>& before) -> const wchar_t* {
          if (const wchar_t* alert = Undefined(e)) return alert;
          // The test runs the other way round from the circle and straight checks: the point being
          // defined must lie on the picked element.
          if (!Def_PointOnElement(p, e)) return L"\n定義する点は指示した要素上の点ではありません.";
          if (second && SameAs(e, before, 0)) return kSameFirstElement;
          return nullptr;
        };
      };
      qs = {pick(L'E', L"\n一番目の直線,円(円弧)を指示:", kElmPick, on(false)),
            pick(L'E', L"\n二番目の直線,円(円弧)を指示:", kElmPick, on(true))};
      break;
    }
    default:
      function = L"PC";
      qs = {pick(L'C', L"\n円(円弧)を指示:", kElmPick, [p](DefElement e, const std::vector<DefElement>&) -> const wchar_t* {
        if (Undefined(e)) return kCircleUndefined;
        auto* c = static_cast<CircleItem*>(e.item);
        Geo2d_Tolerance = 1e-7;
        // A circle without a centre is refused with the same alert as one whose centre lies
        // elsewhere.
        if (!c->centre || !Geo2d_SamePoint({p->x, p->y}, {c->centre->x, c->centre->y}))
          return L"\n定義する点は指示した円の中心ではありません.";
        return nullptr;
      })};
      break;
  }
  std::vector<DefElement> picks;
  std::vector<std::wstring> texts;
  int rc = Def_AskQuestions(qs, &picks, &texts);
  if (rc != kDefOk) return rc;
  std::wstring value;
  // Methods 1 to 4 end with two numbers, which become one text. Method 2 has texts "",
  // "15.000000", "-3.000000" and writes "15.000000,-3.000000".
  if (key <= 4) value = texts[texts.size() - 2] + L"," + texts.back();
  std::vector<DefElement> operands = InRecordOrder(picks);
  // Method 5 has no fixed name, because its two elements may be straights or circles: the sorted
  // operands give "PSS", "PSC" or "PCC".
  std::wstring name = key == 5 ? FunctionFor(L'P', operands, false, 0) : std::wstring(function);
  return Finish(name.c_str(), {L'P', p}, operands, value);
}
