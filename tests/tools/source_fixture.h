/*
 * Supplies catalog tests with a ready set of source files and the means to turn it into a compiled
 * tree. FixtureSources() assembles the texts in memory, calling the helpers that generate the
 * repetitive parts: help pages, filler menus and a test picture. WriteFixtureSources() puts that
 * tree on disk, and BuildFixture() compiles it from a temporary folder and hands back the binary
 * files. Trees are maps from a relative path with forward slashes to the bytes of the file, so a
 * test can change one entry before writing, or compare a folder read back with ReadTree() against
 * a tree in memory.
 */
#pragma once
// A small but complete catalog in source form, written into a fresh temporary folder, and
// helpers to build it in memory and to write binary trees to disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>

#include "console/cga_image.h"
#include "sources/png_picture.h"
#include "tests/support/temp_dir.h"
#include "tools/build_catalog.h"
#include "tools/source_files.h"

namespace kestravon::tools::testing {

using kestravon::testing::TempDir;

// Creates the folders on the way, so a tree can be written in whatever order its names come.
// Binary mode keeps the bytes as given: a CR LF or a lone LF reaches the disk unchanged on every
// platform.
inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Files already in the folder whose names are not in the tree stay where they are.
inline void WriteTree(const std::filesystem::path& root, const FileTree& files) {
    for (const auto& [name, bytes] : files) WriteFile(root / name, bytes);
}

// The inverse of WriteTree() for files. An empty folder leaves no trace in the result, and a file
// that cannot be read appears with empty contents instead of being left out.
inline FileTree ReadTree(const std::filesystem::path& root) {
    FileTree files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            // generic_string() gives forward slashes on Windows too, so the keys match names such
            // as "documents/Guide.Doc.txt".
            files[std::filesystem::relative(entry.path(), root).generic_string()] =
                ReadWholeFile(entry.path()).value_or("");
        }
    }
    return files;
}

// A picture with a few stripes in all four colours.
inline std::string StripedPng() {
    console::CgaImage image;
    for (int y = 0; y < console::kCgaHeight; ++y) {
        // Stripes are 8 pixels wide and shift by one colour every 50 rows: x = 16, y = 50 gives (2
        // + 1) % 4 = 3, while x = 16, y = 0 gives 2.
        for (int x = 0; x < console::kCgaWidth; ++x) image.SetPixel(x, y, (x / 8 + y / 50) % 4);
    }
    return sources::PngPictureBytes(image);
}

// Makes the TOML text of pages 1 to 22, numbered without gaps, so the help_page values and the
// "help 3" action in the fixture's menus each have a page to point to.
inline std::string HelpPages() {
    std::string text;
    for (int p = 1; p <= 22; ++p) {
        text += "[[page]]\nnumber = " + std::to_string(p) + "\ntitle = \"Page " +
                std::to_string(p) + "\"\nlines = [\n";
        // Page 19 alone gets a different layout: one message and four empty lines, five in all,
        // against three lines on the other pages.
        if (p == 19) {
            text += "  \"Sorting, please wait.\",\n  \"\",\n  \"\",\n  \"\",\n  \"\",\n";
        } else {
            text += "  \"Line one of page " + std::to_string(p) + ".\",\n";
            text += "  \"Press any key.\",\n  \"Searching for:  .\",\n";
        }
        text += "]\n\n";
    }
    return text;
}

// What a run of the tools reported, as they print it.
inline std::string Messages(const sources::Diagnostics& diagnostics) {
    std::ostringstream out;
    diagnostics.Print(out);
    return out.str();
}

// Menus 3 to 6: a title and a way back, only to give the later menus their numbers.
inline std::string PlaceholderMenus(std::initializer_list<std::string_view> titles) {
    // No number key is written here, so these menus depend on their place in the file: four titles
    // after the second menu lead up to the one that states number = 7.
    std::string toml;
    for (const std::string_view title : titles) {
        toml += "[[menu]]\ntitle = \"";
        toml += title;
        toml +=
            "\"\nleft = 10\ntop = 6\nframe_color = \"0x1F\"\nitem_color = \"0x1E\"\n"
            "highlight_color = \"0x4F\"\nhelp_page = 1\n"
            "items = [{ text = \"Back\", action = \"close\" }]\n\n";
    }
    return toml;
}

// The source files of the fixture catalog.
inline FileTree FixtureSources() {
    FileTree files;
    // The first menu gives two colours as strings and one as a TOML integer, so both spellings are
    // compiled. The filler menus are spliced in between two raw strings and must stay between
    // "Selection" and "Form".
    files["menus.toml"] = R"(# A small catalog for the tools tests.
[[menu]]
number = 1
title = "Main"
left = 1
top = 2
frame_color = "0x1F"
item_color = "0x1E"
highlight_color = 0x4F
help_page = 1
items = [
  { text = "Selection", action = "submenu 2" },
  { text = "Quit", action = "quit" },
]

[[menu]]
title = "Selection"
left = 2
top = 5
frame_color = "0x1F"
item_color = "0x1E"
highlight_color = "0x4F"
help_page = 2
info = ["ENTER to choose, ESC to return"]
items = [
  { text = "Parametric Selection", action = "inquiry" },
  { text = "Part Numbers", action = "lookup part" },
  { text = "Cross Reference", action = "lookup cross" },
  { text = "ZIP Codes", action = "lookup zip" },
  { text = "Guide", action = "document 1" },
  { text = "Help", action = "help 3" },
  { text = "Mail/Fax Form", action = "form" },
  { text = "Logo", action = "logo" },
  { text = "Nothing", action = "none" },
  { text = "Back", action = "close" },
]

)" + PlaceholderMenus({"Three", "Four", "Five", "Six"}) +
                          R"([[menu]]
