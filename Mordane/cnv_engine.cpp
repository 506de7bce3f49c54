// TVX_TOACAD2: applies the work rule file to the current drawing in one undo group, and in a batch
// saves the converted drawing into the output folder, closes it and hands on.
#include <cwchar>
#include <vector>

#include "cnv_dimvars.h"
#include "cnv_helpers.h"
#include "cnv_module.h"
#include "cnv_rulefile.h"
#include "cnv_rules.h"
#include "tvx_filetests.h"
#include "tvx_numeric.h"
#include "tvx_settings.h"

namespace {

// Converts the working drawing by the rule file that ConvertDrawing reads. It first brings in what
// results may refer to (arrow blocks, dimension variables, line types, text styles and layers),
// then applies the layer rules and last the object rules. For an object rule, ApplyRule parses the
// conditions into a selection filter and key lists, collects the matching objects in a CConvFilter
// and hands them to ApplyResult for each result term. Global variables carry the work file, the
// output folder, the report and the count of remaining drawings; a set output folder means a
// batch, in which the drawing must end closed and counted down.
const double kPi = 3.141592653589793;

AcDbDatabase* CurDb() { return acdbHostApplicationServices()->workingDatabase(); }

int ToInt(const CString& text) { return static_cast<int>(std::wcstol(text, nullptr, 10)); }
double ToReal(const CString& text) { return std::wcstod(text, nullptr); }

// A size text ending in "x" is a factor of the current height.
double NewHeight(const TCHAR* size, double current) {
  // "1.5x" on a height of 2.0 gives 3.0, while "1.5" gives 1.5. A null size is read as empty text,
  // which counts as 0.
  const CString s = size ? size : L"";
  const TCHAR last = s.IsEmpty() ? 0 : s[s.GetLength() - 1];
  return last == L'x' || last == L'X' ? current * ToReal(s) : ToReal(s);
}

// Also false without a working database or when the table cannot be opened, so callers then treat
// the line type as missing.
bool LinetypeExists(const TCHAR* name) {
  AcDbLinetypeTable* table = nullptr;
  if (!CurDb() || CurDb()->getLinetypeTable(table, AcDb::kForRead) != Acad::eOk) return false;
  const bool has = table->has(name);
  table->close();
  return has;
}

AcDbObjectId TextStyleId(const TCHAR* name) {
  AcDbObjectId id;
  AcDbTextStyleTable* table = nullptr;
  if (CurDb() && CurDb()->getTextStyleTable(table, AcDb::kForRead) == Acad::eOk) {
    table->getAt(name, id);
    table->close();
  }
  return id;
}

// Terms of a conditions or results text, split at "," (empty terms skipped: a value holding
// commas must not stop the parse).
std::vector<CString> SplitTerms(const CString& text) {
  std::vector<CString> terms;
  // The added comma closes the last term, so it is cut off like the others: "a=1,b=2" becomes
  // "a=1,b=2," and gives two terms before Find returns -1.
  CString rest = text + L",";
  for (;;) {
    const int comma = rest.Find(L',');
    if (comma < 0) break;
    const CString term = rest.Left(comma);
    rest = rest.Mid(comma + 1);
    if (!term.IsEmpty()) terms.push_back(term);
  }
  return terms;
}

// A term without an operator has its whole text in key, an empty value and negated false.
struct Term {
  CString key, value;
  bool negated = false;
};

// "key=value" or "key<>value". Layer rules take "<>" before any "=" as the operator; object
// sections take the first "=" whenever there is one, and "<>" only in a term without "=".
Term ParseTerm(const CString& text, bool equalsFirst = false) {
  // With "A<>B=C" the default gives key "A", value "B=C", negated; with equalsFirst it gives key
  // "A<>B", value "C", not negated.
  Term t;
  const int eq = text.Find(L'=');
  const int ne = text.Find(L"<>");
  if (eq >= 0 && (ne < 0 || eq < ne || equalsFirst)) {
    t.key = text.Left(eq);
    t.value = text.Mid(eq + 1);
  } else if (ne >= 0) {
    t.key = text.Left(ne);
    t.value = text.Mid(ne + 2);
    t.negated = true;
  } else {
    t.key = text;
  }
  return t;
}

// ---- section 10: arrow blocks ----

void LoadArrows(const CStringArray& entries) {
  // An entry is either the block name of a built-in arrow or the path of a drawing file to bring
  // in as a block.
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    const CString entry = entries[i];
    if (entry.IsEmpty()) continue;
    const TCHAR* builtin = nullptr;
    for (int n = 1; n <= 20; ++n)
      if (entry.CompareNoCase(CnvArrowRow(n).block) == 0) builtin = CnvArrowRow(n).block;
    if (builtin) {
      resbuf old;
      // AutoCAD defines a built-in arrow's block in the drawing when DIMBLK is set to its name.
      // The variable is therefore set and put straight back; the definition stays behind. The old
      // string is freed after the second call because that call still reads it.
      if (acedGetVar(L"DIMBLK", &old) == RTNORM && old.restype == RTSTR) {
        resbuf set;
        set.restype = RTSTR;
        set.resval.rstring = const_cast<TCHAR*>(builtin);
        set.rbnext = nullptr;
        acedSetVar(L"DIMBLK", &set);
        acedSetVar(L"DIMBLK", &old);
        acutDelString(old.resval.rstring);
      }
      continue;
    }
    if (Tvx_GetFileSize(entry) == 0) continue;
    TCHAR fname[MAX_PATH] = L"";
    _wsplitpath(entry, nullptr, nullptr, fname, nullptr);
    CString blockName = entry;
    AcDbBlockTable* table = nullptr;
    if (CurDb() && CurDb()->getBlockTable(table, AcDb::kForRead) == Acad::eOk) {
      // The "name=path" form makes -INSERT redefine a block the drawing already has: for a file
      // ARW1.dwg and an existing block ARW1 the text is "ARW1=" followed by the path. With a plain
      // path the old definition could stay in use.
      if (table->has(fname)) blockName.Format(L"%s=%s", fname, (LPCTSTR)entry);
      table->close();
    }
    // The last entity is noted before the insert so that the new reference can be told from what
    // was there already.
    ads_name before = {0, 0}, after = {0, 0};
    const bool hadLast = acdbEntLast(before) == RTNORM;
    // Scale and rotation are given as options ahead of the insertion point, so the command has no
    // further questions about them once the point is given.
    const int rc = acedCommandS(RTSTR, L".-INSERT", RTSTR, (LPCTSTR)blockName, RTSTR, L"S", RTREAL, 1.0, RTSTR, L"R",
                                RTREAL, 0.0, RTSTR, L"0,0", RTNONE);
    // A lone RTNONE acts like Esc and ends a command still waiting for input; the next command
    // would otherwise be taken as an answer to it.
    acedCommandS(RTNONE);
    // The insert serves to bring in the definition, so its reference is erased again. The
    // comparison protects the drawing's own last entity when the insert added nothing.
    if (rc == RTNORM && acdbEntLast(after) == RTNORM && (!hadLast || !ads_name_equal(before, after)))
      acdbEntDel(after);
  }
}

