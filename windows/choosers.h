#pragma once

#include <optional>
#include <span>
#include <string>

#include <windows.h>

#include <shobjidl.h>

// The system's choosers of a file or a folder, as the shell shows them. They start in the folder
// they are given, whatever folder the user last chose in them.
namespace ostrel::windows {

struct ChooserSetUp {
    std::wstring title;
    std::wstring folder;                         // where it starts; empty: where the system likes
    std::span<const COMDLG_FILTERSPEC> filters;  // none for a folder
    UINT filter = 0;                             // the filter shown first, from 0
    std::wstring fileName;                       // offered in the name field (saving only)
    std::wstring extension;                      // added to a name typed without one (saving only)
};

// The file or folder chosen, as a full path; nothing when the user cancels.
std::optional<std::wstring> ChooseFileToOpen(HWND owner, const ChooserSetUp& setUp);
std::optional<std::wstring> ChooseFolder(HWND owner, const ChooserSetUp& setUp);
std::optional<std::wstring> ChooseFileToSave(HWND owner, const ChooserSetUp& setUp);

// The user's documents folder, else the profile folder; empty when neither is known.
std::wstring DocumentsFolder();

}  // namespace ostrel::windows
