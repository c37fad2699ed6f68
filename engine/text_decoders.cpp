/*
 * Turns the selected record numbers into the decoders that the text mode runs. Each record is
 * first mapped to the encoding that reads its bytes, and an encoding met before is skipped. The
 * first record of each encoding therefore fixes its place in the result, and a UTF-16 encoding
 * adds two decoders there.
 */
#include "engine/text_decoders.h"

#include <algorithm>

#include "engine/encoding_names.h"
#include "engine/hz_decoder.h"
#include "engine/iso2022_cn_decoder.h"
#include "engine/iso2022_jp_decoder.h"
#include "engine/iso2022_kr_decoder.h"
#include "engine/table_decoder.h"
#include "engine/utf16_decoder.h"
#include "engine/utf7_decoder.h"

namespace velmorat {
namespace {

bool in_range(int record, int first, int last) { return record >= first && record <= last; }

// The encoding that reads a record's bytes in the text mode.
int text_encoding_of(int record) {
    // Both ends of a range belong to it, so these tests rely on the record numbering: any number
    // between the two ends is folded into the family.
    if (in_range(record, ULE01, ULE51)) return UTF16LE_ENCODING;
    if (in_range(record, UBE01, UBE50)) return UTF16BE_ENCODING;
    // (Only Windows' 50222 shifts to katakana with SO.)
    if (in_range(record, ISO_2022_JP, CSISO2022JP)) return ISO_2022_JP;
    if (in_range(record, X_CP50227, ISO_2022_TRADITIONAL_CHINESE)) return X_CP50227;
    return record;
}

void add_decoders_of(int encoding, std::vector<TextDecoder>& out) {
    const auto add = [&](std::unique_ptr<StreamDecoder> d) {
        out.push_back(TextDecoder{encoding, std::move(d)});
    };
    switch (encoding) {
        case UTF16LE_ENCODING:
        case UTF16BE_ENCODING: {
            const ByteOrder order =
                encoding == UTF16LE_ENCODING ? ByteOrder::little_endian : ByteOrder::big_endian;
            // Both entries carry the same encoding number; only the decoder's parity tells them
            // apart.
            add(std::make_unique<Utf16Decoder>(order, 0));
            add(std::make_unique<Utf16Decoder>(order, 1));
            return;
        }
        case ISO_2022_JP:
            add(std::make_unique<Iso2022JpDecoder>(false));
            return;
        case ISO_2022_JP_SO_SI:
            add(std::make_unique<Iso2022JpDecoder>(true));
            return;
        case ISO_2022_KR:
            add(std::make_unique<Iso2022KrDecoder>());
            return;
        case X_CP50227:
            add(std::make_unique<Iso2022CnDecoder>());
            return;
        case HZ_GB_2312:
            add(std::make_unique<HzDecoder>());
            return;
        case UTF7:
            add(std::make_unique<Utf7Decoder>());
            return;
        default:
            // Here the encoding is still the record's own number, as text_encoding_of returned it,
            // so it can select the table.
            add(std::make_unique<TableDecoder>(encoding));
    }
}

}  // namespace

std::vector<TextDecoder> text_decoders(const std::vector<int>& records) {
    std::vector<TextDecoder> decoders;
    std::vector<int> seen;
    for (int record : records) {
        const int encoding = text_encoding_of(record);
        // Compares encodings, not records: UBE01, ULE01, UBE02 give the big-endian pair, then the
        // little-endian pair, four decoders in all.
        if (std::find(seen.begin(), seen.end(), encoding) != seen.end()) continue;
        seen.push_back(encoding);
        add_decoders_of(encoding, decoders);
    }
    return decoders;
}

}  // namespace velmorat