// ---- section 5: dimension settings ----

void SetDimensionVariables(const CStringArray& entries) {
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    const CString entry = entries[i];
    if (entry.IsEmpty()) continue;
    const int comma = entry.Find(L',');
    const int eq = entry.Find(L'=');
    int sep = comma;
    // Both "DIMTXT=3.5" and "DIMTXT,3.5" give the name DIMTXT and the value 3.5. An entry without
    // a separator, or with nothing before it, is dropped below.
    if ((comma >= 0 && eq > comma) || (eq >= 0 && comma < 0)) sep = eq;
    if (sep <= 0) continue;
    const CString name = entry.Left(sep);
    CString value = entry.Mid(sep + 1);
    const int row = FindDimVarRow(name);
    if (row < 0) continue;
    const TvxDimVarRow& var = CnvDimVarRow(row);
    resbuf rb;
    rb.rbnext = nullptr;
    // Six characters cover DIMBLK, DIMBLK1 and DIMBLK2. Their values carry the block name in
    // brackets, so "Dot (_DOT)" is reduced to "_DOT"; without brackets the variable keeps its
    // present setting.
    if (name.Left(6).CompareNoCase(L"DIMBLK") == 0 || name.CompareNoCase(L"DIMLDRBLK") == 0) {
      const int open = value.ReverseFind(L'(');
      const int close = value.ReverseFind(L')');
      if (open < 0 || close <= open) continue;
      value = value.Mid(open + 1, close - open - 1);
    }
    // The resbuf type has to agree with the type of the system variable, or acedSetVar rejects the
    // value.
    if (var.type == 0) {
      rb.restype = RTSHORT;
      rb.resval.rint = static_cast<short>(ToInt(value));
    } else if (var.type == 1) {
      rb.restype = RTREAL;
      rb.resval.rreal = ToReal(value);
    } else {
      rb.restype = RTSTR;
      // This points into value's own buffer, so value must stay unchanged until acedSetVar has
      // run.
      rb.resval.rstring = const_cast<TCHAR*>(static_cast<LPCTSTR>(value));
    }
    // This sets the variable of the drawing. Overrides on single dimensions are written by
    // SetDimVarOnDimension instead.
    acedSetVar(var.name, &rb);
  }
}

// ---- section 8: line types ----

void LoadLinetypes(const CStringArray& entries) {
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    const CString entry = entries[i];
    const int comma = entry.Find(L',');
    if (comma <= 0) continue;
    const CString file = entry.Left(comma);
    const CString name = entry.Mid(comma + 1);
    // A line type the drawing already has keeps its definition, even if the file describes it
    // differently.
    if (!LinetypeExists(name)) acdbLoadLineTypeFile(name, file, CurDb());
  }
}

// ---- section 9: text styles ----

