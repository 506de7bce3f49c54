// Parts-list files (".pld"): XML with a root PartsInfoXML (FileVersion "1.0.0") holding one Group
// per part, each with PartsInfo elements whose Item attribute names a parts-information item and
// whose text is the value.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "host.h"

using CPartsInfoPairs = std::vector<std::pair<CString, CString>>;  // (item name, value)
using CPartsInfoGroups = std::vector<CPartsInfoPairs>;

// Appends one entry per accepted group; true when the file was read and its root accepted. A file
// that cannot be read or parsed shows "xmlファイルが読み込めませんでした" once.
bool Tvx_ReadPartsInfoXml(const CString& path, CPartsInfoGroups& groups);
// The same on text already in memory, without any message: false also when it does not parse.
bool Tvx_ParsePartsInfoXml(const void* data, std::size_t size, CPartsInfoGroups& groups);
