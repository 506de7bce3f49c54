// The definition model of one figure: points, straights, circles and variables picked or
// constructed, the construction records that define them in order, and the drawing items the file
// will draw. Plain data with module-wide heads, touched only from the command that runs the
// definition. Every list ends in an empty end record: appending fills the end record and puts a
// fresh one behind it, and a search that finds nothing returns the end record (number 0).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "host.h"

constexpr int kDefOk = 5100;
constexpr int kDefError = -5001;
constexpr int kDefCancel = -5002;
constexpr int kDefRestart = -6001;
constexpr int kDefBackToMenu = -6002;

extern const wchar_t kDefNoMemory[];  // "\nメモリーが足りません."

struct PointItem {
  double x = 0, y = 0;
  int number = 0;
  int out = 0;  // 0 unused, -1 used, else the number to write
  ads_name marker = {0, 0};
  PointItem* next = nullptr;
};

struct StraightItem {
  PointItem* p1 = nullptr;
  PointItem* p2 = nullptr;
  int number = 0, out = 0;
  ads_name entity = {0, 0};
  StraightItem* next = nullptr;
};

struct CircleItem {
  PointItem* centre = nullptr;
  double r = 0;
  PointItem* start = nullptr;  // both null for a full circle
  PointItem* end = nullptr;
  int number = 0, out = 0;
  ads_name entity = {0, 0};
  CircleItem* next = nullptr;
};

struct VariableItem {
  wchar_t kind = 0;  // H, V, A (two points), S, T (straights), R (circle)
  PointItem* p1 = nullptr;
  PointItem* p2 = nullptr;
  double value = 0;
  StraightItem* s1 = nullptr;
  StraightItem* s2 = nullptr;
  CircleItem* circle = nullptr;
  int number = 0, out = 0;
  ads_name entity = {0, 0};
  VariableItem* next = nullptr;
};

struct TextSource {
  PointItem* point = nullptr;
  ads_name entity = {0, 0};
  TextSource* next = nullptr;
};

// A reference ('P', 'S', 'C', 'V': item) or a literal ('O': text).
struct ArgumentPiece {
  wchar_t kind = 0;
  void* item = nullptr;
  std::wstring text;
};
using PieceList = std::vector<ArgumentPiece>;

struct ConstructionRecord {
  wchar_t kind = 0;       // 'P', 'S', 'C' or 'V'
  void* item = nullptr;   // for S and C one item of the group
  std::wstring function;  // empty for a variable given by a value or formula
  PieceList pieces;
  std::wstring letters;   // option letters, one per character
  ConstructionRecord* prev = nullptr;
  ConstructionRecord* next = nullptr;
};

struct LineDrawItem {
  StraightItem* straight = nullptr;
  int colour = 256;
  std::wstring linetype;
  LineDrawItem* next = nullptr;
};

struct ArcDrawItem {
  CircleItem* circle = nullptr;
  int colour = 256;
  std::wstring linetype;
  ArcDrawItem* next = nullptr;
};

struct DimensionDrawItem {
  VariableItem* variable = nullptr;
  PieceList offset;  // literal texts and V references; empty until the variable is bound
  std::wstring text;
  int colour = 256;
  std::wstring layer;
  DimensionDrawItem* next = nullptr;
};

struct TextDrawItem {
  TextSource* source = nullptr;
  int align = 0;
  double height = 0, rotation = 0, width = 1, oblique = 0;  // angles in degrees
  std::wstring style, text;
  int colour = 256;
  std::wstring layer;
  TextDrawItem* next = nullptr;
};

template <class T>
struct DefList {
  T* head = nullptr;
  T* end = nullptr;
  bool empty() const { return head == end; }
};

struct DefinitionModel {
  DefList<PointItem> points;
  DefList<StraightItem> straights;
  DefList<CircleItem> circles;
  DefList<VariableItem> variables;
  DefList<TextSource> texts;
  DefList<LineDrawItem> lines;
  DefList<ArcDrawItem> arcs;
  DefList<DimensionDrawItem> dims;
  DefList<TextDrawItem> textDraws;
  DefList<ConstructionRecord> records;
  int nextPoint = 1, nextStraight = 1, nextCircle = 1, nextVariable = 1;
  PointItem* origin = nullptr;
  PointItem* base = nullptr;  // insertion base point
};
DefinitionModel& Def_Model();

#define DEF_FOR(type, var, list) for (type* var = (list).head; var && var != (list).end; var = var->next)

// An element of the figure: kind 'P', 'S', 'C' or 'V' and its item.
struct DefElement {
  wchar_t kind = 0;
  void* item = nullptr;
};

