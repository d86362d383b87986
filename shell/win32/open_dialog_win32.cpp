#include "shell/win32/open_dialog_win32.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "shell/core/wide_text.h"

namespace {

// Room for the longest path the system takes, so that no choice is cut.
constexpr std::size_t kNameRoom = 32768;

}  // namespace

std::u16string OpenFileDialog::ShowOpen(const std::u16string& fileName,
                                        const std::u16string& filter, std::int32_t filterIndex) {
  // The dialog takes its file types as "description\0pattern\0...\0\0".
  std::wstring types = Wide(filter);
  std::replace(types.begin(), types.end(), L'|', L'\0');
  types.append(2, L'\0');
  std::vector<wchar_t> name(kNameRoom, L'\0');
  const std::wstring preset = Wide(fileName).substr(0, kNameRoom - 1);
  std::copy(preset.begin(), preset.end(), name.begin());

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner_;
  dialog.lpstrFilter = types.c_str();
  dialog.nFilterIndex = static_cast<DWORD>(filterIndex);
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = static_cast<DWORD>(name.size());
  // The working files belong in the folder Brannock was started in: the
  // dialog must not move the current folder to the recording's.
  dialog.Flags =
      OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&dialog)) return {};
  return FromWide(name.data());
}
