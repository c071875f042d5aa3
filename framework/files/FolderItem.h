#pragma once

#include "framework/base/Ref.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace fw {

class EditableMovie;

// A file or folder by path, which need not exist. The path is kept absolute and lexically
// normal ("." and ".." steps and a trailing separator removed); a relative path is taken from the
// current folder (GetFolderItem resolves against the executable's folder instead).
class FolderItem {
public:
    // Throws std::invalid_argument for an empty path.
    explicit FolderItem(std::filesystem::path path);

    std::string AbsolutePath() const;
    // The last component of the path.
    std::string Name() const;
    bool Exists() const;
    bool Directory() const;
    // The item of that name inside this folder (whether or not it exists). A name holding a path
    // separator, "." or ".." is refused with std::invalid_argument: it would leave the folder.
    Ref<FolderItem> Child(const std::string& name) const;
    // The folder that holds this item, or nil at the root.
    Ref<FolderItem> Parent() const;

    // The picture read from the file, or nil when it is missing or not a readable picture.
    Ref<Picture> OpenAsPicture() const;
    // Writes the picture into this file as a JPEG image (see fw::SaveJPEG). A file that cannot
    // be written raises PictureFileError with the path and the system's reason, and leaves no
    // partial or temporary file. A nil picture raises NilObjectException.
    void SaveAsJPEG(const Ref<Picture>& picture) const;
    // The file as a new editable movie, or nil when it is not a movie.
    Ref<EditableMovie> OpenEditableMovie() const;
    // Opens the file in its default application, never through a shell; activate asks for that
    // application at the front. False when it could not be opened (a missing file, for one).
    bool Launch(bool activate = true) const;

    const std::filesystem::path& Path() const noexcept { return mPath; }

private:
    std::filesystem::path mPath;
};

// The item for a path; a relative path resolves against the folder that holds the executable
// (nil when that folder cannot be found). pathType 0 is a native path, the only kind: any other
// raises std::invalid_argument. Nil for an empty path.
Ref<FolderItem> GetFolderItem(const std::string& path, std::int32_t pathType = 0);
// The open-file dialog; nil on cancel. filter "" offers every file.
Ref<FolderItem> GetOpenFolderItem(const std::string& filter);
// The folder chooser; nil on cancel.
Ref<FolderItem> SelectFolder();
// The application's resources folder: the executable's folder, its parent, then "Resources"
// there. Not tested for existence.
Ref<FolderItem> _GetApplicationBundleResources();

}  // namespace fw
