// DXF field tables of the symbol-table records and the objects (dictionaries, xrecords, groups,
// layouts, table styles).
#include <algorithm>
#include <cmath>

#include "db/dbdict.h"
#include "db/dbents.h"
#include "db/internal.h"
#include "db/purge_refs.h"

using tvxf::ConstI;
using tvxf::F;
using tvxf::I;
using tvxf::Id;
using tvxf::P;
using tvxf::P2;
using tvxf::R;
using tvxf::S;
using tvxf::V;
using It = TvxDxfItem;

namespace {
// Whether a file gave the object a group, kept as read: in the run of the subclass marker (any
// run for nullptr).
bool keptHas(const AcDbObject* o, const wchar_t* marker, short code) {
  // With no marker the search is open from the start and stays open; with one it opens at that
  // marker and closes at the next different one. For kept groups 100 "AcDbPlotSettings", 14, 100
  // "AcDbLayout", 13 and the marker "AcDbLayout", 13 is found and 14 is not.
  bool in = marker == nullptr;
  for (const auto& it : o->tvxKeptGroups()) {
    // A string in group 100 switches the run and is not itself compared with the code asked for.
    if (it.code == 100 && it.kind == It::kString) {
      if (marker) in = it.str == marker;
    } else if (in && it.code == code) {
      return true;
    }
  }
  return false;
}
}  // namespace

