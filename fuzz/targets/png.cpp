// PNG pictures of the sources, read as `build` reads them; a picture that reads is
// written back as `dump` writes it, which must read as the same image.

#include "fuzz/support/fuzz_checks.h"
#include "fuzz/support/fuzz_shell.h"
#include "sources/png_picture.h"

using namespace kestravon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto read = sources::ReadPngPicture(fuzz::TextOf(data, size));
    fuzz::Require(read.image.has_value() != !read.error.empty(), "an image or a reason");
    if (read.image) {
        const auto again = sources::ReadPngPicture(sources::PngPictureBytes(*read.image));
        fuzz::Require(again.image && again.image->memory == read.image->memory,
                      "a written picture reads back as the same image");
    }
    return 0;
}