// What the model asks of the drawing. Unset hooks do nothing (the model's tables run without a
// host); the module installs the drawing's own at load.
struct DefHostHooks {
  // Creates or recolours the point's marker; kDefOk or kDefError.
  int (*showMarker)(PointItem* point, int colour) = nullptr;
  void (*eraseMarker)(PointItem* point) = nullptr;
  // Gives every entity of the straight or circle group the colour (saving its own first).
  int (*markGroup)(const PieceList& group, int colour) = nullptr;
  // Gives every entity of the group its saved colour back.
  void (*restoreGroup)(const PieceList& group) = nullptr;
  // Regenerates the figure's dimensions in their definition colours.
  int (*colourDimensions)() = nullptr;
};
DefHostHooks& Def_Hooks();

// Lists.
int Def_InitLists();
void Def_FreeLists();

PointItem* Def_AddPointItem(double x, double y, const ads_name marker = nullptr);
StraightItem* Def_AddStraightItem(PointItem* p1, PointItem* p2, const ads_name entity = nullptr);
CircleItem* Def_AddCircleItem(PointItem* centre, double r, PointItem* start, PointItem* end,
                              const ads_name entity = nullptr);
VariableItem* Def_AddVariableItem(const VariableItem& values);
TextSource* Def_AddTextSource(PointItem* point, const ads_name entity);
LineDrawItem* Def_AddLineDraw(const LineDrawItem& values);
ArcDrawItem* Def_AddArcDraw(const ArcDrawItem& values);
DimensionDrawItem* Def_AddDimensionDraw(const DimensionDrawItem& values);
TextDrawItem* Def_AddTextDraw(const TextDrawItem& values);

// Appends a record; it takes over the pieces. kDefOk or kDefError.
int Def_AppendRecord(wchar_t kind, void* item, const std::wstring& function, PieceList&& pieces,
                     const std::wstring& letters);
// One piece per pair: an 'O' pointer is a text that is copied, other kinds keep the item.
struct DefPieceArg {
  wchar_t kind;
  const void* pointer;
};
int Def_AppendPieces(PieceList& pieces, std::initializer_list<DefPieceArg> args);
// Splits a value text into literal pieces and P, S, C and V references (V only for the variable
// form). A reference to a number no item has refers to the list's end record.
int Def_SplitGeometryText(PieceList& pieces, const std::wstring& text);
int Def_SplitVariableText(PieceList& pieces, const std::wstring& text);

// Lookups: the item, or the list's end record.
PointItem* Def_FindPointByCoordinates(double x, double y);
PointItem* Def_FindOrAddPoint(double x, double y);  // null when memory runs out
StraightItem* Def_FindStraightByGeometry(PointItem* p1, PointItem* p2, int mode);
CircleItem* Def_FindCircleByGeometry(PointItem* centre, double r, PointItem* start, PointItem* end, int mode);
PointItem* Def_FindPointByNumber(int number);
VariableItem* Def_FindVariableByNumber(int number);
VariableItem* Def_FindVariableByEntity(const ads_name entity);
DimensionDrawItem* Def_FindDimensionItemByEntity(const ads_name entity);
TextSource* Def_FindTextSourceByEntity(const ads_name entity);
ConstructionRecord* Def_FindRecordOfItem(DefElement element);
bool Def_IsEnd(const void* item);  // true for any list's end record (or null)
// The number an item of the kind carries (0 for an end record).
int Def_ItemNumber(wchar_t kind, const void* item);
int Def_ItemOut(wchar_t kind, const void* item);

void Def_RemoveRecord(ConstructionRecord* record);
void Def_RemoveStraightItem(StraightItem* item);
void Def_RemoveCircleItem(CircleItem* item);

// Markers through the hooks. Erasing clears the marker name and the point's number.
int Def_ShowPointMarker(PointItem* point, int colour);
void Def_ErasePointMarker(PointItem* point);
bool Def_HasMarker(const PointItem* point);

// Marks the items the file needs and gives them their output numbers.
void Def_MarkUsedItems();
// Numbers every kind 1, 2, 3 in record order, then refreshes the output numbers.
int Def_RenumberItems();
// Removes the element's record and every later record that depends on it; the caller renumbers.
int Def_CancelDefinition(DefElement element);

// Every straight item on the element's infinite line / circle item on its circle, as pieces.
int Def_CollectSameLine(const StraightItem* straight, PieceList& group);
int Def_CollectSameCircle(const CircleItem* circle, PieceList& group);
