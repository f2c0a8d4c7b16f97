#pragma once
// The names of the files the shell reads from the catalog directory.

#include <string_view>

namespace kestravon::shell {

inline constexpr std::string_view kMenuFileName = "ts.mnu";
inline constexpr std::string_view kDocumentNamesFileName = "ts.scr";
inline constexpr std::string_view kHelpFileName = "ts.hlp";
inline constexpr std::string_view kNoticeDocumentName = "Notice.Doc";
inline constexpr std::string_view kPictureExtension = ".pic";
inline constexpr std::string_view kManufacturerPicture = "Vorlan";
inline constexpr std::string_view kLogoPicture = "VESKlogo";

}  // namespace kestravon::shell
