// One file in byte ranges, the way several machines would scan it: the
// ranges of --plan through GNU parallel with several job slots, each with
// --range and its seam record, joined by --join; the whole equals the
// single run byte for byte in every output mode, on a file made to defeat
// naive splitting, with the ranges' own warm-ups and with warm-ups so short
// that the join must scan ranges again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "cli/messages.h"
#include "seam_fixture.h"
#include "test_support.h"

namespace velmorat::test {
namespace {

namespace fs = std::filesystem;

// The single quotes survive inside the double-quoted command given to parallel, so the shell that
// parallel starts still sees one word. The word itself must hold no single quote, which would end
// the quoting early.
std::string quoted(const std::string& word) { return "'" + word + "'"; }

// A blank goes before each word and none after the last, so the result can be appended straight to
// a program or an option: {"-qds", "--min-length=2"} gives " '-qds' '--min-length=2'".
std::string words(const std::vector<std::string>& options) {
    std::string line;
    for (const std::string& o : options) line += " " + quoted(o);
    return line;
}

// The comma after the last slot is taken off again, so slots 3 and 5 give "--encodings=3,5". The
// fixture must name at least one slot, or the "=" would be taken off instead.
std::string selection() {
    std::string list = "--encodings=";
    for (int slot : seam_fixture_slots()) list += std::to_string(slot) + ",";
    list.pop_back();
    return list;
}

// Every file under `dir`, by its path inside it, with its bytes.
std::vector<std::pair<std::string, std::string>> tree(const fs::path& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            files.emplace_back(fs::relative(e.path(), dir).string(), read_file_bytes(e.path()));
    // A directory iterator gives its entries in no fixed order; sorted, two trees with the same
    // files compare equal.
    std::sort(files.begin(), files.end());
    return files;
}

// The cd happens in the child shell, so the test's own directory stays as it is. For a pipeline
// the status is that of its last command, here parallel, which is nonzero when a job failed. A
// failed ASSERT leaves only this helper, and the calling test goes on.
void run_shell(const fs::path& dir, const std::string& command) {
    const std::string line = "cd " + quoted(dir.string()) + " && " + command;
    ASSERT_EQ(std::system(line.c_str()), 0) << line;
}

// The shell returns a nonzero status for a command it cannot find, so a machine without parallel
// skips the tests that need it.
bool have_parallel() { return std::system("parallel --version >/dev/null 2>&1") == 0; }

TEST(RangeJoin, GnuParallelRangesJoinIntoTheSingleRun) {
    VELMORAT_NEED_TOOL(have_parallel(), "GNU parallel");
    TempDir dir;
    dir.write("image.bin", seam_fixture((1 << 19) + 1));
    const std::string exe = quoted(VELMORAT_EXE);
    // own warm-ups; too short ones, so that the join scans ranges again
    // (from checkpoints on, where they come often enough, copying again)
    for (const std::string warm_up :
         {"", "VELMORAT_RANGE_WARM_UP=16 ",
          "VELMORAT_RANGE_WARM_UP=16 VELMORAT_RANGE_CHECKPOINT=4099 "}) {
        for (const std::vector<std::string>& options :
             {std::vector<std::string>{"-qds", selection()},
              std::vector<std::string>{"-qdjo", selection(), "--min-length=2"},
              std::vector<std::string>{"-qdsou", selection(), "--min-length=256"},
              std::vector<std::string>{"-qdmo", selection()},
              std::vector<std::string>{"-qdmu", selection()}}) {
            const std::string opts = words(options);
            SCOPED_TRACE(warm_up + opts);
            const bool files = options[0].find('m') != std::string::npos;
            fs::remove_all(dir.path() / "run");
            fs::create_directories(dir.path() / "run/whole");
            fs::create_directories(dir.path() / "run/joined");
            const fs::path run = dir.path() / "run";
            if (files) {
                run_shell(run / "whole", exe + opts + " ../../image.bin > ../whole.out");
                run_shell(run, exe + " --plan=8 ../image.bin | " + warm_up +
                                   "parallel -j 4 \"mkdir part{#} && cd part{#} && " + exe +
                                   " --threads=1 --range={} --seam=../part{#}.seam" + opts +
                                   " ../../image.bin > ../list{#}\"");
                run_shell(run / "joined",
                          exe + " --join=../part" + opts + " ../../image.bin > ../joined.out");
                EXPECT_TRUE(tree(run / "joined") == tree(run / "whole"));
                EXPECT_GT(tree(run / "whole").size(), 4u);
            } else {
                run_shell(run, exe + opts + " ../image.bin > whole/out");
                run_shell(run, exe + " --plan=8 ../image.bin | " + warm_up + "parallel -j 4 \"" +
                                   exe + " --threads=1 --range={} --seam=part{#}.seam" + opts +
                                   " ../image.bin > part{#}\"");
                run_shell(run, exe + " --join=part" + opts + " ../image.bin > joined/out");
            }
            const std::string whole = read_file_bytes(run / (files ? "whole.out" : "whole/out"));
            const std::string joined = read_file_bytes(run / (files ? "joined.out" : "joined/out"));
            EXPECT_EQ(joined.size(), whole.size());
            EXPECT_TRUE(joined == whole);
            EXPECT_GT(whole.size(), files ? 100u : 100000u);
            if (!files && !warm_up.empty()) {
                // too little read before each range: the parts alone are wrong
                std::string parts;
                for (int k = 1; k <= 8; ++k)
                    parts += read_file_bytes(run / ("part" + std::to_string(k)));
                EXPECT_FALSE(parts == whole);
            }
        }
    }
}

// The text mode decides its strings at the ends of its batches, each by the
// range that holds the batch's last byte: the parts make the whole as they
// are where each range's own warm-up reached the single run's states, and
// through the join's scans again where none was allowed.
TEST(RangeJoin, GnuParallelTextRangesJoinIntoTheSingleRun) {
    VELMORAT_NEED_TOOL(have_parallel(), "GNU parallel");
    TempDir dir;
    dir.write("image.bin", seam_fixture((1 << 19) + 1));
    const std::string exe = quoted(VELMORAT_EXE);
    for (const std::string warm_up : {"", "VELMORAT_RANGE_WARM_UP=0 "}) {
        for (const std::vector<std::string>& options :
             {std::vector<std::string>{"--text", "-qds", selection()},
              std::vector<std::string>{"--text", "-qdjo", selection()},
              std::vector<std::string>{"--best", "-qdsou", selection()},
              std::vector<std::string>{"--best", "-qdj", selection(), "--min-length=3"},
              // (batches as small as the many pieces of binary bytes ask)
              std::vector<std::string>{"--text", "-qdj", selection(), "--min-length=1"},
              std::vector<std::string>{"--best", "-qdmu", selection()},
              std::vector<std::string>{"--text", "-qdmo", selection()}}) {
            const std::string opts = words(options);
            SCOPED_TRACE(warm_up + opts);
            fs::remove_all(dir.path() / "run");
            fs::create_directories(dir.path() / "run");
            const fs::path run = dir.path() / "run";
            if (options[1].find('m') != std::string::npos) {
                fs::create_directories(run / "whole");
                fs::create_directories(run / "joined");
                run_shell(run / "whole", exe + opts + " ../../image.bin > ../whole.out");
                run_shell(run, exe + " --plan=8 ../image.bin | " + warm_up +
                                   "parallel -j 4 \"mkdir part{#} && cd part{#} && " + exe +
                                   " --threads=1 --range={} --seam=../part{#}.seam" + opts +
                                   " ../../image.bin > ../list{#}\"");
                run_shell(run / "joined",
                          exe + " --join=../part" + opts + " ../../image.bin > ../joined.out");
                EXPECT_TRUE(tree(run / "joined") == tree(run / "whole"));
                EXPECT_GT(tree(run / "whole").size(), 4u);
                EXPECT_TRUE(read_file_bytes(run / "joined.out") ==
                            read_file_bytes(run / "whole.out"));
                continue;
            }
            run_shell(run, exe + opts + " ../image.bin > whole");
            run_shell(run, exe + " --plan=8 ../image.bin | " + warm_up + "parallel -j 4 \"" + exe +
                               " --threads=1 --range={} --seam=part{#}.seam" + opts +
                               " ../image.bin > part{#}\"");
            run_shell(run, exe + " --join=part" + opts + " ../image.bin > joined");
            const std::string whole = read_file_bytes(run / "whole");
            EXPECT_TRUE(read_file_bytes(run / "joined") == whole);
            EXPECT_GT(whole.size(), 10000u);
            std::string parts;
            for (int k = 1; k <= 8; ++k)
                parts += read_file_bytes(run / ("part" + std::to_string(k)));
            EXPECT_EQ(parts == whole, warm_up.empty());
        }
    }
}

TEST(RangeJoin, RefusesPartsThatDoNotMakeTheWhole) {
    TempDir dir;
    dir.write("f", std::string(5000, 'a') + "\x01" + std::string(5000, 'b'));
    dir.write("g", "short");
    const auto run = [&](const std::vector<std::string>& args) {
        return run_velmorat(args, dir.path());
    };
    ASSERT_EQ(run({"-qds8", "--range=0:4000", "--seam=p1.seam", "f"}).status, 0);
    ASSERT_EQ(run({"-qds8", "--range=6000:", "--seam=p2.seam", "f"}).status, 0);
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    for (const Case& c : {
             Case{{"-qds8", "--join=p", "f"},
                  join_failed_message("bytes 4000 to 6000 are in no part")},
             Case{{"-qdsW", "--join=p", "f"},
                  join_failed_message("p1.seam was made with other options")},
             Case{{"-qds8", "--join=q", "f"}, join_failed_message("no seam record q1.seam")},
             Case{{"-qds8", "--join=p", "g"},
                  join_failed_message("p1.seam is of a file of another size than g")},
         }) {
        const RunResult r = run(c.args);
        EXPECT_EQ(r.status, 1) << c.args[1];
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    for (const Case& c : {
             Case{{"-qps8", "--range=0:10", "f"},
                  range_failed_message("ranges are parts of a dump (d)")},
         }) {
        const RunResult r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args[0];
        EXPECT_EQ(r.err, c.err);
    }
    dir.write("p2.seam", "velmorat-seam 1\nnonsense\n");
    const RunResult damaged = run({"-qds8", "--join=p", "f"});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.err, join_failed_message("p2.seam is no seam record"));
    // a part whose output is missing
    ASSERT_EQ(run({"-qds8", "--range=4000:", "--seam=p2.seam", "f"}).status, 0);
    const RunResult missing = run({"-qds8", "--join=p", "f"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, join_failed_message("cannot read the output p1"));
}

// Parts that do not belong to the whole are refused, naming the part and
// what is wrong, with status 1 and no output: a stale part of another plan,
// ranges given by hand that overlap, a damaged record (a row far beyond any
// table crashed the join), a pipe or a directory where a file belongs.
TEST(RangeJoin, RefusesStaleOverlappingAndDamagedParts) {
    TempDir dir;
    dir.write("f", std::string(5000, 'a') + "\x01" + std::string(5000, 'b'));
    const std::string exe = shell_quote(VELMORAT_EXE);
    const auto parts = [&](const std::vector<std::string>& ranges) {
        for (std::size_t k = 0; k < ranges.size(); ++k) {
            const std::string p = "p" + std::to_string(k + 1);
            run_shell(dir.path(),
                      exe + " -qds8 --range=" + ranges[k] + " --seam=" + p + ".seam f > " + p);
        }
    };
    const auto join = [&] { return run_velmorat({"-qds8", "--join=p", "f"}, dir.path()); };
    const auto expect_refused = [&](const std::string& err) {
        const RunResult r = join();
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, join_failed_message(err));
        EXPECT_EQ(r.out, "");
    };
    parts({"0:2500", "2500:5000", "5000:7500", "7500:"});
    parts({"0:3334", "3334:6668", "6668:"});  // p4 of the plan before stays
    expect_refused("p4 covers bytes that p3 covers too");
    std::filesystem::remove(dir.path() / "p4.seam");
    EXPECT_EQ(join().status, 0);
    parts({"0:5000", "5000:", "5000:"});
    expect_refused("p3 covers bytes that p2 covers too");
    std::filesystem::remove(dir.path() / "p3.seam");
    EXPECT_EQ(join().status, 0);
    // a lane's row far beyond its table
    const std::string seam = read_file_bytes(dir.path() / "p2.seam");
    const std::size_t lane = seam.find('\n', seam.find("\nstart ") + 1) + 1;
    dir.write("p2.seam", seam.substr(0, lane) + "4000000000" + seam.substr(seam.find(' ', lane)));
    const RunResult damaged = join();
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("p2.seam is damaged (encoding "), std::string::npos) << damaged.err;
    dir.write("p2.seam", seam);
    // parts of another file of the same size
    dir.write("h", std::string(5000, 'c') + "\x01" + std::string(5000, 'd'));
    const RunResult other = run_velmorat({"-qds8", "--join=p", "h"}, dir.path());
    EXPECT_EQ(other.status, 1);
    EXPECT_EQ(other.err, join_failed_message("p1.seam is of another file than h"));
    // a part's output edited in place, or its record's count of output bytes
    const std::string out2 = read_file_bytes(dir.path() / "p2");
    std::string edited = out2;
    edited[edited.size() / 2] ^= 1;
    dir.write("p2", edited);
    expect_refused("p2 is not the output its record was made with");
    dir.write("p2", out2);
    const std::size_t output = seam.find("\noutput ") + 8;
    dir.write("p2.seam", seam.substr(0, output) + "2" + seam.substr(output));
    expect_refused("p2 holds less than its record says");
    dir.write("p2.seam", seam.substr(0, output) + seam.substr(output + 1));
    expect_refused("p2 is not the output its record was made with");
    dir.write("p2.seam", seam);
    EXPECT_EQ(join().status, 0);
    // a pipe as a part's output: refused, not waited on
    std::filesystem::remove(dir.path() / "p1");
    ASSERT_EQ(::mkfifo((dir.path() / "p1").c_str(), 0600), 0);
    expect_refused("p1 is no regular file");
    std::filesystem::remove(dir.path() / "p1.seam");
    std::filesystem::create_directory(dir.path() / "p1.seam");
    expect_refused("p1.seam is no seam record");
}

}  // namespace
}  // namespace velmorat::test