void ApplyStyle(AcDbTextStyleTableRecord* record, const CString& font, const CString& bigFont, bool shape) {
  if (shape) {
    record->setFileName(font);
    // Without a usable big font the call is left out, so a style that already exists keeps the one
    // it has.
    if (!bigFont.IsEmpty() && bigFont.Find(L"----") < 0) record->setBigFontFileName(bigFont);
  } else {
    record->setFont(font, false, false, 1, 0);
  }
}

void LoadTextStyles(const CStringArray& entries) {
  if (entries.IsEmpty()) return;
  AcDbTextStyleTable* table = nullptr;
  if (!CurDb() || CurDb()->getTextStyleTable(table, AcDb::kForWrite) != Acad::eOk) return;
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    CString name, font, bigFont;
    SplitRuleFields(entries[i], name, font, bigFont);
    if (name.IsEmpty()) continue;
    // The last four characters of the entry, compared without case, decide between shape files and
    // a typeface name for the whole style.
    const CString tail = entries[i].Right(4);
    const bool shape = tail.CompareNoCase(L".SHX") == 0;
    AcDbObjectId id;
    if (table->getAt(name, id) != Acad::eOk) {
      auto* record = new AcDbTextStyleTableRecord;
      record->setName(name);
      ApplyStyle(record, font, bigFont, shape);
      // After a successful add the database owns the record and it must be closed; after a failure
      // it still belongs to this code and must be deleted.
      if (table->add(record) == Acad::eOk)
        record->close();
      else
        delete record;
      continue;
    }
    // A style that exists is changed in place, so texts already using it take the new font.
    AcDbTextStyleTableRecord* record = nullptr;
    if (acdbOpenObject(record, id, AcDb::kForWrite) != Acad::eOk) continue;
    ApplyStyle(record, font, bigFont, shape);
    record->close();
  }
  table->close();
}

// ---- section 7: layers ----

void CreateLayers(const CStringArray& entries) {
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    CString name, color, linetype;
    SplitRuleFields(entries[i], name, color, linetype);
    // An empty line type is passed as null, which leaves the line type of an existing layer alone.
    CreateOrUpdateLayer(name, linetype.IsEmpty() ? nullptr : static_cast<LPCTSTR>(linetype), ToInt(color));
  }
}

// ---- section 6: layer rules ----

struct LayerRow {
  AcDbObjectId id;
  CString name, linetype, color;
  // Conditions can clear this but not set it, so a layer must meet the whole set of terms to stay
  // selected.
  bool flag = true;
};

// Layers are first copied into rows, and the rules then test those rows, which are not refreshed.
// If one rule turns colour 1 into 3, a later rule for colour 3 does not catch the layers just
// changed.
void ApplyLayerRules(const CStringArray& rules) {
  if (rules.IsEmpty()) return;
  std::vector<LayerRow> layers;
  AcDbLayerTable* table = nullptr;
  if (!CurDb() || CurDb()->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return;
  AcDbLayerTableIterator* it = nullptr;
  if (table->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbLayerTableRecord* layer = nullptr;
      if (it->getRecord(layer, AcDb::kForRead) != Acad::eOk) continue;
      LayerRow row;
      row.id = layer->objectId();
      const ACHAR* name = nullptr;
      if (layer->getName(name) == Acad::eOk && name) row.name = name;
      AcDbSymbolTableRecord* lt = nullptr;
      if (!layer->linetypeObjectId().isNull() &&
          acdbOpenObject(lt, layer->linetypeObjectId(), AcDb::kForRead) == Acad::eOk) {
        const ACHAR* ltName = nullptr;
        if (lt->getName(ltName) == Acad::eOk && ltName) row.linetype = ltName;
        lt->close();
      }
      row.color.Format(L"%d", layer->color().colorIndex());
      layer->close();
      layers.push_back(row);
    }
    delete it;
  }
  table->close();
  // Rules are stored in pairs, conditions at r and results at r + 1. A last entry without a
  // partner is left out by the bound.
  for (INT_PTR r = 0; r + 1 < rules.GetSize(); r += 2) {
    for (LayerRow& l : layers) l.flag = true;
    for (const CString& text : SplitTerms(rules[r])) {
      const Term t = ParseTerm(text);
      CString value = t.value;
      const CString* field = nullptr;
      // Colours are compared as text, so the rule's number is rewritten in the same form as the
      // row's: "07" becomes "7".
      if (t.key == L"色") value.Format(L"%d", ToInt(value));
      for (LayerRow& l : layers) {
        if (t.key == L"画層")
          field = &l.name;
        else if (t.key == L"線種")
          field = &l.linetype;
        else if (t.key == L"色")
          field = &l.color;
        else
          break;  // another key selects nothing
        const bool equal = field->CompareNoCase(value) == 0;
        // For 色<>7 a layer of colour 7 loses its flag; for 色=7 the layers of other colours do.
        if (t.negated ? equal : !equal) l.flag = false;
      }
    }
    bool any = false;
    for (const LayerRow& l : layers) any = any || l.flag;
    if (!any) continue;
    for (const CString& text : SplitTerms(rules[r + 1])) {
      const Term t = ParseTerm(text);
      // A line type must be in the drawing by now, which is why the line type section runs before
      // the layer rules. A missing one skips this term, not the rest of the rule.
      if (t.key == L"線種" && !LinetypeExists(t.value)) continue;
      if (t.key != L"線種" && t.key != L"色") continue;
      AcDbObjectId ltId;
      if (t.key == L"線種") {
        AcDbLinetypeTable* lts = nullptr;
        if (CurDb()->getLinetypeTable(lts, AcDb::kForRead) == Acad::eOk) {
          lts->getAt(t.value, ltId);
          lts->close();
        }
      }
      for (const LayerRow& l : layers) {
        if (!l.flag) continue;
        AcDbLayerTableRecord* layer = nullptr;
        if (acdbOpenObject(layer, l.id, AcDb::kForWrite) != Acad::eOk) continue;
        if (t.key == L"線種") {
          layer->setLinetypeObjectId(ltId);
        } else {
          AcCmColor c;
          c.setColorIndex(static_cast<Adesk::UInt16>(ToInt(t.value)));
          layer->setColor(c);
        }
        layer->close();
      }
    }
  }
}

