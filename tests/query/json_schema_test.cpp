// Every command's --format=json document, as the program writes it, checked against the
// JSON Schema installed with it by a real validator (Debian's python3-jsonschema).

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/query/query_fixture.h"
#include "tests/support/command_run.h"
#include "tests/support/temp_dir.h"

namespace kestravon::query {
namespace {

// The path is joined at compile time from adjacent literals, so KESTRAVON_SOURCE_DIR must expand
// to a string literal. The schema is therefore read from the source tree.
const std::string kSchema = KESTRAVON_SOURCE_DIR "/query/kestravon-query.schema.json";

// Validates each file against one definition of the schema, and against the schema as
// a whole; the schema itself is checked first. Prints every error.
constexpr const char* kValidator = R"(
import json, sys
import jsonschema
schema = json.load(open(sys.argv[1]))
jsonschema.Draft202012Validator.check_schema(schema)
whole = jsonschema.Draft202012Validator(schema)
one = jsonschema.Draft202012Validator({"$ref": "#/$defs/" + sys.argv[2], "$defs": schema["$defs"]})
failed = False
for path in sys.argv[3:]:
    document = json.load(open(path))
    for validator in (one, whole):
        for error in validator.iter_errors(document):
            print(path, list(error.path), error.message)
            failed = True
sys.exit(1 if failed else 0)
)";

class JsonSchema : public ::testing::Test {
  protected:
    // The stream is a temporary: it is destroyed at the end of this statement, which flushes and
    // closes validate.py before Python opens it.
    JsonSchema() { std::ofstream(dir_.Path() / "validate.py") << kValidator; }

    // The document of the command line, written to a file of its own; status 1 where it
    // finds nothing.
    std::filesystem::path Document(const std::string& arguments, int status = 0) {
        const auto run = fixture_.RunProgram("--format=json " + arguments);
        EXPECT_EQ(run.status, status) << arguments << ": " << run.err;
        auto file = dir_.Path() / ("document" + std::to_string(++documents_) + ".json");
        std::ofstream(file) << run.out;
        return file;
    }

    // The status is 0 when the schema and every file pass. Validation errors are printed to
    // standard output with status 1; an unreadable document or a bad schema ends in a Python
    // exception, also nonzero, with its traceback on standard error.
    testing::CommandRun Validate(const std::string& definition,
                                 const std::vector<std::filesystem::path>& files) const {
        // The order must match sys.argv in the script: schema, definition, then the files. The
        // definition is not quoted, so it has to be a plain word that names an entry under $defs.
        std::string command = "/usr/bin/python3 " + testing::Quoted(dir_.Path() / "validate.py") +
                              " " + testing::Quoted(kSchema) + " " + definition;
        for (const auto& file : files) command += " " + testing::Quoted(file);
        return testing::RunCommand(command);
    }

    QueryFixture fixture_;
    testing::TempDir dir_;
    int documents_ = 0;
};

TEST_F(JsonSchema, EveryCommandsDocumentIsValid) {
    struct Command {
        std::string definition;
        std::vector<std::string> found;
        std::vector<std::string> nothing;  // exit status 1: no result, and the reason
    };
    const Command commands[] = {
        {"series", {"series"}, {}},
        {"select",
         {"select --code=CCLSSLBT", "select --code=cclsslbt --sort=res",
          "select --code=CCLSSLBT --tolerance=15..15 --tempco=200..200", "select",
          "select --element=carbon", "select --tolerance=15..15 --tempco=200..200",
          "select --sort=Power,Resistance"},
         {"select --grade=military --mount=leaded", "select --resistance=3M.."}},
        {"part",
         {"part K10P", "part K10P-103-L", "part M44-@-Z", "part C70"},
         {"part Q", "part K10P-104-L"}},
        {"cross", {"cross u"}, {"cross ZZZ"}},
        {"zip", {"zip 0", "zip 1", "zip 200", "zip 10115-1234"}, {"zip 9"}},
    };
    for (const auto& command : commands) {
        std::vector<std::filesystem::path> files;
        for (const auto& line : command.found) files.push_back(Document(line));
        for (const auto& line : command.nothing) {
            files.push_back(Document(line, 1));
            const auto document = nlohmann::json::parse(testing::ReadFileText(files.back()));
            EXPECT_EQ(document["results"], nlohmann::json::array()) << line;
            EXPECT_FALSE(document["notices"].empty()) << line;
        }
        const auto result = Validate(command.definition, files);
        EXPECT_EQ(result.status, 0) << command.definition << ":\n" << result.out << result.err;
    }
}

TEST_F(JsonSchema, TheValidatorRefusesADocumentThatBreaksIt) {
    const auto file = Document("part K10P-103-L");
    auto broken = nlohmann::json::parse(testing::ReadFileText(file));
    broken["results"][0]["values"]["resistance"]["value"] = "10000";  // a number as text
    broken["results"][0].erase("family");
    std::ofstream(file) << broken.dump();
    const auto nothing = Document("zip 9", 1);
    auto silent = nlohmann::json::parse(testing::ReadFileText(nothing));
    silent["notices"] = nlohmann::json::array();  // nothing found, and no reason
    std::ofstream(nothing) << silent.dump();
    const auto result = Validate("part", {file});
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.out.find("'family' is a required property"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("'10000' is not of type 'number'"), std::string::npos) << result.out;
    const auto reasonless = Validate("zip", {nothing});
    EXPECT_NE(reasonless.status, 0);
    EXPECT_NE(reasonless.out.find("[] is too short"), std::string::npos) << reasonless.out;
}

}  // namespace
}  // namespace kestravon::query
