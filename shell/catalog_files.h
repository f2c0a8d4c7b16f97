#pragma once
// The names of the files the shell reads from the catalog directory, and what a message
// says of a catalog file the program cannot use.

#include <string_view>

namespace kestravon::shell {

inline constexpr std::string_view kMenuFileName = "ts.mnu";
inline constexpr std::string_view kDocumentNamesFileName = "ts.scr";
inline constexpr std::string_view kHelpFileName = "ts.hlp";
inline constexpr std::string_view kNoticeDocumentName = "Notice.Doc";
inline constexpr std::string_view kPictureExtension = ".pic";
inline constexpr std::string_view kManufacturerPicture = "Vorlan";
inline constexpr std::string_view kLogoPicture = "VESKlogo";

// What a message says of a catalog file that is not there, or that could not be read to
// its end; every screen and command names a file's problem in these words.
inline constexpr std::string_view kNotFoundProblem = "not found or not readable";
inline constexpr std::string_view kUnreadableProblem = "could not be read";

// The help pages the shell itself shows.
inline constexpr int kFarewellHelpPage = 12;
inline constexpr int kWelcomeHelpPage = 13;

}  // namespace kestravon::shell
