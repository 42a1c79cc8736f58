/*
 * Runs the shell's file and folder dialogs and returns the chosen path. The public choosers pass a
 * dialog class and option flags to Choose, which creates the dialog, sets it up, shows it and
 * reads the result. COM must already be initialised on the calling thread: otherwise creation
 * fails and the caller gets the same empty result as for a cancel.
 */
#include "windows/choosers.h"

#include <shlobj.h>

namespace ostrel::windows {

namespace {

// Releases a COM object at the end of its scope.
template <typename Interface>
class Held {
public:
    Held() = default;
    ~Held() {
        if (object_ != nullptr) object_->Release();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    Interface* operator->() const { return object_; }
    Interface* get() const { return object_; }
    // Gives a creating call the slot to fill. Use it on an empty holder: an object already held
    // would be overwritten without its Release.
    void** out() { return reinterpret_cast<void**>(&object_); }

private:
    Interface* object_ = nullptr;
};

std::optional<std::wstring> Choose(HWND owner, const ChooserSetUp& setUp, REFCLSID kind, FILEOPENDIALOGOPTIONS options) {
    Held<IFileDialog> chooser;
    if (FAILED(CoCreateInstance(kind, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog, chooser.out()))) {
        return std::nullopt;
    }
    FILEOPENDIALOGOPTIONS given = 0;
    chooser->GetOptions(&given);
    // Adds to the dialog's own default options instead of replacing them.
    chooser->SetOptions(given | options | FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR);
    chooser->SetTitle(setUp.title.c_str());
    if (!setUp.filters.empty()) {
        chooser->SetFileTypes(static_cast<UINT>(setUp.filters.size()), setUp.filters.data());
        chooser->SetFileTypeIndex(setUp.filter + 1);  // counted from 1
    }
    if (!setUp.fileName.empty()) chooser->SetFileName(setUp.fileName.c_str());
    if (!setUp.extension.empty()) chooser->SetDefaultExtension(setUp.extension.c_str());
    Held<IShellItem> folder;
    // A folder that cannot be resolved is skipped, and the dialog opens where the shell picks.
    if (!setUp.folder.empty() &&
        SUCCEEDED(SHCreateItemFromParsingName(setUp.folder.c_str(), nullptr, IID_IShellItem, folder.out()))) {
        chooser->SetFolder(folder.get());
    }
    Held<IShellItem> chosen;
    // Show returns a failure code on cancel, so cancels and errors both end here.
    if (FAILED(chooser->Show(owner)) || FAILED(chooser->GetResult(reinterpret_cast<IShellItem**>(chosen.out())))) {
        return std::nullopt;
    }
    PWSTR path = nullptr;
    if (FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path))) return std::nullopt;
    std::wstring result = path;
    CoTaskMemFree(path);
    return result;
}

std::wstring KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::wstring result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path))) result = path;
    // Freed after a failure too, as the shell call requires; CoTaskMemFree accepts null.
    CoTaskMemFree(path);
    return result;
}

}  // namespace

std::optional<std::wstring> ChooseFileToOpen(HWND owner, const ChooserSetUp& setUp) {
    return Choose(owner, setUp, CLSID_FileOpenDialog, FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST);
}

std::optional<std::wstring> ChooseFolder(HWND owner, const ChooserSetUp& setUp) {
    return Choose(owner, setUp, CLSID_FileOpenDialog, FOS_PICKFOLDERS | FOS_PATHMUSTEXIST);
}

std::optional<std::wstring> ChooseFileToSave(HWND owner, const ChooserSetUp& setUp) {
    return Choose(owner, setUp, CLSID_FileSaveDialog, FOS_OVERWRITEPROMPT | FOS_PATHMUSTEXIST);
}

std::wstring DocumentsFolder() {
    const std::wstring documents = KnownFolder(FOLDERID_Documents);
    return documents.empty() ? KnownFolder(FOLDERID_Profile) : documents;
}

}  // namespace ostrel::windows
