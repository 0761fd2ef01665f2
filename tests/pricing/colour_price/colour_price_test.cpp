#include "pricing/colour_price/colour_price.h"

#include <gtest/gtest.h>

using vx::pricing::SearchColorPrice;

namespace {

TEST(SearchColorPrice, ColourAndSubColourRanks)
{
    struct Case {
        const char* text;
        const char* colour;
        double price;
    };
    const Case cases[] = {
        {"RAL9016=10\r\nRAL9016/MAT=12", "RAL9016/MAT", 12},
        {"RAL9016=10\r\nRAL9016/MAT=12", "RAL9016", 10},
        {"RAL9016=10\r\nRAL9016/MAT=12", "ral9016", 10},
        {"RAL9016=10\r\nRAL9016/MAT=12", "RAL9016/mat", 10},   // the sub-colour keeps its case
        {"RAL9016=10\r\nRAL9016/MAT=12", "RAL9016/GLOSS", 10},
        {"RAL9016=10\r\nRAL9016/MAT=12", " RAL9016 / MAT ", 12},
        {"RAL9016/MAT=12", "RAL9016", 12},
        {"RAL9016/MAT=12", "RAL9016/GLOSS", 12},
        {"RAL9016=10\r\nRAL9016=11", "RAL9016", 10},
        {"RAL9016/MAT=12\r\nRAL9016=10", "RAL9016", 12},
        {"RAL9016=0", "RAL9016", -1},
        {"RAL9016=abc", "RAL9016", -1},
        {"RAL9016=12,5", "RAL9016", 12.5},
        {"RAL9016=12.5", "RAL9016", 12.5},
        {"RAL9016/ MAT=12\r\nRAL9016=10", "RAL9016/MAT", 12},   // the blank belongs to the sub-colour: rank 1
        {"RAL9016=10\r\nRAL9016/ MAT=12", "RAL9016/MAT", 10},
        {"", "RAL9016", -1},
        {"WHITE=6.4\r\nFOIL/GoldenOak=11.9\r\nFOIL/Anthracite=11.9", "FOIL/Anthracite", 11.9},
        {"\r\n   \r\nWHITE=6.4", "white", 6.4},
        {"RAL9016\r\n=5\r\nRAL9016=7", "RAL9016", 7},
        {"RAL9016=10\nRAL7016=12", "RAL7016", -1},   // a bare LF does not end a line
        // Only blanks are trimmed: a bare LF or a tab stays part of the name.
        {"RAL9016=10\r\n\nRAL7016=12", "RAL7016", -1},
        {"RAL9016=10\r\nRAL7016\t=12", "RAL7016", -1},
        {"RAL9016=10\r\nRAL7016=12", "\tRAL7016", -1},
        {"BLUE=3", "RAL9016", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchColorPrice(QString::fromLatin1(c.colour), QString::fromLatin1(c.text)), c.price)
            << c.text << " / " << c.colour;
}

}  // namespace
