/*
 * Translates between municipality codes and index numbers. Both directions use one table, where
 * the position gives the index, and handle the codes 400 and 411, which the table does not hold,
 * separately. A value with no counterpart gives 9999 instead of an error.
 */
#include "kursvang/datafiles/municipality.h"

#include <array>

namespace kursvang {
namespace {

// Municipality codes in index order: element i holds the code of index i + 1. The order is
// shared with the sibling programs' master-data records and must never change.
constexpr std::array<std::int16_t, 282> kCodes = {
    165, 201, 401, 801, 421, 501, 651, 151, 551, 205, 301, 761, 553, 555, 423, 503, 557, 251, 653, 505, 507,
    425, 803, 601, 153, 805, 559, 603, 509, 303, 305, 155, 807, 701, 427, 605, 655, 429, 561, 351, 563, 809,
    207, 763, 811, 353, 208, 607, 147, 813, 209, 211, 307, 431, 703, 609, 0,   157, 611, 705, 159, 433, 161,
    511, 707, 253, 565, 213, 513, 435, 255, 309, 515, 709, 815, 817, 711, 765, 311, 403, 313, 613, 567, 215,
    217, 163, 657, 219, 713, 819, 821, 823, 315, 355, 357, 659, 661, 569, 615, 221, 257, 317, 167, 767, 517,
    169, 359, 319, 715, 223, 437, 663, 183, 617, 321, 619, 225, 323, 227, 769, 439, 771, 621, 325, 101, 121,
    259, 361, 441, 717, 171, 261, 665, 623, 519, 173, 825, 827, 521, 829, 719, 363, 443, 445, 721, 773, 447,
    775, 365, 367, 405, 831, 523, 449, 369, 327, 371, 373, 833, 723, 375, 725, 451, 525, 625, 727, 461, 471,
    835, 377, 729, 263, 731, 379, 571, 473, 667, 329, 733, 265, 735, 381, 475, 737, 477, 383, 527, 529, 175,
    739, 407, 385, 387, 777, 741, 837, 743, 839, 841, 745, 229, 779, 669, 267, 331, 531, 231, 843, 333, 233,
    269, 335, 781, 337, 235, 389, 671, 391, 845, 533, 783, 393, 479, 339, 535, 395, 481, 785, 847, 181, 537,
    747, 483, 749, 787, 673, 675, 539, 789, 485, 341, 487, 677, 343, 345, 541, 627, 185, 679, 489, 187, 271,
    629, 573, 575, 631, 791, 681, 683, 491, 543, 397, 189, 493, 577, 237, 495, 545, 849, 409, 851, 793, 751,
    752, 753, 754, 755, 756, 861, 497, 499, 685};

// Lies outside both the table's codes and the accepted indexes, so it cannot be mistaken for a
// real result.
constexpr std::int16_t kUnknown = 9999;

} // namespace

std::int16_t MunicipalityIndexToCode(std::int16_t index) {
    // Indexes count from 1: index 1 gives the first entry, 165, and 282 the last, 685. The test
    // also keeps 0 and negative values away from the subtraction.
    if (index >= 1 && index <= static_cast<std::int16_t>(kCodes.size())) {
        return kCodes[static_cast<std::size_t>(index - 1)];
    }
    if (index == 301) {
        return 400;
    }
    if (index == 302) {
        return 411;
    }
    return kUnknown;
}

std::int16_t MunicipalityCodeToIndex(std::int16_t code) {
    // The first match wins, and the index is one above its array position: 201 at position 1 gives
    // 2. The 0 entry takes part too, so code 0 gives 57, not 9999.
    for (std::size_t i = 0; i < kCodes.size(); ++i) {
        if (kCodes[i] == code) {
            return static_cast<std::int16_t>(i + 1);
        }
    }
    // Not the reverse of the function above: index 301 gives 400, but code 400 gives 191.
    if (code == 400) {
        return 191;
    }
    if (code == 411) {
        return 57;
    }
    return kUnknown;
}

} // namespace kursvang
