// The older per-folder remarks files "dbl_data.tx6" and "dbl_data.tvx": fixed-size records of a
// file name and a short remarks text in Shift-JIS, record 0 a header that is never read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host.h"

constexpr int kTvxLegacyTx6Record = 309;  // name 268, remarks 41
constexpr int kTvxLegacyTvxRecord = 66;   // name 25, remarks 41

struct TvxLegacyRecord {
  CString name, remarks;
};

// 309 when the path ends in "6" (dbl_data.tx6), else 66.
int Tvx_LegacyRecordSize(const TCHAR* path);
// The number of data records of a file of that size: size / record - 1, never below 0.
int Tvx_LegacyRecordCount(std::uint64_t size, int recordSize);
// One record of `recordSize` bytes: each field up to its first zero byte (a field without one is
// taken whole), converted from the ANSI code page.
void Tvx_ParseLegacyRecord(const unsigned char* record, int recordSize, TvxLegacyRecord& out);
// The data records of a whole file's bytes, in file order; a last part record is not read.
std::vector<TvxLegacyRecord> Tvx_ParseLegacyRecords(const unsigned char* data, std::size_t size, int recordSize);
// A record's name can only name a file of the folder itself: not empty, no folder part, no
// wildcard or other character a file name cannot hold, not "." or "..".
bool Tvx_IsLegacyFileName(const CString& name);
