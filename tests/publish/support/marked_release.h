#pragma once
// Releases of the sample catalog that can be told apart on every screen: release n shows
// its number in what every kind of catalog file puts on the screen, as a mark of the
// file's kind and the number (MNU07 in a menu, HLP07 on a help page, ...), so that a
// session that shows a screen of another release than its own is caught at once.

#include <filesystem>
#include <string>

#include "tools/source_files.h"

namespace kestravon::publish {

// Each kind of file and the mark it shows in release n.
std::string MenuMark(int n);  // ts.mnu: an information line of the submenus
std::string HelpMark(int n);  // ts.hlp: the help page of the Selection menu
// ts.scr names the product overview Ovr<n>.Doc, which shows this on its first and last page.
std::string DocumentMark(int n);
std::string NoticeMark(int n);       // Notice.Doc
std::string SeriesIndexMark(int n);  // ts.hdr: the heading of the Power column
std::string SeriesDataMark(int n);   // the series .dat files: each family's adjuster
std::string PartRefMark(int n);      // self.ref: a part number of its own, first in the list
std::string CrossRefMark(int n);     // cross.ref: a competitor's part number, first in the list
std::string OfficeMark(int n);       // zipdata.dat: every office's heading holds it
std::string FormMark(int n);         // mail.Doc: the form's title line
// zipindex.dat: the office of ZIP codes 000-009 changes with the release.
int OfficeOfZip000(int n);
std::string OfficeHeading(int office, int n);
// The pictures: the first byte of their image is the release's number.
int PictureMark(int n);

// The sample catalog's sources (the build's catalog written back as sources).
tools::FileTree SampleSources(const std::filesystem::path& sampleCatalog);
// Release n of the sample, as a catalog, written into the new folder out; throws when it
// does not build.
void WriteMarkedRelease(const tools::FileTree& sample, int n, const std::filesystem::path& out);

}  // namespace kestravon::publish
