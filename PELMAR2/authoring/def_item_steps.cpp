// "3. 要素の定義" and "2. 点の定義": pick an item, cancel its definition or define it with a
// palette's construction, derive what follows, pick the next.
#include <cmath>
#include <cwctype>

#include "def_choice.h"
#include "def_define.h"
#include "def_derive.h"
#include "def_host.h"
#include "ed/menucmd.h"
#include "geo2d.h"

namespace {

void HighlightGroup(const PieceList& group, int mode) {
  for (const ArgumentPiece& piece : group) Def_HighlightElement({piece.kind, piece.item}, mode);
}

// The cancellation question of a defined item: kDefOk (kept or cancelled and derived) or kDefError.
int OfferCancel(DefElement e) {
  // Esc, Enter and N all keep the definition and count as success; a reply that is neither Y nor N
  // asks again. After a cancellation the derivation has to run, because what follows from the
  // remaining items may have changed.
  for (;;) {
    acedMenuCmd(L"S=PELMAR_YESNO");
    int answer = 0;
    int rc = Def_AskYesNo(L"\n定義を取消しますか?(Y/N) <N>:", &answer);
    if (rc != RTNORM) return rc == RTCAN ? kDefOk : kDefError;
    if (answer == 0) return kDefOk;
    if (answer < 0) continue;
    if (Def_CancelDefinition(e) != kDefOk) return kDefError;
    return PelmarDef_DeriveAll();
  }
}

// Shows the palette until a construction succeeds or the palette is cancelled: kDefOk, or kDefError
// when the palette cannot be shown or the derivation fails.
int DefineElement(DefElement e) {
  const bool straight = e.kind == L'S';
  for (;;) {
    acedMenuCmd(straight ? L"S=PELMAR_DEF_STRAIGHT" : L"S=PELMAR_DEF_CIRCLE");
    std::wstring choice;
    int rc = straight ? Def_ChooseStraight(&choice) : Def_ChooseCircle(&choice);
    if (rc == kDefChoiceCancelled) return kDefOk;
    if (rc != kDefChoiceOk) return kDefError;
    int number = 0;
    const int last = straight ? 8 : 10;
    // The choice must match a number exactly as written out, so 3 is taken but 03 is not. Anything
    // else leaves 0, and the palette is shown again after the message.
    for (int k = 1; k <= last; ++k)
      if (choice == std::to_wstring(k)) number = k;
    if (!number) {
      acutPrintf(straight ? L"\n入力可能な番号は１から８までの整数値です." : L"\n入力可能な番号は１から１０までの整数値です.");
      continue;
    }
    rc = straight ? Def_DefineStraight(number, static_cast<StraightItem*>(e.item))
                  : Def_DefineCircle(number, static_cast<CircleItem*>(e.item));
    if (rc == kDefOk) return PelmarDef_DeriveAll();
    // A construction that fails with kDefError gives up on this element but reports kDefOk, so the
    // element step goes on to the next pick. Any other result shows the palette again.
    if (rc == kDefError) return kDefOk;
  }
}

bool AtOrigin(const PointItem* p) {
  // The tolerance is a global shared with other geometry code, so it is set right before the
  // comparison and not assumed from an earlier call.
  Geo2d_Tolerance = 1e-7;
  return Geo2d_SamePoint({p->x, p->y}, {0, 0});
}

}  // namespace

// Sets the answer only when it returns RTNORM: 0 for N or an empty reply, 1 for Y in either case,
// -1 for other text. Callers have to handle the -1 themselves.
int Def_AskYesNo(const wchar_t* prompt, int* answer) {
  wchar_t text[133] = L"";
  int rc = acedGetString(1, prompt, text, 133);
  if (rc != RTNORM) return rc;
  std::wstring a = text;
  for (auto& c : a) c = static_cast<wchar_t>(std::towupper(c));
  *answer = a.empty() || a == L"N" ? 0 : a == L"Y" ? 1 : -1;
  return RTNORM;
}