// ---- object sections 1 to 4 ----

struct DimCondition {
  int row;
  bool negated;
  CString value;
};

// One instance serves the whole run of rules, so ApplyRule has to clear it first or keys of the
// previous rule would narrow the next.
struct WorkingKeys {
  CDataKeyArray layer, linetype, color, font, height, angle, width, textList;
  void Clear() {
    for (CDataKeyArray* a : {&layer, &linetype, &color, &font, &height, &angle, &width, &textList}) a->RemoveAll();
  }
};

// The value of the rule's condition term of that key (the source pattern of a wildcard result).
CString ConditionValue(const CString& conditions, const CString& key) {
  // The first term with this key wins, and whether it is negated plays no part. No such term gives
  // an empty text, which turns wildcard substitution off in ApplyResult.
  for (const CString& text : SplitTerms(conditions)) {
    const Term t = ParseTerm(text, true);
    if (t.key == key) {
      CString v = t.value;
      v.Trim();
      return v;
    }
  }
  return CString();
}

// Keys 1 to 7 are layer, line type, colour, text style, height, angle and width; other keys are
// handled as names of dimension variables. The entity must be open for write. A property its class
// does not have is passed over.
void ApplyResult(AcDbEntity* entity, const CString& key, CString value, const CString& conditions) {
  const int k = CnvRuleKeyIndex(key);
  // Wildcards make sense for names alone, so numbers skip this. The new name is built from the
  // entity's present name, the pattern in the condition and the pattern in the result. A dimension
  // has no branch for its text style, so current stays empty and the value is used as written.
  if ((k == 1 || k == 2 || k == 4) && (value.Find(L'*') >= 0 || value.Find(L'?') >= 0)) {
    CString current;
    if (k == 1) {
      current = entity->tvxLayerName().c_str();
    } else if (k == 2) {
      current = entity->tvxLinetypeName().c_str();
    } else if (AcDbText* text = AcDbText::cast(entity)) {
      CString f, b;
      GetTextStyleFiles(text->textStyle(), current, f, b);
    } else if (AcDbMText* mtext = AcDbMText::cast(entity)) {
      CString f, b;
      GetTextStyleFiles(mtext->textStyle(), current, f, b);
    }
    const CString source = ConditionValue(conditions, key);
    CString substituted;
    if (!current.IsEmpty() && !source.IsEmpty() && SubstituteWildcards(current, source, value, substituted))
      value = substituted;
  }
  switch (k) {
    case 1:
      // The layer has to exist before setLayer can name it. Null and -1 ask for no line type and
      // no colour, so an existing layer is not changed.
      CreateOrUpdateLayer(value, nullptr, -1);
      entity->setLayer(value, true, false);
      return;
    case 2:
      if (LinetypeExists(value)) entity->setLinetype(value, true);
      return;
    case 3:
      entity->setColorIndex(static_cast<Adesk::UInt16>(ToInt(value)), true);
      return;
    case 4: {
      const AcDbObjectId id = TextStyleId(value);
      if (id.isNull()) return;
      // Attribute definitions derive from AcDbText, so the AcDbText branch here and in the cases
      // below covers them too.
      if (AcDbMText* m = AcDbMText::cast(entity))
        m->setTextStyle(id);
      else if (AcDbText* t = AcDbText::cast(entity))
        t->setTextStyle(id);
      else if (AcDbDimension* d = AcDbDimension::cast(entity))
        d->setDimtxsty(id);
      return;
    }
    case 5:
      if (AcDbMText* m = AcDbMText::cast(entity))
        SetMTextHeight(m, value);
      else if (AcDbText* t = AcDbText::cast(entity))
        SetTextHeight(t, value);
      else if (AcDbDimension* d = AcDbDimension::cast(entity))
        SetDimTextHeight(d, value);
      return;
    case 6: {
      // Rules give degrees and the entities take radians: "90" becomes about 1.5708.
      const double r = ToReal(value) * kPi / 180.0;
      if (AcDbMText* m = AcDbMText::cast(entity))
        m->setRotation(r);
      else if (AcDbText* t = AcDbText::cast(entity))
        t->setRotation(r);
      else if (AcDbDimension* d = AcDbDimension::cast(entity))
        d->setTextRotation(r);
      return;
    }
    case 7:
      if (AcDbText* t = AcDbText::cast(entity)) t->setWidthFactor(ToReal(value));
      return;
    default:
      if (AcDbDimension* d = AcDbDimension::cast(entity)) {
        SetDimVarOnDimension(d, key, value);
        // A dimension is displayed from its own block, so without this the new value would be
        // stored while the old picture remained.
        d->recomputeDimBlock();
      } else if (AcDbLeader* l = AcDbLeader::cast(entity)) {
        SetDimVarOnLeader(l, key, value);
      }
      return;
  }
}

