// Readers of the older per-folder remarks files.
#include "file_legacy.h"

#include <string>

#include "file_codepage.h"

namespace {

constexpr int kRemarksField = 41;

CString Field(const unsigned char* at, int length) {
  std::string bytes;
  for (int i = 0; i < length && at[i] != 0; ++i) bytes.push_back(static_cast<char>(at[i]));
  return Tvx_AnsiToWide(bytes.c_str());
}

}  // namespace

int Tvx_LegacyRecordSize(const TCHAR* path) {
  const std::size_t length = path ? wcslen(path) : 0;
  return length > 0 && path[length - 1] == L'6' ? kTvxLegacyTx6Record : kTvxLegacyTvxRecord;
}

int Tvx_LegacyRecordCount(std::uint64_t size, int recordSize) {
  if (recordSize <= 0) return 0;
  const std::uint64_t records = size / static_cast<std::uint64_t>(recordSize);
  if (records <= 1) return 0;
  // Even a file of many gigabytes holds fewer records than an int counts.
  return records - 1 > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(records - 1);
}

void Tvx_ParseLegacyRecord(const unsigned char* record, int recordSize, TvxLegacyRecord& out) {
  const int nameField = recordSize - kRemarksField;
  out.name = nameField > 0 ? Field(record, nameField) : CString();
  out.remarks = nameField > 0 ? Field(record + nameField, kRemarksField) : CString();
}

std::vector<TvxLegacyRecord> Tvx_ParseLegacyRecords(const unsigned char* data, std::size_t size, int recordSize) {
  std::vector<TvxLegacyRecord> records;
  const int n = Tvx_LegacyRecordCount(size, recordSize);
  records.resize(static_cast<std::size_t>(n));
  for (int k = 1; k <= n; ++k)
    Tvx_ParseLegacyRecord(data + static_cast<std::size_t>(k) * static_cast<std::size_t>(recordSize), recordSize,
                          records[static_cast<std::size_t>(k - 1)]);
  return records;
}

bool Tvx_IsLegacyFileName(const CString& name) {
  if (name.IsEmpty() || name == L"." || name == L"..") return false;
  return wcspbrk(name, L"\\/:*?\"<>|") == nullptr;
}