int PelmarDef_ElementStep() {
  for (;;) {
    acedMenuCmd(L"S=PELMAR_ELMPICK");
    acedMenuCmd(L"S=Retn_Prev_Menu");
    // ERRNO is cleared first so that the value read after the pick belongs to this pick. Enter and
    // a pick that hits nothing both return something other than RTNORM; 52 marks the empty reply,
    // which ends the step, while a miss asks again.
    Def_SetShort(L"ERRNO", 0);
    DefElement e;
    ads_point picked;
    int rc = Def_PickElement(L"\n定義する直線，円(円弧)を指示(終了=ﾘﾀｰﾝ または [ESC]):", L"SC", 1, &e, picked);
    int err = 0;
    Def_GetShort(L"ERRNO", &err);
    if (rc == RTCAN) return kDefCancel;
    if (rc != RTNORM) {
      if (err == 52) return kDefCancel;
      continue;
    }
    if (!e.kind || Def_IsEnd(e.item)) continue;
    PieceList group;
    if (e.kind == L'S')
      Def_CollectSameLine(static_cast<StraightItem*>(e.item), group);
    else
      Def_CollectSameCircle(static_cast<CircleItem*>(e.item), group);
    HighlightGroup(group, 3);
    bool defined = false;
    // Pieces on the same line or circle are treated as one element, so a number on one of them
    // makes the whole group count as defined.
    for (const ArgumentPiece& piece : group) defined = defined || Def_ItemNumber(piece.kind, piece.item) != 0;
    if (defined) {
      acedMenuCmd(L"S=PELMAR_YESNO");
      acutPrintf(e.kind == L'S' ? L"\n指示した直線は定義済みです." : L"\n指示した円(円弧)は定義済みです.");
      rc = OfferCancel(e);
    } else {
      rc = DefineElement(e);
    }
    // The cancellation may have removed items of the group: show what is left.
    group.clear();
    if (!Def_IsEnd(e.item)) {
      if (e.kind == L'S')
        Def_CollectSameLine(static_cast<StraightItem*>(e.item), group);
      else
        Def_CollectSameCircle(static_cast<CircleItem*>(e.item), group);
    }
    HighlightGroup(group, 1);
    // Checked only after the highlighting has been taken back, so an error does not leave the
    // group lit.
    if (rc != kDefOk) return kDefError;
  }
}

int PelmarDef_PointStep() {
  for (;;) {
    acedMenuCmd(L"S=PELMAR_CATCH");
    acedMenuCmd(L"S=Retn_Prev_Menu");
    ads_point pt;
    int rc = acedGetPoint(nullptr, L"\n定義する点を指示(終了=ﾘﾀｰﾝ または [ESC]):", pt);
    // Enter and Esc are the normal end of the step. The step menu opens again after kDefCancel, as
    // it does after each result but kDefRestart.
    if (rc == RTCAN || rc == RTNONE) return kDefCancel;
    if (rc != RTNORM) return kDefError;
    PointItem* p = Def_FindOrAddPoint(pt[0], pt[1]);
    if (!p) return kDefError;
    if (p->number) {
      if (AtOrigin(p)) {
        acedMenuCmd(L"S=PELMAR_YESNO");
        int answer = 0;
        rc = Def_AskYesNo(L"\n原点を取消すとすべての定義が取消されます.よろしいですか(Y/N) <N> ", &answer);
        if (rc != RTNORM) {
          if (rc == RTCAN) continue;
          return kDefError;
        }
        if (answer == 0) continue;
        // Nothing is cancelled here. kDefRestart passes through PelmarAds_CreatePDF_Stage2 to
        // PelmarAds_CreatePDF, where Stage5 takes the definitions back before a new origin is
        // asked for.
        if (answer == 1) return kDefRestart;
      }
      acedMenuCmd(L"S=PELMAR_YESNO");
      acutPrintf(L"\n指示した点は定義済みです.");
      if (OfferCancel({L'P', p}) != kDefOk) return kDefError;
      continue;
    }
    // The marker shows which point the palette is about. The ways out below that leave the point
    // undefined erase it again; a successful definition keeps it.
    Def_ShowPointMarker(p, kDefColourMissing);
    for (;;) {
      acedMenuCmd(L"S=PELMAR_DEF_POINT");
      std::wstring choice;
      rc = Def_ChoosePoint(&choice);
      if (rc == kDefChoiceFailed) {
        Def_ErasePointMarker(p);
        return kDefError;
      }
      if (rc != kDefChoiceOk) {
        Def_ErasePointMarker(p);
        break;
      }
      int key = choice.size() == 1 && choice[0] >= L'1' && choice[0] <= L'6' ? choice[0] - L'0' : 0;
      if (!key) {
        acutPrintf(L"\n入力可能な番号は１から６までの整数値です.");
        continue;
      }
      rc = Def_DefinePoint(key, p);
      if (rc == kDefOk) {
        if (PelmarDef_DeriveAll() != kDefOk) return kDefError;
        break;
      }
      // A failed construction drops this point and returns to picking; results other than kDefOk
      // and kDefError show the palette again for the same point.
      if (rc == kDefError) {
        Def_ErasePointMarker(p);
        break;
      }
    }
  }
}
