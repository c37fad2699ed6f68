// The table generator: runs every family rule, checks each table against its
// figures, builds the tries and writes them as one blob that the program
// embeds.
//
// usage: velmorat-tablegen MAPPING_DIR OUTPUT_BLOB [FAST_BLOB]
//        velmorat-tablegen --unicode UNICODE_DIR MAPPING_DIR OUTPUT_BLOB

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "build_trie.h"
#include "families.h"
#include "fast_tables.h"
#include "generator_check.h"
#include "mapping_file.h"
#include "table_checks.h"
#include "tables/blob_format.h"
#include "unicode_properties.h"

namespace velmorat::gen {
namespace {

// Both totals are sums over the records before equal node arrays are merged, so an array used by
// two records counts twice. They are compared only when every record has a table.
constexpr std::size_t ALL_TABLES_NODES = 880577;
constexpr std::size_t ALL_TABLES_ENTRIES = 658121;

void add_tables(TableSet& made, std::vector<TableSpec> tables) {
    for (TableSpec& t : tables) {
        // The index has to be checked before made is indexed with it on the next line.
        require(t.record >= 0 && t.record < RECORD_COUNT, t.label, "record index out of range");
        require(!made[t.record].has_value(), t.label, "record made twice");
        // The entries are checked before the move below, which gives them up to made.
        check_entries(t);
        made[t.record] = std::move(t);
    }
}

int run(const char* mapping_dir, const char* output, const char* fast_output) {
    set_mapping_dir(mapping_dir);
    TableSet made;
    add_tables(made, unicode_tables());
    add_tables(made, single_byte_tables());
    add_tables(made, full_grid_tables());
    add_tables(made, double_byte_tables());
    // This family and the next take the tables made so far as input, so they must follow the
    // families above. The inner call has finished before add_tables changes made.
    add_tables(made, taiwan_tables(made));
    add_tables(made, stateful_tables(made));

    std::vector<BlobRecord> records(RECORD_COUNT);
    std::vector<TrieNode> stored;
    std::map<std::string, std::uint32_t> stored_at;  // node array bytes -> first node
    std::vector<std::vector<TrieNode>> tries;
    std::size_t total_nodes = 0, total_entries = 0, tables_made = 0;
    for (int r = 0; r < RECORD_COUNT; ++r) {
        std::vector<TrieNode> nodes;
        if (made[r]) {
            nodes = build_trie(made[r]->entries);
            check_nodes(*made[r], nodes);
            total_nodes += nodes.size();
            total_entries += made[r]->entries.size();
            ++tables_made;
        } else {
            // A record whose family is not generated yet decodes nothing.
            nodes.push_back(TrieNode{ROOT_BYTE, 0, 0, NO_VALUE, 0, 0, 1});
        }
        // The raw bytes of the node array serve as the key, so two records share storage exactly
        // when their arrays are identical.
        std::string key(reinterpret_cast<const char*>(nodes.data()),
                        nodes.size() * sizeof(TrieNode));
        // emplace leaves an existing key alone, so it->second is where the first copy begins. If
        // an array was stored at node 100, a later record with the same array also gets 100 and
        // stored does not grow. The size passed here is read before the insert below.
        auto [it, fresh] = stored_at.emplace(std::move(key), stored.size());
        if (fresh) stored.insert(stored.end(), nodes.begin(), nodes.end());
        records[r] = BlobRecord{it->second, static_cast<std::uint32_t>(nodes.size())};
        // tries keeps one array per record, shared or not, because the fast tables are built by
        // record index. The move comes last, after the nodes have been copied and counted.
        tries.push_back(std::move(nodes));
    }
    if (tables_made == RECORD_COUNT) {
        require_count("all tables", "nodes", ALL_TABLES_NODES, total_nodes);
        require_count("all tables", "entries", ALL_TABLES_ENTRIES, total_entries);
    }

    BlobHeader header{};
    std::memcpy(header.magic, BLOB_MAGIC, sizeof header.magic);
    header.record_count = RECORD_COUNT;
    // This is the number of nodes after merging, which can be smaller than total_nodes.
    header.node_count = static_cast<std::uint32_t>(stored.size());
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    // The order in the blob is header, records, nodes. A record's first node is an index into the
    // node section, not a byte offset.
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(records.data()),
              static_cast<std::streamsize>(records.size() * sizeof(BlobRecord)));
    out.write(reinterpret_cast<const char*>(stored.data()),
              static_cast<std::streamsize>(stored.size() * sizeof(TrieNode)));
    require(static_cast<bool>(out), output, "cannot write the blob");
    std::printf("table generator: %zu of %d tables, %zu nodes, %zu entries, %zu nodes stored\n",
                tables_made, RECORD_COUNT, total_nodes, total_entries, stored.size());
    if (fast_output) write_fast_tables(tries, fast_output);
    return 0;
}

}  // namespace
}  // namespace velmorat::gen

// The --unicode form needs exactly four arguments. Four arguments without that word fall through
// to the usage text. Bad usage returns 2, while a failed check exits with 1.
int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--unicode") == 0) {
        velmorat::gen::set_mapping_dir(argv[3]);
        velmorat::gen::write_unicode_data(argv[2], argv[4]);
        return 0;
    }
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr,
                     "usage: velmorat-tablegen MAPPING_DIR OUTPUT_BLOB [FAST_BLOB]\n"
                     "       velmorat-tablegen --unicode UNICODE_DIR MAPPING_DIR OUTPUT_BLOB\n");
        return 2;
    }
    return velmorat::gen::run(argv[1], argv[2], argc == 4 ? argv[3] : nullptr);
}
