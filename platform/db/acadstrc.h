// Status values and enumerations of the host's database API. Two numeric values are pinned because
// product code tests the numbers themselves: 83 (an upgradeOpen on an object already open for
// write) and 159 (a refused explodeToOwnerSpace).
#pragma once

#include "ed/resbuf.h"

namespace Adesk {
using Boolean = bool;
// Being inline, the constants can be defined in a header that many sources include without
// clashing at link time.
inline constexpr bool kTrue = true;
inline constexpr bool kFalse = false;
using UInt8Ptr = std::uint8_t*;
}  // namespace Adesk

namespace Acad {
// Each value is written out, and the numbers have gaps, so an added status does not shift the ones
// after it. Success is 0, so a status used as a condition is true on failure.
enum ErrorStatus {
  eOk = 0,
  eNotImplementedYet = 1,
  eNotApplicable = 2,
  eInvalidInput = 3,
  eAmbiguousInput = 4,
  eOutOfMemory = 6,
  eBufferTooSmall = 7,
  eInvalidOpenState = 8,
  eNullEntityPointer = 10,
  eNullObjectPointer = 11,
  eNullObjectId = 12,
  eNullBlockName = 13,
  eContainerNotEmpty = 14,
  eNullHandle = 15,
  eNotTopTransaction = 16,
  eEndOfObject = 17,
  eEndOfFile = 18,
  eInvalidDwgVersion = 20,
  eAnonymousEntry = 21,
  eIllegalReplacement = 22,
  eOutOfRange = 24,
  eInvalidIndex = 26,
  eNotInDatabase = 30,
  eNoDatabase = 31,
  eNotThatKindOfClass = 36,
  eInvalidSymbolTableName = 41,
  eIllegalEntityType = 43,
  eKeyNotFound = 52,
  eDuplicateKey = 53,
  eInvalidAdsName = 55,
  eDuplicateRecordName = 56,
  eFileNotFound = 60,
  eFilerError = 63,
  eFileAccessErr = 65,
  eInvalidFileExtension = 66,
  eDwgNeedsRecovery = 67,
  eBadDxfSequence = 68,
  eDwgObjectImproperlyRead = 69,
  eNoActiveTransactions = 70,
  eWasErased = 80,
  eWasNotifying = 81,
  eWasOpenForRead = 82,
  eWasOpenForWrite = 83,
  eWasOpenForNotify = 84,
  eWasNotOpenForWrite = 85,
  eNotOpenForWrite = 86,
  eNotOpenForRead = 87,
  eWasNotErased = 88,
  eAlreadyInDb = 91,
  eBlockRecordNotFound = 94,
  eSelfReference = 95,
  eCycleDetected = 96,
  eXdataSizeExceeded = 102,
  eRegappIdNotFound = 103,
  eDegenerateGeometry = 110,
  eInvalidExtents = 111,
  eNotInGroup = 112,
  eCannotScaleNonUniformly = 113,
  eWrongDatabase = 114,
  eNotAnEntity = 120,
  eNoLayout = 130,
  eInvalidLayout = 131,
  eCannotExplodeEntity = 159,
  eUndefinedLineType = 162,
  eInvalidTextStyle = 163,
  eNotSupportedInDwgApi = 170,
  eUnsupportedDrawingFormat = 171,
  eSomeInputDataLeftUnread = 172,
  eTooManyObjects = 173,
  eCannotRestoreFromAcisFile = 174,
  eInetFileGenericError = 180,
};
}  // namespace Acad

// The name of a status value ("eOk", "eWasOpenForWrite"...), as the host prints it.
TVX_PLATFORM_API const ACHAR* acadErrorStatusText(Acad::ErrorStatus es);