// Builds the tables of the symbol-table records. Each function returns a complete description by
// value, which TVX_RECORD keeps in a static; the lambdas in it may therefore capture nothing that
// ends with the function, and they get the object as an argument.
struct TvxTableFields {
  // The marker stands without fields, because name and flags are written under the marker of the
  // concrete record.
  static TvxDxfSubclass record() {
    TvxDxfSubclass s;
    s.marker = L"AcDbSymbolTableRecord";
    return s;
  }
  // Name (2) and flags (70) of every record, in its own subclass part.
  static std::vector<TvxDxfField> nameAndFlags() {
    using C = AcDbSymbolTableRecord;
    // A new vector on each call, so that every table can append its own fields to it. The pointers
    // are to members of the base class and so fit all records derived from it.
    return {S(2, &C::m_name), I(70, &C::m_flags)};
  }
  // Does not start from nameAndFlags(): group 70 holds the insertion units here, and m_flags has
  // no group in this table.
  static TvxDxfSubclass block() {
    TvxDxfSubclass s;
    s.marker = L"AcDbBlockTableRecord";
    using C = AcDbBlockTableRecord;
    s.fields = {S(2, &C::m_name), Id(340, &C::m_layoutId), I(70, &C::m_insertUnits), I(280, &C::m_explodable),
                I(281, &C::m_blockScaling)};
    return s;
  }
  static TvxDxfSubclass layer() {
    TvxDxfSubclass s;
    s.marker = L"AcDbLayerTableRecord";
    using C = AcDbLayerTableRecord;
    s.fields = nameAndFlags();
    s.fields.push_back(F(
        62,
        [](const AcDbObject* o, TvxDxfItems& out) {
          auto* c = static_cast<const C*>(o);
          int ci = c->m_color.colorIndex();
          // An off layer has a negative colour.
          out.push_back(It::I(62, c->m_off ? -ci : ci));
        },
        [](AcDbObject* o, const It& it) {
          // The sign and the size of the number are two separate facts: -3 reads as a layer that
          // is off with colour 3.
          if (it.kind != It::kInt) return false;
          auto* c = static_cast<C*>(o);
          c->m_off = it.i < 0;
          // The index must not overwrite a true colour already read from 420. If 62 comes first,
          // 420 replaces the index afterwards, so the result is the same in either order.
          if (!c->m_color.isByColor()) c->m_color.setColorIndex(static_cast<Adesk::UInt16>(std::abs(it.i)));
          return true;
        }));
    s.fields.push_back(F(
        420,
        [](const AcDbObject* o, TvxDxfItems& out) {
          auto* c = static_cast<const C*>(o);
          // Written for true colours alone; a layer with an index colour is fully described by 62.
          if (c->m_color.isByColor()) out.push_back(It::I(420, c->m_color.color()));
        },
        [](AcDbObject* o, const It& it) {
          if (it.kind != It::kInt) return false;
          // One byte each for red, green and blue, from the top: 16711680 is 0xFF0000 and gives
          // 255, 0, 0. Bits above the lower 24 are ignored.
          static_cast<C*>(o)->m_color.setRGB((it.i >> 16) & 0xFF, (it.i >> 8) & 0xFF, it.i & 0xFF);
          return true;
        }));
    s.fields.push_back(F(
        6,
        [](const AcDbObject* o, TvxDxfItems& out) {
          auto* r = tvxPeekAs<AcDbSymbolTableRecord>(static_cast<const C*>(o)->m_linetypeId);
          // A linetype that does not resolve is written as "Continuous", so the group is there for
          // every layer.
          out.push_back(It::S(6, r ? r->getName() : L"Continuous"));
        },
        [](AcDbObject* o, const It& it) {
          if (it.kind != It::kString) return false;
          // The lookup goes into a local id, and the member changes on success alone. With no
          // database or an unknown name the layer keeps the linetype it had, and the group still
          // counts as read.
          if (AcDbDatabase* db = o->database()) {
            auto* t = tvxPeekAs<AcDbSymbolTable>(db->linetypeTableId());
            AcDbObjectId id;
            if (t && t->getAt(it.str.c_str(), id) == Acad::eOk) static_cast<C*>(o)->m_linetypeId = id;
          }
          return true;
        }));
    s.fields.push_back(I(290, &C::m_plottable));
    s.fields.push_back(I(370, &C::m_lineWeight));
    // The plot style: the "Normal" entry of the plot-style dictionary.
    s.fields.push_back(F(
        390,
        [](const AcDbObject* o, TvxDxfItems& out) {
          // The id is looked up in the drawing at each write and not stored in the layer, which is
          // why the reader accepts the group and drops it. Without a database or a "Normal" entry
          // nothing is written.
          AcDbDatabase* db = o->database();
          auto* d = db ? tvxPeekAs<AcDbDictionary>(db->plotStyleNameDictionaryId()) : nullptr;
          AcDbObjectId id;
          if (d && d->getAt(L"Normal", id) == Acad::eOk) out.push_back(It::Id(390, id));
        },
        [](AcDbObject*, const It&) { return true; }));
    // Accepted on reading without being stored, and nothing is written for it.
    s.fields.push_back(F(
        1000, [](const AcDbObject*, TvxDxfItems&) {}, [](AcDbObject*, const It&) { return true; }));
    return s;
  }
  static TvxDxfSubclass linetype() {
    TvxDxfSubclass s;
    s.marker = L"AcDbLinetypeTableRecord";
    using C = AcDbLinetypeTableRecord;
    s.fields = nameAndFlags();
    s.fields.push_back(S(3, &C::m_comments));
    s.fields.push_back(ConstI(72, 65));
    // The count is taken from the dashes at hand. Its value is ignored on reading, since customIn
    // adds a dash for each 49 it meets and needs no count.
    s.fields.push_back(F(
        73,
        [](const AcDbObject* o, TvxDxfItems& out) {
          out.push_back(It::I(73, static_cast<std::int64_t>(static_cast<const C*>(o)->m_dashes.size())));
        },
        [](AcDbObject*, const It&) { return true; }));
    s.fields.push_back(R(40, &C::m_patternLength));
    // 49 has to open each dash, as customIn takes it for the start of a new one and gives the
    // groups after it to that dash.
    s.customOut = [](const AcDbObject* o, TvxDxfItems& out) {
      for (const auto& d : static_cast<const C*>(o)->m_dashes) {
        out.push_back(It::R(49, d.length));
        out.push_back(It::I(74, d.flags));
        // 6 is 2 | 4, so either bit brings the style and placement groups. Flags of 4 write 75 to
        // 45 without the text, flags of 2 add the text in 9, and flags of 1 write nothing beyond
        // 74.
        if (d.flags & 6) {
          out.push_back(It::I(75, d.shapeNumber));
          out.push_back(It::Id(340, d.styleId));
          out.push_back(It::R(46, d.scale));
          out.push_back(It::R(50, d.rotation * tvxRadToDegFactor()));
          out.push_back(It::R(44, d.xOffset));
          out.push_back(It::R(45, d.yOffset));
          if (d.flags & 2) out.push_back(It::S(9, d.text));
        }
      }
    };
    // Called with pos at one group, it takes that group and moves pos on, or returns false with
    // pos unchanged. The state between calls is the dash list itself: its last entry is the one
    // being filled.
    s.customIn = [](AcDbObject* o, const TvxDxfItems& in, size_t& pos) {
      auto* c = static_cast<C*>(o);
      const It& it = in[pos];
      if (it.code == 49) {
        if (it.kind != It::kReal) return false;
        C::Dash d;
        d.length = it.v[0];
        // Added as soon as its length is known; groups missing from the file leave the dash with
        // the values it was created with.
        c->m_dashes.push_back(d);
      } else if (!c->m_dashes.empty()) {
        auto& d = c->m_dashes.back();
        switch (it.code) {
          case 74:
            d.flags = static_cast<int>(it.i);
            break;
          case 75:
            d.shapeNumber = static_cast<int>(it.i);
            break;
          case 340:
            d.styleId = it.id;
            break;
          case 46:
            d.scale = it.v[0];
            break;
          case 50:
            d.rotation = it.v[0] / tvxRadToDegFactor();
            break;
          case 44:
            d.xOffset = it.v[0];
            break;
          case 45:
            d.yOffset = it.v[0];
            break;
          case 9:
            d.text = it.str;
            break;
          default:
            return false;
        }
      } else {
        // Before the first 49 there is no dash to fill, so a 74 or 340 found there is not taken.
        return false;
      }
      ++pos;
      return true;
    };
    return s;
  }
  static TvxDxfSubclass textStyle() {
    TvxDxfSubclass s;
    s.marker = L"AcDbTextStyleTableRecord";
    using C = AcDbTextStyleTableRecord;
    s.fields = nameAndFlags();
    s.fields.push_back(R(40, &C::m_textSize));
    s.fields.push_back(R(41, &C::m_xScale));
    s.fields.push_back(F(
        50,
        [](const AcDbObject* o, TvxDxfItems& out) {
          out.push_back(It::R(50, static_cast<const C*>(o)->m_oblique * tvxRadToDegFactor()));
        },
        [](AcDbObject* o, const It& it) {
          // A wrong kind stops at the && and leaves the member alone. The comma makes the result
          // true after the assignment; without it an angle of 0 would count as a failed read.
          return it.kind == It::kReal && (static_cast<C*>(o)->m_oblique = it.v[0] / tvxRadToDegFactor(), true);
        }));
    s.fields.push_back(I(71, &C::m_genFlags));
    s.fields.push_back(R(42, &C::m_priorSize));
    s.fields.push_back(S(3, &C::m_fileName));
    s.fields.push_back(S(4, &C::m_bigFont));
    return s;
  }
  static TvxDxfSubclass dimStyle() {
    TvxDxfSubclass s;
    s.marker = L"AcDbDimStyleTableRecord";
    using C = AcDbDimStyleTableRecord;
    s.fields = nameAndFlags();
    // One field for each dimension variable, in the order of the set. The writer captures i by
    // value, as it runs after the loop has ended; the reader needs no index, because setFromItem
    // is given the whole item, code included.
    for (int i = 0; i < kTvxDimCount; ++i) {
      // A set made just for this serves to ask for the code at position i, as no style object
      // exists yet.
      short code = TvxDimVarSet().item(i).code;
      s.fields.push_back(F(
          code,
          [i](const AcDbObject* o, TvxDxfItems& out) {
            const It& v = static_cast<const C*>(o)->m_vars.item(i);
            // Null block and style ids are left out (the default arrow).
            if (v.kind == It::kId && v.id.isNull()) return;
            out.push_back(v);
          },
          [](AcDbObject* o, const It& it) { return static_cast<C*>(o)->m_vars.setFromItem(it); }));
    }
    return s;
  }
  static TvxDxfSubclass ucs() {
    TvxDxfSubclass s;
    s.marker = L"AcDbUCSTableRecord";
    using C = AcDbUCSTableRecord;
    s.fields = nameAndFlags();
    s.fields.push_back(P(10, &C::m_origin));
    s.fields.push_back(V(11, &C::m_x));
    s.fields.push_back(V(12, &C::m_y));
    return s;
  }
  // The members belong to the abstract base and are shared with vport(), which writes them under
  // other codes: the centre is 10 here and 12 there, the direction 11 and 16, the twist 50 and 51.
  static TvxDxfSubclass view() {
    TvxDxfSubclass s;
    s.marker = L"AcDbViewTableRecord";
    using C = AcDbAbstractViewTableRecord;
    s.fields = nameAndFlags();
    s.fields.push_back(R(40, &C::m_height));
    s.fields.push_back(P2(10, &C::m_center));
    s.fields.push_back(R(41, &C::m_width));
    s.fields.push_back(V(11, &C::m_direction));
    s.fields.push_back(P(12, &C::m_target));
    s.fields.push_back(R(42, &C::m_lens));
    s.fields.push_back(F(
        50,
        [](const AcDbObject* o, TvxDxfItems& out) {
          out.push_back(It::R(50, static_cast<const C*>(o)->m_twist * tvxRadToDegFactor()));
        },
        [](AcDbObject* o, const It& it) {
          return it.kind == It::kReal && (static_cast<C*>(o)->m_twist = it.v[0] / tvxRadToDegFactor(), true);
        }));
    return s;
  }
  static TvxDxfSubclass vport() {
    TvxDxfSubclass s;
    s.marker = L"AcDbViewportTableRecord";
    using C = AcDbViewportTableRecord;
    using A = AcDbAbstractViewTableRecord;
    s.fields = nameAndFlags();
    s.fields.push_back(P2(10, &C::m_ll));
    s.fields.push_back(P2(11, &C::m_ur));
    s.fields.push_back(P2(12, &A::m_center));
    s.fields.push_back(V(16, &A::m_direction));
    s.fields.push_back(P(17, &A::m_target));
    // Comes before 41 so that a file written here has the height in place when the aspect ratio is
    // read back.
    s.fields.push_back(R(40, &A::m_height));
    s.fields.push_back(F(
        41,
        [](const AcDbObject* o, TvxDxfItems& out) {
          auto* c = static_cast<const A*>(o);
          // The file has width over height: a width of 20 and a height of 10 give 2. A height of
          // zero or less gives 1 and avoids the division.
          out.push_back(It::R(41, c->m_height > 0 ? c->m_width / c->m_height : 1.0));
        },
        [](AcDbObject* o, const It& it) {
          if (it.kind != It::kReal) return false;
          auto* c = static_cast<A*>(o);
          // Uses the height as it stands at this moment: with 10 already read, a ratio of 2 gives
          // a width of 20. A 40 that comes later does not correct the width.
          c->m_width = c->m_height * it.v[0];
          return true;
        }));
    s.fields.push_back(R(42, &A::m_lens));
    s.fields.push_back(F(
        51,
        [](const AcDbObject* o, TvxDxfItems& out) {
          out.push_back(It::R(51, static_cast<const A*>(o)->m_twist * tvxRadToDegFactor()));
        },
        [](AcDbObject* o, const It& it) {
          return it.kind == It::kReal && (static_cast<A*>(o)->m_twist = it.v[0] / tvxRadToDegFactor(), true);
        }));
    // Snap base, snap and grid spacing are kept as a file gives them; a record without them has the
    // host's.
    s.customOut = [](const AcDbObject* o, TvxDxfItems& out) {
      // Defaults fill gaps one by one: a record whose file gave 14 alone gets 13 and 15 from here.
      // Without the test a group the file gave would have a second, default one beside it.
      if (!keptHas(o, nullptr, 13)) out.push_back(It::P2(13, 0, 0));
      if (!keptHas(o, nullptr, 14)) out.push_back(It::P2(14, 10, 10));
      if (!keptHas(o, nullptr, 15)) out.push_back(It::P2(15, 10, 10));
    };
    return s;
  }
  static TvxDxfSubclass regapp() {
    TvxDxfSubclass s;
    s.marker = L"AcDbRegAppTableRecord";
    s.fields = nameAndFlags();
    return s;
  }
  // Adds to the list without clearing it, and a style used by two dashes is added twice. The test
  // for bits 2 and 4 is the one the writer uses, so a style id on a plain dash does not count.
  static void linetypeStyles(const AcDbLinetypeTableRecord* r, std::vector<AcDbObjectId>& out) {
    for (const auto& d : r->m_dashes)
      if ((d.flags & 6) && !d.styleId.isNull()) out.push_back(d.styleId);
  }
};

