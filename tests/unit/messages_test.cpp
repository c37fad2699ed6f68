// Every text the program writes for the user, byte for byte.
#include "cli/messages.h"

#include <gtest/gtest.h>

namespace velmorat {
namespace {

const std::string RULE(62, '-');

const std::string USAGE =
    "\r\n"
    "Usage:\r\n"
    "   velmorat [-/]<options> <input opt.> <output opt.> <encodings> <filename>\r\n"
    "      or\r\n"
    "   velmorat [-/][q][ou][pd][smj][01278UWIEMACHJKZ] anyfile.exe\r\n"
    "\r\n"
    "    Options:\r\n"
    "      - q - quiet (no banner)\r\n"
    "      - o - show the file offset of every string\r\n"
    "      - u - write text as UTF-8 with LF line ends (not UTF-16LE)\r\n"
    "    INPUT OPTIONS\r\n"
    "      - p - probe first 32 bytes of a file\r\n"
    "      - d - dump strings from the whole file\r\n"
    "    OUTPUT OPTIONS\r\n"
    "      - s - dump strings to standard output (use pipe to save to file)\r\n"
    "      - m - dump strings to multiple files (one encoding=one file)\r\n"
    "      - j - dump strings to standard output as JSON Lines (UTF-8)\r\n"
    "    ENCODINGS\r\n"
    "      - 0 - All supported encodings\r\n"
    "      - 1 - All Windows ANSI, UTF8, ANSI subset of Uni-LE/Uni-BE\r\n"
    "      - 2 - All Windows ANSI encodings\r\n"
    "      - 7 - UTF7\r\n"
    "      - 8 - UTF8\r\n"
    "      - U - Unicode encodings (except utf8/utf7)\r\n"
    "      - W - Windows 1250-1258, UTF8, UTF-16LE Basic Latin\r\n"
    "      - I - All IBM encodings\r\n"
    "      - E - IBM EBCDIC encodings (subset of I)\r\n"
    "      - M - MAC encodings\r\n"
    "      - A - Arabic encodings\r\n"
    "      - C - Cyrillic encodings\r\n"
    "      - H - Hebrew encodings\r\n"
    "      - J - Japanese encodings\r\n"
    "      - K - Korean encodings\r\n"
    "      - Z - Chinese encodings\r\n"
    "      and <filename> can be of any size.\r\n"
    "\r\n"
    "Examples:\r\n"
    "   velmorat -qps0 anyfile.exe\r\n"
    "   velmorat -qds0 anyfile.exe\r\n"
    "   velmorat -qpmA anyfile.exe\r\n"
    "   velmorat -qdm7 anyfile.exe\r\n"
    "   velmorat -q -p -s -I anyfile.exe\r\n" +
    RULE + "\r\n";

TEST(Messages, UsageTextByteForByte) { EXPECT_EQ(usage_text(), USAGE); }

TEST(Messages, MessagesByteForByte) {
    EXPECT_EQ(missing_options_message(), "\r\nPlease provide options and a file name!\r\n");
    EXPECT_EQ(cannot_open_message("x y.bin"), "\r\n\r\nCan't open file!\r\nx y.bin\r\n");
    EXPECT_EQ(cannot_read_message("f"), "Can't read file!\r\nf\r\n");
    EXPECT_EQ(cannot_write_file_message("v_x"), "Can't write file!\r\nv_x\r\n");
    EXPECT_EQ(cannot_write_stdout_message(), "Can't write to standard output!\r\n");
    EXPECT_EQ(damaged_tables_message(), "The tables built into this program are damaged!\r\n");
}

TEST(Messages, BannerForm) {
    const std::string b = banner_text();
    const std::string head = "\r\n" + RULE + "\r\n  velmorat v0.1";
    ASSERT_EQ(b.substr(0, head.size()), head);
    const std::string tail = "\r\n  \r\n" + RULE + "\r\n";
    ASSERT_GE(b.size(), tail.size());
    EXPECT_EQ(b.substr(b.size() - tail.size()), tail);
    EXPECT_EQ(b.find("http"), std::string::npos);
}

}  // namespace
}  // namespace velmorat