namespace AcDb {
// Reading is 0, so a mode must be compared with its name; as a plain condition, kForRead would be
// false and kNotOpen true.
enum OpenMode { kNotOpen = -1, kForRead = 0, kForWrite = 1, kForNotify = 2 };
// Visible is 0 and invisible 1, the reverse of a "visible" flag, so converting to or from bool
// turns the meaning round.
enum Visibility { kInvisible = 1, kVisible = 0 };
// The number in a name is its value, in hundredths of a millimetre: kLnWt025 is 25, or 0.25 mm.
enum LineWeight {
  kLnWt000 = 0,
  kLnWt005 = 5,
  kLnWt009 = 9,
  kLnWt013 = 13,
  kLnWt015 = 15,
  kLnWt018 = 18,
  kLnWt020 = 20,
  kLnWt025 = 25,
  kLnWt030 = 30,
  kLnWt035 = 35,
  kLnWt040 = 40,
  kLnWt050 = 50,
  kLnWt053 = 53,
  kLnWt060 = 60,
  kLnWt070 = 70,
  kLnWt080 = 80,
  kLnWt090 = 90,
  kLnWt100 = 100,
  kLnWt106 = 106,
  kLnWt120 = 120,
  kLnWt140 = 140,
  kLnWt158 = 158,
  kLnWt200 = 200,
  kLnWt211 = 211,
  // The negative values are no widths but say where the width comes from. They must be resolved
  // before a value is used in arithmetic or compared by size.
  kLnWtByLayer = -1,
  kLnWtByBlock = -2,
  kLnWtByLwDefault = -3,
};
// How a multi-line text spaces its lines: at least the factor, or exactly it.
enum LineSpacingStyle { kAtLeast = 1, kExactly = 2 };
enum TextHorzMode {
  kTextLeft = 0,
  kTextCenter = 1,
  kTextRight = 2,
  kTextAlign = 3,
  kTextMid = 4,
  kTextFit = 5
};
enum TextVertMode { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };
// The values combine as bits: kExtendBoth (3) is kExtendThis (1) | kExtendArg (2).
enum Intersect { kOnBothOperands = 0, kExtendThis = 1, kExtendArg = 2, kExtendBoth = 3 };
// Fixed underlying types: drawings from other programs carry values outside the named ones.
enum Poly2dType : int { k2dSimplePoly = 0, k2dFitCurvePoly = 1, k2dQuadSplinePoly = 2, k2dCubicSplinePoly = 3 };
// Numbered differently from Poly2dType: a quadratic spline is 1 here and 2 there, so a value
// cannot be cast from one to the other.
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };
enum Vertex2dType : int { k2dVertex = 0, k2dSplineCtlVertex = 1, k2dSplineFitVertex = 2, k2dCurveFitVertex = 3 };
enum Vertex3dType { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };
enum DuplicateRecordCloning {
  kDrcNotApplicable = 0,
  kDrcIgnore = 1,
  kDrcReplace = 2,
  kDrcXrefMangleName = 3,
  kDrcMangleName = 4,
  kDrcUnmangleName = 5,
};
// The number 5 is not used, so the values cannot serve as indexes into a table without a hole.
enum DeepCloneType {
  kDcCopy = 0,
  kDcExplode = 1,
  kDcBlock = 2,
  kDcXrefBind = 3,
  kDcSymTableMerge = 4,
  kDcInsert = 6,
  kDcWblock = 7,
  kDcObjects = 8,
  kDcXrefInsert = 9,
  kDcInsertCopy = 10,
  kDcWblkObjects = 11
};
enum SaveType { kDwg = 0, kDxf = 1, kDxb = 2 };
// The named versions rise with the format, so they can be compared by size: kDHL_AC1015 (23) <
// kDHL_AC1018 (25).
enum AcDbDwgVersion {
  kDHL_MC0_0 = 0,
  kDHL_AC1009 = 16,
  kDHL_AC1012 = 18,
  kDHL_AC1014 = 21,
  kDHL_AC1015 = 23,
  kDHL_AC1018 = 25,
  kDHL_AC1021 = 27,
  kDHL_AC1024 = 29,
  kDHL_AC1027 = 31,
  kDHL_AC1032 = 33,
  // An alias with the same value as kDHL_AC1032, so a switch cannot have a case for both.
  kDHL_CURRENT = kDHL_AC1032,
  // Larger than every real version, so a test such as "at least kDHL_AC1015" also accepts it;
  // check for it first.
  kDHL_Unknown = 32766,
};
enum SpaceValueType { kUndefined = 0, kStubPtr, kEndOfFile, kBackwardPointer };
enum MeasurementValue { kEnglish = 0, kMetric = 1 };
// The number 3 has no name here, so a switch over values read from elsewhere needs a default.
enum UnitsValue {
  kUnitsUndefined = 0,
  kUnitsInches = 1,
  kUnitsFeet = 2,
  kUnitsMillimeters = 4,
  kUnitsCentimeters = 5,
  kUnitsMeters = 6
};
// Powers of two, so several row types fit in one mask: data and header rows together are 1 | 4 =
// 5.
enum RowType { kUnknownRow = 0, kDataRow = 1, kTitleRow = 2, kHeaderRow = 4 };
// Counts from 1, row by row, three to a row, so (value - 1) / 3 is the row and (value - 1) % 3 the
// column: kMiddleRight is 6, giving row 1, column 2. Inserting or reordering names would break
// this.
enum CellAlignment {
  kTopLeft = 1,
  kTopCenter,
  kTopRight,
  kMiddleLeft,
  kMiddleCenter,
  kMiddleRight,
  kBottomLeft,
  kBottomCenter,
  kBottomRight
};
enum FlowDirection { kTtoB = 0, kBtoT = 1 };
// Only 0 means that there is no external reference; the other values are states of one, so a
// nonzero value does not mean it is loaded.
enum XrefStatus {
  kXrfNotAnXref = 0,
  kXrfResolved = 1,
  kXrfUnloaded = 2,
  kXrfUnreferenced = 3,
  kXrfFileNotFound = 4,
  kXrfUnresolved = 5
};
enum EndCaps { kEndCapNone = 0 };
}  // namespace AcDb
