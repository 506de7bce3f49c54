// The text and shape elements of a .LIN pattern: ["text",STYLE,S=..,R=..,X=..,Y=..] or
// [SHAPE,file.shx,...], carried by the dash before them.
#pragma once

#include <string>

#include "db/dbsymtb.h"

// Sets the element `element` (its brackets included) on dash `index` of `rec` as a drawing read
// from DXF holds it: a text's style by name among the drawing's text styles, a shape's number by
// its name in the shape file and that file's shape-file style, made (unnamed) when the drawing has
// none; S scale, R rotation from the line's direction or A from the world's X axis (degrees unless
// ended by r or g), X and Y offsets. eInvalidInput for a malformed element, eInvalidTextStyle for
// an unknown text style, eKeyNotFound for a shape file not found or a shape it lacks; `why`, when
// given, then says what is wrong. `rec` is left untouched on an error.
TVX_PLATFORM_API Acad::ErrorStatus tvxSetLinElement(AcDbDatabase* db, AcDbLinetypeTableRecord* rec, int index,
                                                    const std::wstring& element, std::wstring* why = nullptr);
