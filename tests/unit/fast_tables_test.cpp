// The fast tables are read through their header, which is checked: data of
// another layout is refused rather than stepped through.
#include "tables/fast_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "tables/catalogue.h"
#include "tables/table_blob.h"

namespace velmorat {
namespace {

// A blob of one record in each section, its contents all zero.
std::vector<std::uint64_t> small_blob() {
    FastHeader header{};
    std::memcpy(header.magic, FAST_MAGIC, sizeof header.magic);
    header.counts = {3, 1, 1, 1, 1, 5};
    header.at = fast_sections(header.counts);
    std::vector<std::uint64_t> blob((header.at.end + 7) / 8, 0);
    std::memcpy(blob.data(), &header, sizeof header);
    return blob;
}

const unsigned char* bytes_of(const std::vector<std::uint64_t>& blob) {
    return reinterpret_cast<const unsigned char*>(blob.data());
}

TEST(FastTables, TheEmbeddedTablesAreReadForEveryRecord) {
    const FastBlob* blob = embedded_fast_blob();
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->counts.record_count, static_cast<std::uint32_t>(RECORD_COUNT));
}

// What the build notes lets a scan step one of several records that decode
// alike and give the others its runs: a record noted as another's twin
// that is not would lose that record's own strings.
TEST(FastTables, EachRecordNamesTheFirstWithTheSameNodes) {
    ASSERT_NE(embedded_fast_blob(), nullptr);
    const auto same_nodes = [](int a, int b) {
        const auto x = record_trie(a), y = record_trie(b);
        return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size_bytes()) == 0;
    };
    int twins = 0;
    for (int r = 0; r < RECORD_COUNT; ++r) {
        SCOPED_TRACE(r);
        const int first = fast_table(r).same_lists;
        ASSERT_GE(first, 0);
        ASSERT_LE(first, r);
        EXPECT_TRUE(same_nodes(first, r));
        for (int k = 0; k < first; ++k) EXPECT_FALSE(same_nodes(k, r)) << k;
        twins += first != r;
    }
    EXPECT_GT(twins, 0);
}

TEST(FastTables, ABlobIsReadOnlyWhenItsHeaderDescribesIt) {
    const FastSections at = fast_sections({3, 1, 1, 1, 1, 5});
    struct Case {
        const char* what;
        std::function<void(FastHeader&)> change;
        std::size_t size;  // of the blob passed
        bool read;
    };
    const std::vector<Case> cases = {
        {"as written", [](FastHeader&) {}, at.end, true},
        {"another magic", [](FastHeader& h) { h.magic[6] = '1'; }, at.end, false},
        {"cut short", [](FastHeader&) {}, at.end - 1, false},
        {"shorter than its header", [](FastHeader&) {}, sizeof(FastHeader) - 1, false},
        {"a section moved", [](FastHeader& h) { h.at.rows += 4; }, at.end, false},
        {"counts that do not match the sections", [](FastHeader& h) { ++h.counts.row_count; },
         at.end, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint64_t> blob = small_blob();
        FastHeader header;
        std::memcpy(&header, blob.data(), sizeof header);
        c.change(header);
        std::memcpy(blob.data(), &header, sizeof header);
        const auto read = read_fast_blob(bytes_of(blob), c.size);
        ASSERT_EQ(read.has_value(), c.read);
        if (!read) continue;
        EXPECT_EQ(reinterpret_cast<const unsigned char*>(read->rows), bytes_of(blob) + at.rows);
        EXPECT_EQ(reinterpret_cast<const unsigned char*>(read->row_of_node),
                  bytes_of(blob) + at.row_of_node);
    }
}

}  // namespace
}  // namespace velmorat