number = 7
title = "Form"
left = 30
top = 8
frame_color = "0x5E"
item_color = "0x5E"
highlight_color = "0x0F"
help_page = 10
items = [
  { text = "Print", action = "choice 1" },
  { text = "Edit", action = "choice 2" },
  { text = "Leave", action = "choice 3" },
]

[[menu]]
number = 8
title = "Printer not ready"
left = 30
top = 10
frame_color = "0x4E"
item_color = "0x4E"
highlight_color = "0x0F"
help_page = 15
items = [
  { text = "Give up", action = "choice 1" },
  { text = "Try again", action = "choice 2" },
]
)";
    files["documents.toml"] = "names = [\"Guide.Doc\"]\n";
    files["help.toml"] = HelpPages();
    // The C++ escapes halve here: the file holds two backslashes before the word "backslash", and
    // \page on a line of its own. The single star, the doubled stars and the non-ASCII characters
    // are there to exercise the markup and the text conversion.
    files["documents/Notice.Doc.txt"] =
        "NOTICE\n\nThis *fixture catalog is made up; **stars** and a \\\\ backslash.\n\\page\n"
        "Page two, with ½ and µ.\n";
    files["documents/Guide.Doc.txt"] = "The guide.\\bell\n\\end\n";
    files["pictures/Vorlan.png"] = StripedPng();
    files["pictures/VESKlogo.png"] = StripedPng();
    // Limits come in several spellings: a bare number, one with a unit or multiplier such as
    // "0.5W" or "2M", and a TOML integer beside a string for Turns. The order of the two series
    // matters, since CCLSSLBT becomes record 1 and MWLSMGBS record 2.
    files["series.toml"] = R"([[series]]
code = "CCLSSLBT"
columns = [
  { heading = "Power", unit = "Watts", decimals = 2, min = "0.25", max = "0.5W" },
  { heading = "Turns", unit = "", decimals = 0, min = 1, max = "1" },
  { heading = "Temp Coef", unit = "ppm/°C", decimals = 0, min = "50ppm", max = "250" },
  { heading = "Resistance", unit = "Ohms", decimals = 0, min = "10", max = "2M" },
  { heading = "Tolerance", unit = "%", decimals = 1, min = "0.5%", max = "20" },
  { heading = "Seal", unit = "" },
  { heading = "Terminal", unit = "" },
]

[[series]]
code = "MWLSMGBS"
columns = [
  { heading = "Power", unit = "Watts", decimals = 2, min = "1", max = "1" },
  { heading = "Turns", unit = "", decimals = 0, min = "15", max = "25" },
  { heading = "Temp Coef", unit = "ppm/°C", decimals = 0, min = "50", max = "50" },
  { heading = "Resistance", unit = "Ohms", decimals = 0, min = "4.7K", max = "50K" },
  { heading = "Tolerance", unit = "%", decimals = 0, min = "5", max = "5" },
  { heading = "Seal", unit = "" },
  { heading = "Terminal", unit = "" },
]
)";
    // The rows cover a comment line, spaces around a cell, a quoted comma, doubled quotes and
    // empty text cells. The col4 cells show both a list of values and a range, "10-1M".
    files["series/CCLSSLBT.csv"] =
        "model,col1,col2,col3,col4,col5,text1,text2\n"
        "# a comment line\n"
        "3362@-1,0.5,1,100,100 200 500 1K 2K 5K 10K,10%,Sealed,Pin\n"
        "3362@-2, 0.25 ,1,250ppm,10-1M,0.5,\"Seal, Tight\",\"Say \"\"J\"\"\"\n"
        "3362X,0,0,0,2M 5M,0,,\n";
    files["series/MWLSMGBS.csv"] =
        "model,col1,col2,col3,col4,col5,text1,text2\n"
        "W@,1,25,50,5K-50K,5,Wire,Pin\n";
    files["crossref.csv"] =
        "competitor_part,competitor,equivalent\n"
        "UB,Nordwell,3362@-2\n"
        "µA7,Nordwell,3362@-1\n"
        "U9,Brightfield,W@\n";
    files["offices.txt"] =
        "HQ|Headquarters|1 Main Street|Springfield\nW|West|2 Oak Road|Westfield\n";
    // Expands to 103 records: 100 for 000-099, one for 100 and two for 101-102, the last two with
    // office 0.
    files["zipindex.csv"] = "prefixes,office\n000-099,1\n100,2\n101-102,0\n";
    files["mail.txt"] =
        "Name: ______________  Title: __________\n"
        "Company: ____________________\n"
        "Street: ____________________\n"
        "City: ____________ State: __ ZIP: _____\n"
        "Phone: ___ ___ ____\n"
        "\n"
        "^ For our use only: ______\n";
    return files;
}

// The fixture sources written into a folder.
inline void WriteFixtureSources(const std::filesystem::path& root) {
    WriteTree(root, FixtureSources());
}

// The fixture compiled in memory; the test fails when it does not build.
inline FileTree BuildFixture() {
    TempDir src;
    WriteFixtureSources(src.Path());
    sources::Diagnostics diagnostics;
    FileTree files = CompileCatalog(src.Path(), diagnostics);
    std::ostringstream messages;
    diagnostics.Print(messages);
    EXPECT_FALSE(diagnostics.HasErrors()) << messages.str();
    return files;
}

}  // namespace kestravon::tools::testing
