/*
 * Keeps a process-wide map from each trimmed base to the folder made for it, and under one lock
 * returns the remembered folder while it still exists or makes a new one.
 */
#include "win/worktemp.h"

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "win/paths.h"

std::wstring tvx_private_work_folder(const std::wstring& base) {
  std::wstring trimmed = base;
  while (trimmed.size() > 1 && (trimmed.back() == L'\\' || trimmed.back() == L'/')) trimmed.pop_back();
  static std::mutex mutex;
  static auto* made = new std::map<std::wstring, std::wstring>();
  std::lock_guard<std::mutex> lock(mutex);
  // A folder made earlier is used again while it is there (a cleaner may remove it meanwhile).
  auto known = made->find(trimmed);
  struct stat st {};
  // A remembered fallback equals the base itself and is returned without a look at the disk, so a
  // failed creation is not retried.
  if (known != made->end() && (known->second == trimmed ||
                               (stat(tvx_to_posix(known->second).c_str(), &st) == 0 && S_ISDIR(st.st_mode))))
    return known->second;
  std::string posix = tvx_to_posix(trimmed);
  std::wstring folder = trimmed;
  if (!posix.empty()) {
    std::string pattern = posix + "/tvx-work-XXXXXX";
    if (mkdtemp(pattern.data())) folder = tvx_to_windows(pattern);  // mkdtemp makes it 0700
  }
  (*made)[trimmed] = folder;
  return folder;
}
