#include "shell/pictures.h"

#include <string>
#include <vector>

#include "shell/catalog_files.h"
#include "shell/message_box.h"
#include "shell/picture_file.h"

namespace kestravon::shell {

void ShowPicture(Program& program, std::string_view name) {
    if (program.display.MonochromeSet()) return;
    auto& console = program.console;
    const std::string fileName = std::string(name) + std::string(kPictureExtension);
    auto file = console::RecordFile::Open(console.Catalog(), fileName, 128);
    if (file) {
        // One block of 128 records; a short file shows what it holds, the rest black.
        std::vector<std::uint8_t> bytes(PictureFile::kReadSize);
        bytes.resize(file->ReadBytes(bytes));
        // A file without a single image byte would be a black screen waiting for a key,
        // which looks hung: it counts as missing.
        if (bytes.size() > PictureFile::kHeaderSize) {
            console.ShowPicture(PictureFile::ImageFrom(bytes));
            console.WaitForKey();
            console.DiscardPendingKeys();
        }
    } else if (console.Catalog().Find(fileName)) {
        // There but not readable: unlike a missing picture, a fault worth a word.
        console.SetTextMode(console::VideoMode::kColourText);
        ShowFileProblem(program, fileName, "the picture cannot be opened");
        return;
    }
    // A missing picture shows nothing and waits for nothing; the text screen is reset
    // either way, so the caller finds the same screen.
    console.SetTextMode(console::VideoMode::kColourText);
}

}  // namespace kestravon::shell
