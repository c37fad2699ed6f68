#include "tables/table_blob.h"
int main() { return velmorat::record_trie(134).size() > 1 ? 0 : 1; }