// Appends a filter item list to the chain.
void Chain(resbuf*& head, resbuf*& tail, resbuf* items) {
  // The chain takes over the list, so freeing the head later frees it too; a null list changes
  // nothing.
  if (!items) return;
  if (!head)
    head = items;
  else
    tail->rbnext = items;
  // A list may hold several nodes, so the tail moves on to its real end; stopping at the first
  // node would lose the rest at the next append.
  tail = items;
  while (tail->rbnext) tail = tail->rbnext;
}

// Works in two stages: acedSSGet narrows the drawing by what a selection filter can express, and
// CConvFilter then checks the keys on the collected objects. Terms are joined by "and". Objects
// that pass get the results term by term, in the order of the rule.
void ApplyRule(int kind, const CString& conditions, const CString& results, int blockMode, WorkingKeys& keys) {
  keys.Clear();
  bool all = true, known = false;
  std::vector<DimCondition> dimConditions;
  resbuf *items = nullptr, *itemsTail = nullptr;
  for (const CString& text : SplitTerms(conditions)) {
    // Terms starting with "***" set no condition. If there are no others, or no terms whatever,
    // all stays true and the rule covers each object of its section's types.
    if (text.Left(3) == L"***") continue;
    all = false;
    const Term t = ParseTerm(text, true);
    const BYTE flag = t.negated ? 0 : 1;
    if (t.key.CompareNoCase(L"文字一致のリスト") == 0) {
      keys.textList.AddTextKey(t.value, flag, true);
      known = true;
      continue;
    }
    const int k = CnvRuleKeyIndex(t.key);
    // Layer, line type, colour and text style go into both the keys and the selection filter.
    // Height, angle and width go into the keys alone, so they are left to CConvFilter.
    if (k >= 1 && k <= 7) {
      known = true;
      switch (k) {
        case 1:
          keys.layer.AddTextKey(t.value, flag, false);
          Chain(items, itemsTail, BuildTextFilterItem(8, t.value, t.negated));
          break;
        case 2:
          keys.linetype.AddTextKey(t.value, flag, false);
          Chain(items, itemsTail, BuildTextFilterItem(6, t.value, t.negated));
          break;
        case 3:
          keys.color.AddColorKey(ToInt(t.value), flag);
          Chain(items, itemsTail, BuildIntFilterItem(62, ToInt(t.value), t.negated));
          break;
        case 4:
          keys.font.AddTextKey(t.value, flag, false);
          Chain(items, itemsTail, BuildTextFilterItem(7, t.value, t.negated));
          break;
        case 5: keys.height.AddTextKey(t.value, flag, false); break;
        case 6: keys.angle.AddTextKey(t.value, flag, false); break;
        default: keys.width.AddTextKey(t.value, flag, false); break;
      }
      continue;
    }
    const int row = FindDimVarRow(t.key);
    if (row >= 0) {
      known = true;
      // Variable conditions cannot be put into the selection filter; they are kept aside and
      // tested on the opened dimensions further down.
      dimConditions.push_back({row, t.negated, t.value});
    }
  }
  // A rule whose terms are all unknown must do nothing. Going on would leave it without a
  // restriction and convert every object of the section.
  if (!all && !known) {
    if (items) acutRelRb(items);
    return;
  }
  // items now belongs to the returned filter or has been freed, so from here on filter is the one
  // list to release.
  resbuf* filter = BuildSectionFilter(kind, items, all);
  ads_name ss = {0, 0};
  const bool selected = acedSSGet(L"X", nullptr, nullptr, filter, ss) == RTNORM;
  acutRelRb(filter);
  std::vector<AcDbObjectId> selection;
  if (selected) {
    Adesk::Int32 n = 0;
    acedSSLength(ss, &n);
    // The names are turned into object ids so the selection set can be released at once; AutoCAD
    // allows a limited number of them to be open.
    for (Adesk::Int32 i = 0; i < n; ++i) {
      ads_name e;
      AcDbObjectId id;
      if (acedSSName(ss, i, e) == RTNORM && acdbGetObjectId(id, e) == Acad::eOk) selection.push_back(id);
    }
    acedSSFree(ss);
  }
  CConvFilter set;
  set.CollectBlockReferences(blockMode);
  // Kind and keys have to be in place before ApplyFilters, which runs here on what
  // CollectBlockReferences gathered. The selection joins later and is filtered by the second call.
  set.m_nKind = kind;
  CopyKeys(keys.height, set.m_aHeight);
  CopyKeys(keys.angle, set.m_aAngle);
  CopyKeys(keys.width, set.m_aWidth);
  CopyKeys(keys.color, set.m_aColor);
  CopyKeys(keys.layer, set.m_aLayer);
  CopyKeys(keys.linetype, set.m_aLinetype);
  set.ResolveStyleKeys(keys.font);
  set.ApplyFilters();
  if (selection.empty() && set.m_aObjects.IsEmpty()) return;
  if (kind == 1 && !dimConditions.empty()) {
    AcDbTransactionManager* tm = GetCurTransactionManager();
    if (tm) tm->startTransaction();
    // Running backwards keeps the indexes still to come valid when an element is erased.
    for (size_t i = selection.size(); i-- > 0;) {
      AcDbObject* object = nullptr;
      if (!tm || tm->getObject(object, selection[i], AcDb::kForRead) != Acad::eOk) continue;
      const AcDbDimension* dim = AcDbDimension::cast(object);
      // Leaders are selected in this section too; they are not AcDbDimension objects and stay in
      // the selection untested.
      if (!dim) continue;
      for (const DimCondition& c : dimConditions) {
        CString text;
        // A variable that cannot be read does not rule the dimension out.
        if (!GetDimVarText(dim, CnvDimVarRow(c.row).name, text)) continue;
        const bool equal = text.CompareNoCase(c.value) == 0;
        if (c.negated ? equal : !equal) {
          selection.erase(selection.begin() + static_cast<std::ptrdiff_t>(i));
          // Index i no longer stands for this dimension after the erase, so its other conditions
          // must not be tested.
          break;
        }
      }
    }
    if (tm) tm->endTransaction();
    if (selection.empty()) return;
  }
  for (const AcDbObjectId& id : selection) set.CollectEntity(id, true);
  CopyKeys(keys.textList, set.m_aTextList);
  set.FilterByTextList();
  set.ApplyFilters();
  AcDbTransactionManager* tm = GetCurTransactionManager();
  for (const CString& text : SplitTerms(results)) {
    const int eq = text.Find(L'=');
    const CString key = eq >= 0 ? text.Left(eq) : text;
    const CString value = eq >= 0 ? text.Mid(eq + 1) : CString();
    // One transaction spans a single result term over the whole set of objects, so the next term
    // starts from what this one has written.
    if (tm) tm->startTransaction();
    for (INT_PTR i = 0; i < set.m_aObjects.GetSize(); ++i) {
      AcDbObject* object = nullptr;
      const AcDbObjectId id = set.m_aObjects[i].m_id;
      Acad::ErrorStatus es = tm ? tm->getObject(object, id, AcDb::kForWrite) : acdbOpenObject(object, id, AcDb::kForWrite);
      if (es != Acad::eOk || !object) continue;
      if (AcDbEntity* entity = AcDbEntity::cast(object)) ApplyResult(entity, key, value, conditions);
      // Objects obtained from a transaction are closed when it ends; those opened directly must be
      // closed here.
      if (!tm) object->close();
    }
    if (tm) tm->endTransaction();
  }
}

