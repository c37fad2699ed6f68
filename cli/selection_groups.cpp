#include "cli/selection_groups.h"

#include <algorithm>
#include <string_view>

namespace velmorat {
namespace {

// The letters that select a group; "0" selects every slot.
constexpr std::string_view GROUP_LETTERS = "01278ACEHIJKMUWZ";

// clang-format off
const int GROUP_ALL[] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
    25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46,
    47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68,
    69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90,
    91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110,
    111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128,
    129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146,
    147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 164,
    165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182,
    183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 200,
    201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218,
    219, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236
};
const int GROUP_ONE[] = {
    21, 23, 24, 25, 26, 39, 40, 41, 42, 43, 44, 45, 46, 47, 134, 135, 186
};
const int GROUP_TWO[] = {
    21, 23, 24, 25, 26, 39, 40, 41, 42, 43, 44, 45, 46, 47
};
const int GROUP_SEVEN[] = {
    133
};
const int GROUP_EIGHT[] = {
    134
};
const int GROUP_A[] = {
    3, 4, 16, 45, 53, 86, 107, 143, 184, 194, 235
};
const int GROUP_C[] = {
    9, 18, 40, 56, 91, 93, 99, 101, 106, 140, 191
};
const int GROUP_E[] = {
    0, 2, 20, 22, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 78, 79, 80, 81, 82, 83, 84,
    85, 86, 87, 88, 89, 90, 92, 93, 94, 95, 99
};
const int GROUP_H[] = {
    14, 44, 54, 88, 109, 113, 142, 193
};
const int GROUP_I[] = {
    0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 19, 20, 22, 27, 28, 29, 30, 31, 32,
    33, 34, 35, 36, 37, 38, 68, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 92, 93,
    94, 95, 99
};
const int GROUP_J[] = {
    23, 50, 84, 96, 114, 115, 116, 176, 177, 182, 227, 228, 233
};
const int GROUP_K[] = {
    25, 48, 52, 89, 98, 117, 120, 161, 179, 183, 212, 230, 234
};
const int GROUP_M[] = {
    49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64
};
const int GROUP_U[] = {
    135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152,
    153, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170,
    171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 236, 186, 187, 188,
    189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206,
    207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224,
    225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235
};
const int GROUP_W[] = {
    39, 40, 41, 42, 43, 44, 45, 46, 47, 134, 135
};
const int GROUP_Z[] = {
    24, 26, 51, 57, 65, 67, 97, 118, 119, 121, 122, 236
};
// clang-format on

}  // namespace

std::span<const int> group_slots(char letter) {
    switch (letter) {
        case '0':
            return GROUP_ALL;
        case '1':
            return GROUP_ONE;
        case '2':
            return GROUP_TWO;
        case '7':
            return GROUP_SEVEN;
        case '8':
            return GROUP_EIGHT;
        case 'A':
            return GROUP_A;
        case 'C':
            return GROUP_C;
        case 'E':
            return GROUP_E;
        case 'H':
            return GROUP_H;
        case 'I':
            return GROUP_I;
        case 'J':
            return GROUP_J;
        case 'K':
            return GROUP_K;
        case 'M':
            return GROUP_M;
        case 'U':
            return GROUP_U;
        case 'W':
            return GROUP_W;
        case 'Z':
            return GROUP_Z;
        default:
            return {};
    }
}

std::string group_letters_of(int slot) {
    std::string letters;
    for (char letter : GROUP_LETTERS.substr(1)) {
        const auto slots = group_slots(letter);
        if (std::find(slots.begin(), slots.end(), slot) != slots.end()) letters += letter;
    }
    return letters;
}

}  // namespace velmorat
