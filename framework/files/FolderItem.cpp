/*
 * Implements FolderItem. Every constructor call normalises its path, and the free functions build
 * items from a native path, the executable's location or a dialog's answer, giving nil where there
 * is none. Existence tests report failures as false. Picture and launch work is handed on to the
 * picture-file functions and the system services.
 */
#include "FolderItem.h"

#include "framework/graphics/PictureFiles.h"
#include "framework/system/SystemServices.h"

#include <optional>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace fw {

namespace {

// An absolute, lexically normal path without a trailing separator ("/a/b/" and "/a/./b" are
// "/a/b"), so that Name and Parent see the item itself.
fs::path Normalised(const fs::path& path) {
    // An empty path is refused here rather than resolved.
    if (path.empty()) throw std::invalid_argument("FolderItem: an empty path names no item");
    fs::path result = fs::absolute(path).lexically_normal();
    // "/a/b/" normalises to "/a/b/" with an empty filename, and parent_path makes it "/a/b". The
    // root "/" has no relative path and stays as it is.
    if (!result.has_filename() && result.has_relative_path()) result = result.parent_path();
    return result;
}

// "a/b", ".." and "" are refused; "a.b" and "..x" are accepted.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// The item of the running executable, or nil when its path is unknown.
Ref<FolderItem> ExecutableItem() {
    const std::string path = system::Services().ExecutablePath();
    // An unknown path gives nil instead of a FolderItem whose constructor would throw.
    if (path.empty()) return nullptr;
    return New<FolderItem>(path);
}

// A dialog's answer: nothing, or an empty path, is a cancel.
Ref<FolderItem> ChosenItem(const std::optional<std::string>& chosen) {
    if (!chosen || chosen->empty()) return nullptr;
    return New<FolderItem>(*chosen);
}

}  // namespace

FolderItem::FolderItem(fs::path path) : mPath(Normalised(path)) {}

std::string FolderItem::AbsolutePath() const { return mPath.string(); }

std::string FolderItem::Name() const { return mPath.filename().string(); }

bool FolderItem::Exists() const {
    // The error_code overload turns a permission or I/O failure into false instead of an
    // exception.
    std::error_code error;
    return fs::exists(mPath, error);
}

bool FolderItem::Directory() const {
    std::error_code error;
    return fs::is_directory(mPath, error);
}

Ref<FolderItem> FolderItem::Child(const std::string& name) const {
    if (!IsPlainName(name)) {
        throw std::invalid_argument("FolderItem::Child: \"" + name + "\" is not a name inside " + AbsolutePath());
    }
    return New<FolderItem>(mPath / name);
}

Ref<FolderItem> FolderItem::Parent() const {
    // "/" has no relative path. The parent of "/a" is "/".
    if (!mPath.has_relative_path()) return nullptr;  // the root
    return New<FolderItem>(mPath.parent_path());
}

Ref<Picture> FolderItem::OpenAsPicture() const { return ReadPNG(mPath.string()); }

void FolderItem::SaveAsJPEG(const Ref<Picture>& picture) const {
    // Dereferencing throws NilObjectException on a nil picture before any file is touched.
    const Picture& source = *picture;
    SaveJPEG(source, mPath.string());
}

bool FolderItem::Launch(bool activate) const { return system::Services().Launch(AbsolutePath(), activate); }

Ref<FolderItem> GetFolderItem(const std::string& path, std::int32_t pathType) {
    if (pathType != 0) throw std::invalid_argument("GetFolderItem: only path type 0 (a native path) exists");
    if (path.empty()) return nullptr;
    const fs::path given(path);
    if (given.is_absolute()) return New<FolderItem>(given);
    const Ref<FolderItem> executable = ExecutableItem();
    if (!executable) return nullptr;
    // With the executable at /opt/app/bin/app, "img/a.png" becomes /opt/app/bin/img/a.png.
    return New<FolderItem>(executable->Path().parent_path() / given);
}

Ref<FolderItem> GetOpenFolderItem(const std::string& filter) {
    return ChosenItem(system::Services().ChooseOpenFile(filter));
}

Ref<FolderItem> SelectFolder() { return ChosenItem(system::Services().ChooseFolder()); }

Ref<FolderItem> _GetApplicationBundleResources() {
    const Ref<FolderItem> executable = ExecutableItem();
    // For /opt/App/MacOS/app this gives /opt/App/MacOS, then /opt/App, then /opt/App/Resources.
    const Ref<FolderItem> folder = executable->Parent();
    const Ref<FolderItem> parent = folder->Parent();
    return parent->Child("Resources");
}

}  // namespace fw
