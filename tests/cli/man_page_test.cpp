// The manual page: it renders, it names every letter and every long option
// the parser takes and every encoding each group letter selects; and `cmake
// --install` puts it beside the executable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "cli/messages.h"
#include "cli/option_parser.h"
#include "cli/selection_groups.h"
#include "tables/catalogue.h"
#include "test_support.h"

namespace velmorat::test {
namespace {

// Kept by hand: the test below looks only at the letters in this string, so a letter new to the
// parser is checked once it is added here.
const std::string LETTERS = "qoupdsmj01278UWIEMACHJKZ";

// The man page source with the escapes of its text taken out.
std::string page_text() {
    std::string text = read_file_bytes(VELMORAT_MAN_PAGE);
    // With these gone the tests can search for words as the reader types them: "\-\-help" in the
    // source becomes "--help".
    for (const auto& [escape, plain] :
         std::vector<std::pair<std::string, std::string>>{{"\\-", "-"}, {"\\&", ""}}) {
        // The search resumes just after the replacement. For "\&", which leaves nothing behind,
        // that is the same position, so two in a row both go.
        for (std::size_t at = text.find(escape); at != std::string::npos;
             at = text.find(escape, at + plain.size()))
            text.replace(at, escape.size(), plain);
    }
    return text;
}

// The paragraph of an option letter: from its ".B x" line to the next
// paragraph or section.
std::string paragraph_of(const std::string& text, char letter) {
    // The newline after the letter makes the whole line match: ".B q" is not found in a line that
    // only starts that way.
    const std::string head = ".TP\n.B " + std::string(1, letter) + "\n";
    const std::size_t at = text.find(head);
    if (at == std::string::npos) return {};
    // "\n.S" stops at .SH as well as .SS. A search that finds nothing gives npos, the largest
    // value, so min takes the other one; if both find nothing, substr cuts the length off at the
    // end of the text.
    const std::size_t end = text.find("\n.S", at + head.size());
    const std::size_t next = std::min(end, text.find("\n.TP", at + head.size()));
    return text.substr(at + head.size(), next - at - head.size());
}

TEST(ManPage, DescribesEveryLetterAndEveryGroupsEncodings) {
    const std::string text = page_text();
    for (char letter : LETTERS) {
        SCOPED_TRACE(std::string("letter ") + letter);
        // Fresh settings for each letter, so none is judged by what an earlier one has set.
        Settings s;
        ASSERT_TRUE(apply_option_letter(letter, s));  // the page lists no letter that is not one
        const std::string paragraph = paragraph_of(text, letter);
        EXPECT_FALSE(paragraph.empty());
        // For this letter it is enough that the paragraph exists; the encodings are not looked up
        // in it one by one.
        if (letter == '0') continue;
        for (int slot : group_slots(letter)) {
            const std::u16string name = record_name(slot_record(slot));
            // The part before the first comma: "utf-8,Unicode (UTF-8)" gives "utf-8". A name
            // without a comma is kept whole.
            const std::string short_name = narrow(name.substr(0, name.find(u',')));
            EXPECT_NE(paragraph.find(short_name), std::string::npos) << short_name;
        }
    }
    for (const char* section : {"SYNOPSIS", "OUTPUT FORMATS", "EXIT STATUS", "EXAMPLES"})
        EXPECT_NE(text.find(std::string(".SH ") + section), std::string::npos) << section;
    for (const char* example : {"| iconv -f UTF-16LE -t UTF-8", "| grep ", "| jq "})
        EXPECT_NE(text.find(example), std::string::npos) << example;
}

// Ties three places together for each option: the parser accepts a word that uses it, the page has
// a paragraph headed by it, and the help has a line for it. An option added to the table needs all
// three.
TEST(ManPage, DescribesEveryLongOptionAsTheHelpDoes) {
    const std::string text = page_text();
    const std::string help = help_text();
    struct Option {
        const char* word;  // a word that uses it
        // .BI sets its arguments in bold and italic by turns and joins them without a space, so
        // "--min-length= N" is printed as --min-length=N. The closing newline keeps a longer head
        // from matching.
        const char* page;  // its paragraph's head in the page
        const char* help;  // its line in --help
    };
    for (const Option& o : {
             Option{"--help", ".B --help\n", "      --help "},
             Option{"--version", ".B --version\n", "      --version "},
             Option{"--list-encodings", ".B --list-encodings\n", "      --list-encodings "},
             Option{"--min-length=4", ".BI --min-length= N\n", "      --min-length=N "},
             Option{"--encodings=utf-8", ".BI --encodings= LIST\n", "      --encodings=LIST "},
             Option{"--text", ".B --text\n", "      --text "},
             Option{"--best", ".B --best\n", "      --best "},
             Option{"--recursive", ".B --recursive\n", "      --recursive "},
             Option{"--threads=2", ".BI --threads= N\n", "      --threads=N "},
             Option{"--range=0:0x10", ".BI --range= START : END\n", "      --range=START:END "},
             Option{"--seam=f", ".BI --seam= FILE\n", "      --seam=FILE "},
             Option{"--join=part", ".BI --join= PREFIX\n", "      --join=PREFIX "},
             Option{"--plan=8", ".BI --plan= N\n", "      --plan=N "},
         }) {
        SCOPED_TRACE(o.word);
        Settings s;
        // A value-initialised OptionError stands for a word taken without complaint.
        EXPECT_EQ(apply_long_option(o.word, s), OptionError{});
        EXPECT_NE(text.find(std::string(".TP\n") + o.page), std::string::npos);
        EXPECT_NE(help.find(o.help), std::string::npos);
    }
    EXPECT_NE(text.find(".SS Long options"), std::string::npos);
}

TEST(ManPage, RendersWithManWithoutWarnings) {
    VELMORAT_NEED_TOOL(std::system("command -v man >/dev/null 2>&1") == 0, "man");
    TempDir dir;
    // A fixed width keeps line breaks independent of the terminal, and cat as the pager keeps man
    // from waiting for a key. -l reads the given file instead of looking up an installed page.
    const std::string command =
        std::string("MANWIDTH=80 MANPAGER=cat PAGER=cat man --warnings -l '") + VELMORAT_MAN_PAGE +
        "' >'" + (dir.path() / "out").string() + "' 2>'" + (dir.path() / "err").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string rendered = read_file_bytes(dir.path() / "out");
    // Warnings need not change the exit status, so the error output has to be empty as well.
    EXPECT_EQ(read_file_bytes(dir.path() / "err"), "");
    EXPECT_NE(rendered.find("SYNOPSIS"), std::string::npos);
    // Found only if the example stays on one line at 80 columns.
    EXPECT_NE(rendered.find("velmorat -qdj0 disk.img | jq"), std::string::npos) << rendered;
}

TEST(Install, PutsTheExecutableAndTheManPageInPlace) {
    TempDir prefix;
    // --prefix overrides the configured destination, so everything lands in the temporary
    // directory. The build tree must already be built, as --install only copies.
    const std::string command = std::string("'") + VELMORAT_CMAKE_COMMAND + "' --install '" +
                                VELMORAT_BINARY_DIR + "' --prefix '" + prefix.path().string() +
                                "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(read_file_bytes(prefix.path() / "share/man/man1/velmorat.1"),
              read_file_bytes(VELMORAT_MAN_PAGE));
    const auto exe = prefix.path() / "bin/velmorat";
    ASSERT_TRUE(std::filesystem::exists(exe));
    TempDir dir;
    dir.write("in.bin", "Hello\n");
    // Runs the installed copy, not the one in the build tree. A single input gets no file label in
    // its heading.
    EXPECT_EQ(run_velmorat_exe(exe.string(), {"-qdsu8", "in.bin"}, dir.path()).out,
              "\n\nutf-8,Unicode (UTF-8)\nHello");
}

}  // namespace
}  // namespace velmorat::test