void ApplyObjectSections(const CConvRuleData& data) {
  const int blockMode = Tvx_GetCfgCmnInt(L"TvxBlock", 0);
  WorkingKeys keys;
  // Kind is the section number less one: kind 1, the dimensions, reads its rules from section 2.
  for (int kind = 0; kind < 4; ++kind) {
    const CStringArray& rules = data.m_aSections[kind + 1];
    if (rules.IsEmpty()) continue;
    CString label;
    label.Format(L"%sを変換中", CnvSectionName(kind + 1));
    acedSetStatusBarProgressMeter(label, 0, static_cast<int>(rules.GetSize()));
    INT_PTR i = 0;
    // i counts entries, not rules, and so matches the meter's range: three rules make a range of 6
    // with positions 0, 2, 4 and finally 6.
    for (; i + 1 < rules.GetSize(); i += 2) {
      acedSetStatusBarProgressMeterPos(static_cast<int>(i));
      ApplyRule(kind, rules[i], rules[i + 1], blockMode, keys);
    }
    acedSetStatusBarProgressMeterPos(static_cast<int>(i));
  }
}

// Marks the report entry of the current drawing as failed.
void MarkCurrentNg() {
  // A version of 0 is the mark for failure. Entries are found by the drawing's DWGNAME without
  // case; with no report there is nothing to mark.
  if (!g_aBatchReport) return;
  resbuf rb;
  if (acedGetVar(L"DWGNAME", &rb) != RTNORM || rb.restype != RTSTR) return;
  const CString name = rb.resval.rstring;
  acutDelString(rb.resval.rstring);
  for (TvxBatchReportEntry& e : *g_aBatchReport)
    if (e.name.CompareNoCase(name) == 0) e.version = 0;
}