// Builds the tables of the non-record objects. Several of them read groups in sequence and keep
// their place in the object itself between calls of customIn; postIn then tidies up once reading
// is done.
struct TvxDictFields {
  static TvxDxfSubclass dictionary() {
    TvxDxfSubclass s;
    s.marker = L"AcDbDictionary";
    using C = AcDbDictionary;
    s.fields = {I(280, &C::m_hard), I(281, &C::m_cloning)};
    s.customOut = [](const AcDbObject* o, TvxDxfItems& out) {
      auto* c = static_cast<const C*>(o);
      for (const auto& [name, id] : c->m_entries) {
        // An entry whose object is not in the drawing (erased, or never in the file) is left out.
        if (id.isErased() || !id.stub() || !id.stub()->obj || id.stub()->unappended) continue;
        out.push_back(It::S(3, name));
        // The code follows m_hard, which has its own group 280. On reading, 350 and 360 are taken
        // alike, so the flag and not the code of the entry decides what is written next time.
        out.push_back(It::Id(c->m_hard ? 360 : 350, id));
      }
    };
    s.customIn = [](AcDbObject* o, const TvxDxfItems& in, size_t& pos) {
      auto* c = static_cast<C*>(o);
      const It& it = in[pos];
      // A name opens an entry with a null id, and the next id group completes it. An id before the
      // first name has no entry to go to and is refused.
      if (it.code == 3 && it.kind == It::kString) {
        c->m_entries.push_back({it.str, AcDbObjectId()});
      } else if ((it.code == 350 || it.code == 360) && it.kind == It::kId && !c->m_entries.empty()) {
        c->m_entries.back().second = it.id;
      } else {
        return false;
      }
      ++pos;
      return true;
    };
    s.postIn = [](AcDbObject* o) {
      auto* c = static_cast<C*>(o);
      // Removes names that did not get an id. From 3 "A", 3 "B", 350 x, the entry "A" goes and "B"
      // keeps x. This has to wait for the end of reading, as a null id is normal between the two
      // groups.
      std::erase_if(c->m_entries, [](const auto& e) { return e.second.isNull(); });
      // Raises the counter to the highest number among names that begin with "*A": "*A3" and
      // "*A12" give 12. A counter already higher stays, and a name whose rest does not start with
      // a number counts as 0.
      for (const auto& e : c->m_entries)
        if (e.first.size() > 2 && e.first[0] == L'*' && e.first[1] == L'A')
          c->m_anonCounter =
              std::max(c->m_anonCounter, std::atoi(std::string(e.first.begin() + 2, e.first.end()).c_str()));
    };
    return s;
  }
  static TvxDxfSubclass xrecord() {
    TvxDxfSubclass s;
    s.marker = L"AcDbXrecord";
    using C = AcDbXrecord;
    // The one group of an xrecord that is not data, written as 1 whatever the file had.
    s.fields = {ConstI(280, 1)};
    s.customOut = [](const AcDbObject* o, TvxDxfItems& out) {
      for (const auto& it : static_cast<const C*>(o)->m_data) out.push_back(it);
    };
    // Everything after the cloning flag is the record's data.
    s.customIn = [](AcDbObject* o, const TvxDxfItems& in, size_t& pos) {
      auto* c = static_cast<C*>(o);
      // The first 280 is the cloning flag and is handed back for the field above. A later 280 is
      // data, so 280, 1, 280 leaves the last two in m_data.
      if (in[pos].code == 280 && !c->m_seen280) {
        c->m_seen280 = true;
        return false;
      }
      // Stored whatever its code or kind, in file order, so that customOut can give the data back
      // unchanged.
      c->m_data.push_back(in[pos]);
      ++pos;
      return true;
    };
    // Cleared after reading; otherwise a second read into the same object would take its cloning
    // flag for data.
    s.postIn = [](AcDbObject* o) { static_cast<C*>(o)->m_seen280 = false; };
    return s;
  }
  static TvxDxfSubclass group() {
    TvxDxfSubclass s;
    s.marker = L"AcDbGroup";
    using C = AcDbGroup;
    s.fields = {S(300, &C::m_description), I(70, &C::m_anonymous), I(71, &C::m_selectable)};
    s.customOut = [](const AcDbObject* o, TvxDxfItems& out) {
      // Erased members are passed over in the output but stay in the list.
      for (auto id : static_cast<const C*>(o)->m_ids)
        if (!id.isErased()) out.push_back(It::Id(340, id));
    };
    s.customIn = [](AcDbObject* o, const TvxDxfItems& in, size_t& pos) {
      if (in[pos].code != 340 || in[pos].kind != It::kId) return false;
      // File order and repeated ids are kept as they come.
      static_cast<C*>(o)->m_ids.push_back(in[pos].id);
      ++pos;
      return true;
    };
    return s;
  }
  static TvxDxfSubclass plotSettings() {
    TvxDxfSubclass s;
    s.marker = L"AcDbPlotSettings";
    using C = AcDbPlotSettings;
    s.fields = {S(1, &C::m_name), S(2, &C::m_cfg), S(4, &C::m_media), S(6, &C::m_viewName)};
    // 40 to 43 are m_margin[0] to m_margin[3]. k is captured by value, since the lambdas outlive
    // the loop.
    for (short k = 0; k < 4; ++k)
      s.fields.push_back(F(
          static_cast<short>(40 + k),
          [k](const AcDbObject* o, TvxDxfItems& out) {
            out.push_back(It::R(static_cast<short>(40 + k), static_cast<const C*>(o)->m_margin[k]));
          },
          [k](AcDbObject* o, const It& it) {
            return it.kind == It::kReal && (static_cast<C*>(o)->m_margin[k] = it.v[0], true);
          }));
    s.fields.push_back(R(44, &C::m_paperW));
    s.fields.push_back(R(45, &C::m_paperH));
    s.fields.push_back(R(46, &C::m_originX));
    s.fields.push_back(R(47, &C::m_originY));
    for (short k = 0; k < 4; ++k) {
      // The four window values are split over two code ranges: k = 0 and 1 give 48 and 49, k = 2
      // and 3 give 140 and 141.
      short code = static_cast<short>(k < 2 ? 48 + k : 140 + (k - 2));
      s.fields.push_back(F(
          code,
          [k, code](const AcDbObject* o, TvxDxfItems& out) {
            out.push_back(It::R(code, static_cast<const C*>(o)->m_win[k]));
          },
          [k](AcDbObject* o, const It& it) {
            return it.kind == It::kReal && (static_cast<C*>(o)->m_win[k] = it.v[0], true);
          }));
    }
    s.fields.push_back(R(142, &C::m_scaleNum));
    s.fields.push_back(R(143, &C::m_scaleDen));
    s.fields.push_back(I(70, &C::m_flags));
    s.fields.push_back(I(72, &C::m_paperUnits));
    s.fields.push_back(I(73, &C::m_rotation));
    s.fields.push_back(I(74, &C::m_plotType));
    s.fields.push_back(S(7, &C::m_styleSheet));
    s.fields.push_back(I(75, &C::m_stdScaleType));
    s.fields.push_back(I(76, &C::m_shadePlot));
    return s;
  }
  static TvxDxfSubclass layout() {
    TvxDxfSubclass s;
    s.marker = L"AcDbLayout";
    using C = AcDbLayout;
    // Some codes repeat those of plotSettings(), the table of the parent class: 1 is m_name there
    // and the layout's name here, 70 the plot flags there and a constant here. The marker in front
    // tells them apart.
    s.fields = {
        S(1, &C::m_layoutName),
        ConstI(70, 1),
        I(71, &C::m_tabOrder),
        P2(10, &C::m_limMin),
        P2(11, &C::m_limMax),
        Id(330, &C::m_block)};
    // The insertion base, extents, elevation and the layout's coordinate system are kept as a file
    // gives them; a layout without them has the host's.
    s.customOut = [](const AcDbObject* o, TvxDxfItems& out) {
      // A layout also has groups under the plot-settings marker, so the search is limited to its
      // own run; an equal code elsewhere must not hold a default back.
      const wchar_t* m = L"AcDbLayout";
      if (!keptHas(o, m, 12)) out.push_back(It::P(12, 0, 0, 0));
      // These extents are inside out, with the minimum at 1e20 and the maximum at -1e20, which
      // stands for an empty box and not for a huge one.
      if (!keptHas(o, m, 14)) out.push_back(It::P(14, 1e20, 1e20, 1e20));
      if (!keptHas(o, m, 15)) out.push_back(It::P(15, -1e20, -1e20, -1e20));
      if (!keptHas(o, m, 146)) out.push_back(It::R(146, 0));
      if (!keptHas(o, m, 13)) out.push_back(It::P(13, 0, 0, 0));
      // 16 and 17 are the X and Y axes of the coordinate system, here those of the world.
      if (!keptHas(o, m, 16)) out.push_back(It::P(16, 1, 0, 0));
      if (!keptHas(o, m, 17)) out.push_back(It::P(17, 0, 1, 0));
      if (!keptHas(o, m, 76)) out.push_back(It::I(76, 1));
    };
    return s;
  }
  static TvxDxfSubclass tableStyle() {
    TvxDxfSubclass s;
    s.marker = L"AcDbTableStyle";
    using C = AcDbTableStyle;
    // The first 280 is the style's version (0), the second whether the title row is suppressed.
    s.fields = {ConstI(280, 0),
                S(3, &C::m_description),
                I(70, &C::m_flow),
                ConstI(71, 0),
                R(40, &C::m_hMargin),
                R(41, &C::m_vMargin),
                ConstI(280, 0),
                ConstI(281, 0)};
    // Rows: data, title, header, each started by its text style (7). The groups a file gave a row
    // beyond these four go back as they came; a row without them gets the host's defaults.
    s.customOut = [](const AcDbObject* o, TvxDxfItems& out) {
      auto* c = static_cast<const C*>(o);
      // Both the values and the order in which they go out. The codes in this list also decide,
      // further down, which kept groups are still to be written.
      static const It kDefaults[] = {It::I(63, 7), It::I(283, 0), It::I(90, 4), It::I(91, 0), It::S(1, L"")};
      for (const auto& r : c->m_rows) {
        auto* st = tvxPeekAs<AcDbSymbolTableRecord>(r.textStyle);
        out.push_back(It::S(7, st ? st->getName() : L"Standard"));
        out.push_back(It::R(140, r.height));
        out.push_back(It::I(170, r.alignment));
        out.push_back(It::I(62, r.color.colorIndex()));
        // The first kept group with the code wins over the default. With 63 = 1 and 90 = 512 kept,
        // the row gets 63 = 1, 283 = 0, 90 = 512, 91 = 0 and an empty 1.
        for (const It& d : kDefaults) {
          auto k = std::find_if(r.kept.begin(), r.kept.end(), [&](const It& it) { return it.code == d.code; });
          out.push_back(k != r.kept.end() ? *k : d);
        }
        // Second pass for the kept groups that have no default, in the order they were read. Those
        // with one went out above and would otherwise appear twice.
        for (const It& it : r.kept)
          if (std::none_of(std::begin(kDefaults), std::end(kDefaults), [&](const It& d) { return d.code == it.code; }))
            out.push_back(it);
      }
    };
    s.customIn = [](AcDbObject* o, const TvxDxfItems& in, size_t& pos) {
      auto* c = static_cast<C*>(o);
      const It& it = in[pos];
      if (it.code == 7) {
        // Counts up from -1, so the first 7 selects row 0. A fourth 7 is still accepted, but it
        // selects no row, and the groups after it are refused below.
        ++c->m_readRow;
        // Emptied at the start of the row, so groups from an earlier read are not mixed with the
        // new ones.
        if (c->m_readRow < 3) c->m_rows[c->m_readRow].kept.clear();
        if (c->m_readRow < 3 && it.kind == It::kString && o->database()) {
          auto* t = tvxPeekAs<AcDbSymbolTable>(o->database()->textStyleTableId());
          AcDbObjectId id;
          // An unknown style name leaves the row with the text style it had.
          if (t && t->getAt(it.str.c_str(), id) == Acad::eOk) c->m_rows[c->m_readRow].textStyle = id;
        }
      } else if (c->m_readRow >= 0 && c->m_readRow < 3) {
        // The index is within 0 to 2 here. Height, alignment and colour are taken when their kind
        // fits; with another kind they end up among the kept groups.
        auto& r = c->m_rows[c->m_readRow];
        if (it.code == 140 && it.kind == It::kReal)
          r.height = it.v[0];
        else if (it.code == 170 && it.kind == It::kInt)
          r.alignment = static_cast<int>(it.i);
        else if (it.code == 62 && it.kind == It::kInt)
          r.color.setColorIndex(static_cast<Adesk::UInt16>(it.i));
        else if (it.code == 100 || it.code == 102 || it.code >= 1000)
          return false;
        else if (r.kept.size() < 256)  // a hostile file's endless row is cut, never grown without end
          r.kept.push_back(it);
      } else {
        // Reached before the first 7 and after the third row. The style's own groups, such as 3,
        // 70 and 40, come before the rows and are left to the fields above.
        return false;
      }
      ++pos;
      return true;
    };
    // Back to -1, so that reading into the same object again starts at row 0 and not past the last
    // one.
    s.postIn = [](AcDbObject* o) { static_cast<C*>(o)->m_readRow = -1; };
    return s;
  }
};

