// Texts of the class library that the data dialogs show.
#pragma once

namespace db {

// Title of a file-open dialog.
inline constexpr const char* SOpenFileTitle = "Open";
// Title of the dialog that picks a client dataset's data file.
inline constexpr const char* SCDSDlgOpenCaption = "Open Client Data File";

}  // namespace db