bool FileExists(const CString& path) { return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

bool DrawingModified() {
  resbuf mod;
  return acedGetVar(L"DBMOD", &mod) == RTNORM && mod.resval.rint > 0;
}

// Closes the current drawing without saving it.
void CloseDiscarding() {
  // CLOSE asks about saving when the drawing was modified, so "N" is sent in that case alone;
  // otherwise it would be a stray input.
  if (DrawingModified())
    acedCommandS(RTSTR, L"CLOSE", RTSTR, L"N", RTNONE);
  else
    acedCommandS(RTSTR, L"CLOSE", RTNONE);
}

// Counts the batch down; the last drawing hands back to the document that started it.
void CountDown() {
  // Each batch drawing must come through here exactly once, whether it succeeded or not, because
  // the start document is called again when the count reaches 0. The leading \x03 cancels whatever
  // is pending there.
  --g_nBatchRemaining;
  if (g_nBatchRemaining <= 0 && g_pBatchStartDoc)
    acDocManager->sendStringToExecute(g_pBatchStartDoc, L"\x03TVX_TOACAD\n", true, false, true);
}

void SaveAndClose() {
  resbuf rb;
  CString name;
  if (acedGetVar(L"DWGNAME", &rb) == RTNORM && rb.restype == RTSTR) {
    name = rb.resval.rstring;
    acutDelString(rb.resval.rstring);
  }
  // Cuts off a three-letter extension: "PLAN.dwg" has its dot at 4 of 8 characters and becomes
  // "PLAN".
  if (name.GetLength() >= 4 && name[name.GetLength() - 4] == L'.') name = name.Left(name.GetLength() - 4);
  // The two are joined directly, so the folder must already end in a backslash.
  const CString target = g_strOutputFolder + name;
  // The save table; a file type without a row (all files) saves as a drawing.
  const int type = g_nOutFileType >= 0 && g_nOutFileType <= 2 ? g_nOutFileType : 0;
  static const TCHAR* const kExt[3] = {L"DWG", L"DXF", L"DWT"};
  CString withExt;
  withExt.Format(L"%s.%s", (LPCTSTR)target, kExt[type]);
  // Looked up before the save, because SAVEAS asks about overwriting when the file exists and
  // needs the "Y" added below just then.
  const bool exists = FileExists(withExt);
  // The number of answers depends on the file type and on an existing target, so the command is
  // built as a list. The lambda appends to its end, and the order of the calls is the order of the
  // prompts.
  resbuf* tokens = acutBuildList(RTSTR, L"SAVEAS", RTNONE);
  resbuf* tail = tokens;
  auto add = [&tail](const TCHAR* text) {
    tail->rbnext = acutBuildList(RTSTR, text, RTNONE);
    tail = tail->rbnext;
  };
  if (type == 0) add(L"");
  if (type == 1)
    for (const TCHAR* a : {L"DXF", L"V", L"", L"", L"DXF"}) add(a);
  if (type == 2) add(L"T");
  add(target);
  if (exists) add(L"Y");
  const int rc = acedCmdS(tokens);
  acutRelRb(tokens);
  // Ends prompts that SAVEAS may still have open, before DBMOD is read and CLOSE is sent.
  acedCommandS(RTNONE);
  const bool modified = DrawingModified();
  // A failed save leaves the drawing modified: "Y" would write the converted drawing over its
  // source, so it is discarded and reported.
  if (rc != RTNORM || !FileExists(withExt) || modified) {
    MarkCurrentNg();
    CloseDiscarding();
  } else {
    acedCommandS(RTSTR, L"CLOSE", RTNONE);
  }
  CountDown();
}

}  // namespace

// Returns 1 for a new layer, 2 for a changed one and 0 when nothing was done, which includes an
// existing layer with neither line type nor colour given. A negative colour means none. A line
// type the drawing lacks is ignored, and the layer is still created or coloured.
int CreateOrUpdateLayer(const TCHAR* name, const TCHAR* linetype, int color) {
  if (!name || !*name || !CurDb()) return 0;
  AcDbLayerTable* table = nullptr;
  if (CurDb()->getLayerTable(table, AcDb::kForWrite) != Acad::eOk) return 0;
  AcDbObjectId ltId;
  bool ltFound = false;
  if (linetype && *linetype) {
    AcDbLinetypeTable* lts = nullptr;
    if (CurDb()->getLinetypeTable(lts, AcDb::kForRead) == Acad::eOk) {
      ltFound = lts->getAt(linetype, ltId) == Acad::eOk;
      lts->close();
    }
  }
  int result = 0;
  AcDbObjectId id;
  if (table->getAt(name, id) != Acad::eOk) {
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(name);
    if (color >= 0) {
      AcCmColor c;
      c.setColorIndex(static_cast<Adesk::UInt16>(color));
      layer->setColor(c);
    }
    if (ltFound) layer->setLinetypeObjectId(ltId);
    if (table->add(layer) == Acad::eOk) {
      layer->close();
      result = 1;
    } else {
      delete layer;
    }
  } else if ((linetype && *linetype) || color >= 0) {
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, id, AcDb::kForWrite) == Acad::eOk) {
      if (color >= 0) {
        AcCmColor c;
        c.setColorIndex(static_cast<Adesk::UInt16>(color));
        layer->setColor(c);
      }
      if (ltFound) layer->setLinetypeObjectId(ltId);
      layer->close();
      result = 2;
    }
  }
  table->close();
  return result;
}