// Gives a class its members and its table, which is built on the first call and then shared by all
// objects of the class. TVX_NEW is part of the macro, so a class that cannot be created from a
// file has to be written out by hand, as AcDbAbstractViewTableRecord is.
#define TVX_RECORD(CLASS, PARENT, DXF, TABLE)                \
  TVX_DB_DEFINE_MEMBERS(CLASS, PARENT, DXF, TVX_NEW(CLASS))  \
  const TvxDxfSubclass* CLASS::tvxDxfFields() {              \
    static const TvxDxfSubclass s = TvxTableFields::TABLE(); \
    return &s;                                               \
  }
// The same as TVX_RECORD, with the tables taken from TvxDictFields.
#define TVX_OBJECT(CLASS, PARENT, DXF, TABLE)               \
  TVX_DB_DEFINE_MEMBERS(CLASS, PARENT, DXF, TVX_NEW(CLASS)) \
  const TvxDxfSubclass* CLASS::tvxDxfFields() {             \
    static const TvxDxfSubclass s = TvxDictFields::TABLE(); \
    return &s;                                              \
  }

TVX_RECORD(AcDbSymbolTableRecord, AcDbObject, nullptr, record)
TVX_RECORD(AcDbBlockTableRecord, AcDbSymbolTableRecord, L"BLOCK_RECORD", block)
TVX_RECORD(AcDbLayerTableRecord, AcDbSymbolTableRecord, L"LAYER", layer)
TVX_RECORD(AcDbLinetypeTableRecord, AcDbSymbolTableRecord, L"LTYPE", linetype)
TVX_RECORD(AcDbTextStyleTableRecord, AcDbSymbolTableRecord, L"STYLE", textStyle)
TVX_RECORD(AcDbDimStyleTableRecord, AcDbSymbolTableRecord, L"DIMSTYLE", dimStyle)
TVX_RECORD(AcDbUCSTableRecord, AcDbSymbolTableRecord, L"UCS", ucs)
TVX_DB_DEFINE_MEMBERS(AcDbAbstractViewTableRecord, AcDbSymbolTableRecord, nullptr, nullptr)
const TvxDxfSubclass* AcDbAbstractViewTableRecord::tvxDxfFields() {
  // This class has no marker of its own; view() and vport() write its members under theirs.
  return nullptr;
}
TVX_RECORD(AcDbViewTableRecord, AcDbAbstractViewTableRecord, L"VIEW", view)
TVX_RECORD(AcDbViewportTableRecord, AcDbAbstractViewTableRecord, L"VPORT", vport)
TVX_RECORD(AcDbRegAppTableRecord, AcDbSymbolTableRecord, L"APPID", regapp)
TVX_OBJECT(AcDbDictionary, AcDbObject, L"DICTIONARY", dictionary)
TVX_OBJECT(AcDbXrecord, AcDbObject, L"XRECORD", xrecord)
TVX_OBJECT(AcDbGroup, AcDbObject, L"GROUP", group)
TVX_OBJECT(AcDbPlotSettings, AcDbObject, L"PLOTSETTINGS", plotSettings)
TVX_OBJECT(AcDbLayout, AcDbPlotSettings, L"LAYOUT", layout)
TVX_OBJECT(AcDbTableStyle, AcDbObject, L"TABLESTYLE", tableStyle)
TVX_DB_DEFINE_MEMBERS(AcDbPlaceHolder, AcDbObject, L"ACDBPLACEHOLDER", TVX_NEW(AcDbPlaceHolder))
const TvxDxfSubclass* AcDbPlaceHolder::tvxDxfFields() {
  // A placeholder has no groups of its own, so users of tvxDxfFields() must expect null.
  return nullptr;
}

// The way in for code outside this struct. A null linetype adds nothing, and out keeps what it
// already holds.
void tvxLinetypeShapeStyles(const AcDbLinetypeTableRecord* linetype, std::vector<AcDbObjectId>& out) {
  if (linetype) TvxTableFields::linetypeStyles(linetype, out);
}
