// The installation's shell completions as a user meets them: an interactive bash in tmux
// with Debian's bash-completion, which loads each program's file from the staged
// PREFIX/share/bash-completion/completions the first time Tab is pressed after its name,
// and an interactive zsh with its completion system and the staged
// PREFIX/share/zsh/vendor-completions; and kestravon-query run from the installation
// without a catalog.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/command_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace kestravon::testing {
namespace {

constexpr const char* kBashCompletion = "/usr/share/bash-completion/bash_completion";
constexpr const char* kPrompt = "ready> ";

class InstalledQuery : public ::testing::Test {
  protected:
    void SetUp() override {
        const CommandRun install =
            RunCommand("DESTDIR=" + Quoted(stage_.Path()) + " " + Quoted(KESTRAVON_CMAKE_COMMAND) +
                       " --install " + Quoted(KESTRAVON_BINARY_DIR) + " --prefix /usr");
        ASSERT_EQ(install.status, 0) << install.out << install.err;
    }
    std::filesystem::path Usr() const { return stage_.Path() / "usr"; }
    std::filesystem::path Catalog() const { return Usr() / "share/kestravon/catalog/current"; }

    TempDir stage_;
};

TEST_F(InstalledQuery, WithoutACatalogItSaysWhereTheInstalledOneIsAndHowToReadIt) {
    const TempDir elsewhere;
    const std::string program = Quoted(Usr() / "bin/kestravon-query");
    const std::string hint = "; the sample catalog is in " + Catalog().string() +
                             ": read it with kestravon-query --catalog=" + Catalog().string();
    const CommandRun here = RunCommand("cd " + Quoted(elsewhere.Path()) +
                                       " && env -u KESTRAVON_CATALOG " + program + " series");
    EXPECT_EQ(here.status, 1);
    EXPECT_EQ(here.err, "kestravon-query: ts.hdr in .: not found or not readable" + hint + "\n");
    EXPECT_EQ(here.out, "");
    const CommandRun missing =
        RunCommand("KESTRAVON_CATALOG=/nonexistent " + program + " part K10P");
    EXPECT_EQ(missing.err,
              "kestravon-query: the catalog directory /nonexistent does not exist" + hint + "\n");
    // A damaged file is no missing catalog: no hint.
    const TempDir damaged;
    std::ofstream(damaged.Path() / "ts.hdr") << "short";
    const CommandRun broken =
        RunCommand(program + " --catalog=" + Quoted(damaged.Path()) + " series");
    const std::string file = "kestravon-query: ts.hdr in " + damaged.Path().string();
    EXPECT_EQ(broken.err, file +
                              ": cut short: 5 bytes, less than one record of 333 bytes; nothing "
                              "of it is read\n" +
                              file + ": holds no series\n");
    // What the documents are checked against is installed beside the catalog.
    EXPECT_TRUE(
        std::filesystem::is_regular_file(Usr() / "share/kestravon/kestravon-query.schema.json"));
}

// The words the completion of a program offers for a command line, from its file in the
// sources, through bash.
std::set<std::string> Offered(const std::string& program, const std::string& line) {
    const CommandRun run = RunCommand(
        "bash -c 'source \"$0\"; COMP_LINE=\"$1\"; COMP_POINT=${#COMP_LINE}; $2; "
        "printf \"%s\\n\" \"${COMPREPLY[@]}\"' " +
        testing::Quoted(std::filesystem::path(KESTRAVON_SOURCE_DIR) / "completion" / program) +
        " '" + line + "' _" +
        (program == "kestravon" ? std::string("kestravon") : "kestravon_data"));
    std::set<std::string> words;
    std::istringstream lines(run.out);
    for (std::string word; std::getline(lines, word);) {
        if (!word.empty()) words.insert(word);
    }
    return words;
}

// What the programs' help names: each word behind the text lead, of lowercase letters and
// hyphens, with the "=" after it when there is one ("--catalog=", "--help"; "check").
std::set<std::string> Named(const std::string& help, const std::string& lead) {
    std::set<std::string> words;
    for (std::size_t at = help.find(lead); at != std::string::npos; at = help.find(lead, at + 1)) {
        std::size_t end = at + lead.size();
        while (end < help.size() &&
               (std::islower(static_cast<unsigned char>(help[end])) || help[end] == '-')) {
            ++end;
        }
        if (end < help.size() && help[end] == '=') ++end;
        if (end > at + lead.size()) words.insert(help.substr(at, end - at));
    }
    return words;
}

TEST(Completions, OfferWhatTheProgramsHelpNames) {
    const std::filesystem::path bin = KESTRAVON_BINARY_DIR;
    const std::string help = RunCommand(testing::Quoted(bin / "kestravon") + " --help").out;
    const auto options = Named(help, "--");
    EXPECT_TRUE(options.contains("--printer-encoding=")) << help;
    EXPECT_EQ(Offered("kestravon", "kestravon --"), options);
    EXPECT_EQ(Offered("kestravon", "kestravon --printer-encoding="),
              (std::set<std::string>{"cp437", "utf-8"}));
    std::set<std::string> commands;
    for (const auto& command :
         Named(RunCommand(testing::Quoted(bin / "kestravon-data") + " --help").out,
               "kestravon-data ")) {
        commands.insert(command.substr(std::string("kestravon-data ").size()));
    }
    EXPECT_EQ(commands, (std::set<std::string>{"build", "check", "dump", "publish"}));
    commands.insert({"help", "--help"});
    EXPECT_EQ(Offered("kestravon-data", "kestravon-data "), commands);
    // publish's options, as its own help names them at the starts of lines.
    std::set<std::string> publishOptions{"--help"};
    for (const auto& option :
         Named(RunCommand(testing::Quoted(bin / "kestravon-data") + " publish --help").out,
               "\n  --")) {
        publishOptions.insert(option.substr(3));
    }
    EXPECT_EQ(publishOptions, (std::set<std::string>{"--help", "--keep=", "--list", "--prune"}));
    EXPECT_EQ(Offered("kestravon-data", "kestravon-data publish --"), publishOptions);
    EXPECT_EQ(Offered("kestravon-data", "kestravon-data publish --keep=2 --l"),
              (std::set<std::string>{"--list"}));
}

// An interactive shell in tmux whose completion comes from the staged installation.
class InstalledShell : public InstalledQuery {
  protected:
    // Starts the shell: command runs it with HOME in the stage, once rc holds the lines
    // that load the completion; then the programs and catalog of the installation.
    void StartShell(const std::string& rcName, const std::string& completion,
                    const std::string& command) {
        const auto rc = stage_.Path() / rcName;
        std::ofstream(rc) << completion << "PATH=" << (Usr() / "bin").string() << ":$PATH\n"
                          << "export KESTRAVON_CATALOG=" << Catalog().string() << "\n"
                          << "PS1='" << kPrompt << "'\n";
        tmux_.Start("env -i HOME=" + stage_.Path().string() +
                    " TERM=tmux-256color LANG=C.UTF-8 PATH=/usr/bin:/bin " + command);
        ASSERT_TRUE(tmux_.WaitFor("ready>"));
    }

