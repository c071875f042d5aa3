#include "FolderItem.h"

#include "framework/media/EditableMovie.h"

namespace fw {

// In a file of its own: the one part of FolderItem that needs the movie library.
Ref<EditableMovie> FolderItem::OpenEditableMovie() const { return EditableMovie::Open(mPath.string()); }

}  // namespace fw
