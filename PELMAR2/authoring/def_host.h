// The drawing side of the authoring module: marking colours and application data, markers,
// dimension texts, the analysis of picked entities, the steps and the definition flow.
#pragma once

#include <string>

#include "def_model.h"

extern const wchar_t kDefAppName[];  // "Auto_Tolvex_PELMAR_Ver2"

// System variables (Tvx_GetVar); false when the variable cannot be read.
bool Def_GetShort(const wchar_t* name, int* value);
bool Def_GetReal(const wchar_t* name, double* value);
void Def_SetShort(const wchar_t* name, int value);
void Def_SetReal(const wchar_t* name, double value);
// DIMSCALE, 1 when unset or 0.
double Def_DimScale();

// Marking (the model's hooks point here).
void Def_InstallHooks();
int PelmarDef_MarkGroup(const PieceList& group, int colour);
void PelmarDef_RestoreGroup(const PieceList& group);
// Every straight and circle entity of the figure gets its saved colour back, without redrawing.
void Def_RestoreFigureColours();
int Def_ShowMarker(PointItem* point, int colour);
void Def_EraseMarker(PointItem* point);
// Redraws an element in the mode (3 highlighted, 1 normal).
int Def_HighlightElement(DefElement element, int mode);

// Dimension texts as application data (1000 runs, 160 references).
int Def_BindDimensionText(const ads_name dimension, const std::wstring& text);
int PelmarDef_RefreshDimensionTexts();
// The derivation's colour pass over the figure's dimensions.
int Def_ColourDimensions();

// Analysis of the figure and of picks.
int Def_AnalyseFigure(const ads_name selection);
int Def_AnalyseLine(const ads_name entity, int mode, StraightItem** straight);
int Def_AnalyseCircle(const ads_name entity, int mode, CircleItem** circle);
int Def_AnalyseText(const ads_name entity, TextSource** text);
int Def_AnalyseDimension(const ads_name entity, VariableItem** variable);
// Picks one element of the wanted kinds ("P", "S", "C", "V" letters) with the prompt; RTNORM with
// the element (kind 0 for a dimension that cannot be a variable), or the host's result code.
int Def_PickElement(const wchar_t* prompt, const wchar_t* kinds, int mode, DefElement* element, ads_point picked);
// Whether a dimension passes the definition's filter (a length that can become a variable).
bool Def_DimensionPasses(const resbuf* list);

// Steps of the step menu.
int PelmarDef_BatchDefinition();
// "4. 挿入基点の指定": a defined point becomes the insertion base point.
int PelmarDef_BasePointStep();
int PelmarDef_DefinitionInfo();
int PelmarDef_RunStep(const resbuf* code);

// The flow. The data folder ("%szidivuv" beside the menu module, found when a definition starts),
// the drawing's name without its extension, the temporary slide "%spelmar2.sld".
std::wstring& Def_DataFolder();
std::wstring Def_DrawingBaseName();
// A file in the temporary folder: TEMPPREFIX followed by the name.
std::wstring Def_TempFile(const wchar_t* name);
std::wstring Def_TempSlide();
int PelmarAds_CreatePDF(const ads_name selection);
int PelmarAds_CreatePDF_Stage2();