    // Types text on an empty command line and presses Tab as often as asked.
    void Type(const std::string& text, int tabs) {
        tmux_.Keys("C-u");
        tmux_.Keys("-l '" + text + "'");
        for (int i = 0; i < tabs; ++i) tmux_.Keys("Tab");
    }
    // The screen shows the command line as completed, or the candidates listed.
    void ExpectShown(const std::string& text) { EXPECT_TRUE(tmux_.WaitFor(text)); }

    TmuxSession tmux_;
};

class InstalledCompletion : public InstalledShell {
  protected:
    void SetUp() override {
        InstalledShell::SetUp();
        if (HasFatalFailure()) return;
        if (!TmuxSession::Available() || !std::filesystem::exists(kBashCompletion)) {
            GTEST_SKIP() << "tmux or bash-completion is not installed";
        }
        StartShell("bashrc",
                   "BASH_COMPLETION_USER_DIR=/nonexistent\nXDG_DATA_DIRS=" +
                       (Usr() / "share").string() + "\n. " + kBashCompletion + "\n",
                   "bash --noprofile --rcfile " + (stage_.Path() / "bashrc").string() + " -i");
    }
};

TEST_F(InstalledCompletion, CommandsOptionsAndValuesOfTheThreeProgramsComplete) {
    Type("kestravon-query se", 2);
    ExpectShown("select  series");
    Type("kestravon-query select --ele", 1);
    ExpectShown(std::string(kPrompt) + "kestravon-query select --element=");
    tmux_.Keys("-l ca");
    tmux_.Keys("Tab");
    ExpectShown(std::string(kPrompt) + "kestravon-query select --element=carbon");
    // A sort column of the catalog in use, with the space in its heading quoted.
    Type("kestravon-query select --sort=Te", 1);
    ExpectShown(std::string(kPrompt) + "kestravon-query select --sort=Temp\\ Coef");
    Type("kestravon-query --format=", 2);
    ExpectShown("csv    json   table");
    Type("kestravon --printer-encoding=", 2);
    ExpectShown("cp437  utf-8");
    Type("kestravon-data ch", 1);
    ExpectShown(std::string(kPrompt) + "kestravon-data check");
    Type("kestravon-data publish --p", 1);
    ExpectShown(std::string(kPrompt) + "kestravon-data publish --prune");

    // A line completed so is one the program takes.
    Type("kestravon-query select --element=car", 1);
    tmux_.Keys("-l ' --format=csv | wc -l'");
    tmux_.Keys("Enter");
    ExpectShown("\n117\n");
}

// zsh with its own completion system, the staged vendor-completions first in its fpath
// (where Debian's zsh finds the completions of its packages).
class InstalledZshCompletion : public InstalledShell {
  protected:
    void SetUp() override {
        InstalledShell::SetUp();
        if (HasFatalFailure()) return;
        if (!TmuxSession::Available() || RunCommand("command -v zsh").status != 0) {
            GTEST_SKIP() << "tmux or zsh is not installed";
        }
        StartShell(".zshrc",
                   "fpath=(" + (Usr() / "share/zsh/vendor-completions").string() +
                       " $fpath)\nautoload -Uz compinit && compinit -u -D\n",
                   "ZDOTDIR=" + stage_.Path().string() + " zsh -i");
    }
};

TEST_F(InstalledZshCompletion, CommandsOptionsAndValuesOfTheThreeProgramsComplete) {
    Type("kestravon-query se", 1);
    ExpectShown("select  series");
    Type("kestravon-query select --ele", 1);
    ExpectShown(std::string(kPrompt) + "kestravon-query select --element=\n");
    tmux_.Keys("-l ca");
    tmux_.Keys("Tab");
    ExpectShown(std::string(kPrompt) + "kestravon-query select --element=carbon");
    // The sort columns of the series the line so far searches, listed as values behind
    // the "=" and the comma: the multiturn ones have Turns.
    Type("kestravon-query select --turns=multi --sort=Resistance,T", 1);
    ExpectShown("Resistance,Temp\\ Coef  Resistance,Tolerance   Resistance,Turns");
    Type("kestravon-query select --sort=Te", 1);
    ExpectShown(std::string(kPrompt) + "kestravon-query select --sort=Temp\\ Coef");
    Type("kestravon-query --format=", 1);
    ExpectShown("csv    json   table");
    Type("kestravon --printer-encoding=", 1);
    ExpectShown("cp437  utf-8");
    Type("kestravon --printer-e", 1);
    ExpectShown(std::string(kPrompt) + "kestravon --printer-encoding=");
    Type("kestravon-data ch", 1);
    ExpectShown(std::string(kPrompt) + "kestravon-data check");
    Type("kestravon-data publish --p", 1);
    ExpectShown(std::string(kPrompt) + "kestravon-data publish --prune");
    Type("kestravon-data help d", 1);
    ExpectShown(std::string(kPrompt) + "kestravon-data help dump");

    Type("kestravon-query select --element=car", 1);
    tmux_.Keys("-l -- '--format=csv | wc -l'");
    tmux_.Keys("Enter");
    ExpectShown("\n117\n");
}

}  // namespace
}  // namespace kestravon::testing
