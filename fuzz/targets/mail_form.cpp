// mail.Doc: the information form template as the form loads it, its limits, its screen
// lines and its fields.

#include "fuzz/support/fuzz_checks.h"
#include "fuzz/support/fuzz_shell.h"
#include "mailform/form_template.h"

using namespace kestravon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& catalog = fuzz::ScratchCatalog();
    catalog.WriteBytes(mailform::kFormTemplateName, fuzz::BytesOf(data, size));
    auto loaded = mailform::LoadFormTemplate(console::CatalogDir(catalog.Dir()));
    auto& lines = loaded.lines;
    fuzz::Require(lines == mailform::FormLinesFromBytes(fuzz::TextOf(data, size)),
                  "the template reads the same from the file and from its bytes");
    mailform::ScreenLines(lines);
    for (const auto& field : mailform::ScanFormFields(lines)) {
        fuzz::Require(field.FieldWidth > 0 && field.FieldText.size() <= field.FieldWidth,
                      "a field is a run of underscores");
    }
    return 0;
}
