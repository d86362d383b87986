#include "common/shown_file_name.h"

#include "common/text_encoding.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Utf16 carries a byte that is no UTF-8 as U+DC80 to U+DCFF.
bool IsCarriedByte(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

}  // namespace

std::u16string ShownName(const std::string& name) {
  std::u16string shown = Utf16(name);
  for (char16_t& c : shown) {
    if (IsCarriedByte(c)) c = kReplacement;
  }
  return shown;
}

ShownFile FileOfShownPath(const std::u16string& shown) {
  const std::string asUtf8 = Utf8(shown);
  if (NameExists(asUtf8)) return {asUtf8, {}};
  const bool absolute = !shown.empty() && shown.front() == u'/';
  std::string path;  // the parts found so far
  std::size_t begin = 0;
  while (begin < shown.size()) {
    std::size_t end = shown.find(u'/', begin);
    if (end == std::u16string::npos) end = shown.size();
    const std::u16string part = shown.substr(begin, end - begin);
    begin = end + 1;
    if (part.empty()) continue;
    const std::string folder = !path.empty() ? path : absolute ? "/" : ".";
    const std::string prefix = !path.empty() ? path + "/" : absolute ? "/" : "";
    std::string found = Utf8(part);
    if (part.find(kReplacement) != std::u16string::npos && !NameExists(prefix + found)) {
      int matches = 0;
      for (const std::string& entry : FolderEntries(folder)) {
        if (ShownName(entry) == part) {
          found = entry;
          ++matches;
        }
      }
      if (matches == 0) return {{}, "cannot find " + asUtf8};
      if (matches > 1) {
        return {{},
                Utf8(part) + " stands for " + std::to_string(matches) + " files in " +
                    Utf8(ShownName(folder)) + " whose names are no UTF-8: rename one to open it"};
      }
    }
    path = prefix + found;
  }
  if (!NameExists(path)) return {{}, "cannot find " + asUtf8};
  return {path, {}};
}