// The present text height is passed along because a size such as "2x" multiplies it; the two
// functions below work the same way.
void SetDimTextHeight(AcDbDimension* dim, const TCHAR* size) {
  if (dim) dim->setDimtxt(NewHeight(size, dim->dimtxt()));
}

void SetMTextHeight(AcDbMText* mtext, const TCHAR* size) {
  if (mtext) mtext->setTextHeight(NewHeight(size, mtext->textHeight()));
}

void SetTextHeight(AcDbText* text, const TCHAR* size) {
  if (text) text->setHeight(NewHeight(size, text->height()));
}

// Takes ownership of items: they are linked into the result or, with all set, freed. The caller
// releases the returned list. Group code -4 carries the operators, which must be closed in the
// reverse order of opening.
resbuf* BuildSectionFilter(int kind, resbuf* items, bool all) {
  resbuf* type = nullptr;
  switch (kind) {
    case 0:
      type = acutBuildList(-4, L"<or", RTDXF0, L"TEXT", RTDXF0, L"MTEXT", RTDXF0, L"ATTDEF", -4, L"or>", RTNONE);
      break;
    case 1:
      type = acutBuildList(-4, L"<or", RTDXF0, L"DIMENSION", RTDXF0, L"LEADER", -4, L"or>", RTNONE);
      break;
    case 2:
      type = acutBuildList(RTDXF0, L"HATCH", RTNONE);
      break;
    default:
      // The last section takes what the others do not name. LEADER is not in this list, so leaders
      // match here as well as under kind 1.
      type = acutBuildList(-4, L"<not", -4, L"<or", RTDXF0, L"TEXT", RTDXF0, L"MTEXT", RTDXF0, L"ATTDEF", RTDXF0, L"DIMENSION",
                           RTDXF0, L"HATCH", -4, L"or>", -4, L"not>", RTNONE);
      break;
  }
  if (all) {
    if (items) acutRelRb(items);
    return type;
  }
  resbuf *head = nullptr, *tail = nullptr;
  Chain(head, tail, acutBuildList(-4, L"<and", RTNONE));
  Chain(head, tail, type);
  Chain(head, tail, items);
  Chain(head, tail, acutBuildList(-4, L"and>", RTNONE));
  return head;
}

// Needs the work rule file to be set beforehand and stops with a message otherwise. An empty
// output folder means a single drawing, which stays open and unsaved; with a folder set, the exits
// below close the drawing and count it down.
void ConvertDrawing() {
  if (g_strWorkCvtPath.IsEmpty()) {
    acutPrintf(L"\nTvxｴﾗｰ:このｺﾏﾝﾄﾞは単独では実行できません.");
    return;
  }
  CConvRuleData data;
  if (!data.Read(g_strWorkCvtPath) || !data.ValuesUsable()) {
    acutPrintf(L"\nTvxｴﾗｰ:[%s]の読み込みに失敗しました.", (LPCTSTR)g_strWorkCvtPath);
    // A batch drawing is still closed and counted down, or the batch would stop here.
    if (!g_strOutputFolder.IsEmpty()) {
      MarkCurrentNg();
      CloseDiscarding();
      CountDown();
    }
    return;
  }
  ads_name all = {0, 0};
  // This selection merely tests whether the drawing holds an object, so it is freed without being
  // read.
  if (acedSSGet(L"X", nullptr, nullptr, nullptr, all) != RTNORM) {
    // An empty batch drawing is still closed and counted down, or the report would never come.
    if (!g_strOutputFolder.IsEmpty()) {
      MarkCurrentNg();
      CloseDiscarding();
      CountDown();
    }
    return;
  }
  acedSSFree(all);
  // The undo group opened here is closed after the sections, so no early return may be put between
  // the two.
  acedCommandS(RTSTR, L"UNDO", RTSTR, L"BE", RTNONE);
  // The order matters: arrow blocks come before the dimension variables that name them, line types
  // before the layers that use them, and styles and layers before the object rules that assign
  // them.
  LoadArrows(data.m_aSections[10]);
  SetDimensionVariables(data.m_aSections[5]);
  LoadLinetypes(data.m_aSections[8]);
  LoadTextStyles(data.m_aSections[9]);
  CreateLayers(data.m_aSections[7]);
  ApplyLayerRules(data.m_aSections[6]);
  ApplyObjectSections(data);
  acedCommandS(RTSTR, L".REGEN", RTNONE);
  acedCommandS(RTNONE);
  acedCommandS(RTSTR, L"UNDO", RTSTR, L"E", RTNONE);
  acedRestoreStatusBar();
  if (!g_strOutputFolder.IsEmpty()) SaveAndClose();
}
