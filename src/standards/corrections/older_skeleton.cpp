/*
 * Builds a fixed list of tree nodes from a constant table, with the wording supplied by the
 * caller's label function. olderSkeleton walks kRows once from top to bottom and turns each row
 * into one SkeletonNode, so the order of the rows is the order of the nodes. Nesting is expressed
 * by the parent key alone; no node holds a pointer to another. Nothing is kept between calls, so a
 * call with other labels simply gives the same nodes with other texts.
 */
#include "standards/corrections/older_skeleton.h"

namespace vx::standards::corrections {

namespace {

// One line of the skeleton: text is a text number, or a fixed word before
// the number ("Up 108"), or a fixed literal when number is 0.
struct Row {
    const char* key;
    // This field alone decides where a node hangs, not the ending of its key: O3S7B2 belongs under
    // S2B2, and CorS8S2B3 under O2S2B3.
    const char* parent;
    const char* word;  // fixed word before the text, or the whole literal
    // A third case is -1, used by C1, whose text is joined from two labels in olderSkeleton.
    int number;        // 0: the word alone
    // Also decides the suffix asked of the label function: rows with a tag get "=", groups get
    // none.
    const char* tag;   // null: a group
};

// Each parent's row stands above the rows that name it, and a new row has to keep to that, because
// a consumer adding nodes in list order needs the parent to exist already. The sides of one rule
// share a text number and differ in the word: "Up " and "Bottom " both use 108, "Left " and "Right
// " both use 109.
const Row kRows[] = {
    {"A1", "", "", 2, "Name"},
    {"A2", "", "", 34, "Comment"},
    {"B1", "", "", 3, nullptr},
    {"P0B1", "B1", "", 46, "f_prof"}, {"P1B1", "B1", "", 45, "f_prof"}, {"P3B1", "B1", "", 44, "f_prof"},
    {"P2B1", "B1", "", 43, "f_prof"}, {"S9B1", "B1", "", 47, "f_accessories"}, {"CorS1B1", "B1", "", 103, "Pl_frame"},
    {"CorS2B1", "B1", "", 137, "Pl_frame_medial_result"},
    {"B2", "", "", 4, nullptr},
    {"S1B2", "B2", "", 107, nullptr},
    {"P0S1B2", "S1B2", "", 46, "d_prof"}, {"P1S1B2", "S1B2", "", 45, "d_prof"}, {"P3S1B2", "S1B2", "", 44, "d_prof"},
    {"P2S1B2", "S1B2", "", 43, "d_prof"}, {"S9S1B2", "S1B2", "", 47, "d_accessories"},
    {"S10S1B2", "S1B2", "Obkov = ", 0, "d_obkov"}, {"CorS8S1B2", "S1B2", "Up ", 108, "Dist_u_d"},
    {"CorS7S1B2", "S1B2", "Bottom ", 108, "Dist_b_d"}, {"CorS9S1B2", "S1B2", "Left ", 109, "Dist_l_d"},
    {"CorS10S1B2", "S1B2", "Right ", 109, "Dist_r_d"},
    {"S2B2", "B2", "", 110, nullptr},
    {"O1S2B2", "S2B2", "", 13, nullptr},
    {"P0O1S2B2", "O1S2B2", "", 46, "ddl_prof"}, {"P1O1S2B2", "O1S2B2", "", 45, "ddl_prof"},
    {"P3O1S2B2", "O1S2B2", "", 44, "ddl_prof"}, {"P2O1S2B2", "O1S2B2", "", 43, "ddl_prof"},
    {"S9O1S2B2", "O1S2B2", "", 47, "ddl_accessories"}, {"CorS9O1S2B2", "O1S2B2", "Up ", 111, "Dist_u_d2L"},
    {"CorS10O1S2B2", "O1S2B2", "Bottom ", 111, "Dist_b_d2L"}, {"CorS11O1S2B2", "O1S2B2", "Left ", 112, "Dist_l_d2L"},
    {"CorS12O1S2B2", "O1S2B2", "Right ", 112, "Dist_r_d2L"},
    {"O2S2B2", "S2B2", "", 14, nullptr},
    {"P0O2S2B2", "O2S2B2", "", 46, "ddr_prof"}, {"P1O2S2B2", "O2S2B2", "", 45, "ddr_prof"},
    {"P3O2S2B2", "O2S2B2", "", 44, "ddr_prof"}, {"P2O2S2B2", "O2S2B2", "", 43, "ddr_prof"},
    {"S9O2S2B2", "O2S2B2", "", 47, "ddr_accessories"}, {"CorS9O2S2B2", "O2S2B2", "Up ", 111, "Dist_u_d2R"},
    {"CorS10O2S2B2", "O2S2B2", "Bottom ", 111, "Dist_b_d2R"}, {"CorS11O2S2B2", "O2S2B2", "Left ", 112, "Dist_l_d2R"},
    {"CorS12O2S2B2", "O2S2B2", "Right ", 112, "Dist_r_d2R"},
    {"O3S7B2", "S2B2", "Obkov = ", 0, "dd_obkov"},
    {"B3", "", "", 6, nullptr},
    {"S1B3", "B3", "", 115, nullptr},
    {"P0S1B3", "S1B3", "", 46, "w_prof"}, {"P1S1B3", "S1B3", "", 45, "w_prof"}, {"P3S1B3", "S1B3", "", 44, "w_prof"},
    {"P2S1B3", "S1B3", "", 43, "w_prof"}, {"S9S1B3", "S1B3", "", 47, "w_accessories"},
    {"S10S1B3", "S1B3", "Obkov = ", 0, "w_obkov"}, {"CorS8S1B3", "S1B3", "Up ", 116, "dist_u_w"},
    {"CorS7S1B3", "S1B3", "Bottom ", 116, "dist_b_w"}, {"CorS9S1B3", "S1B3", "Left ", 117, "dist_l_w"},
    {"CorS10S1B3", "S1B3", "Right ", 117, "dist_r_w"},
    {"S2B3", "B3", "", 118, nullptr},
    {"O1S2B3", "S2B3", "", 13, nullptr},
    {"P0O1S2B3", "O1S2B3", "", 46, "dwl_prof"}, {"P1O1S2B3", "O1S2B3", "", 45, "dwl_prof"},
    {"P3O1S2B3", "O1S2B3", "", 44, "dwl_prof"}, {"P2O1S2B3", "O1S2B3", "", 43, "dwl_prof"},
    {"S9O1S2B3", "O1S2B3", "", 47, "dwl_accessories"}, {"CorS8O1S2B3", "O1S2B3", "Up ", 119, "Dist_u_w2L"},
    {"CorS7O1S2B3", "O1S2B3", "Bottom ", 119, "Dist_b_w2L"}, {"CorS9O1S2B3", "O1S2B3", "Left ", 120, "Dist_l_w2L"},
    {"CorS10O1S2B3", "O1S2B3", "Right ", 120, "Dist_r_w2L"},
    {"O2S2B3", "S2B3", "", 14, nullptr},
    {"P0O2S2B3", "O2S2B3", "", 46, "dwr_prof"}, {"P1O2S2B3", "O2S2B3", "", 45, "dwr_prof"},
    {"P3O2S2B3", "O2S2B3", "", 44, "dwr_prof"}, {"P2O2S2B3", "O2S2B3", "", 43, "dwr_prof"},
    {"S9O2S2B3", "O2S2B3", "", 47, "dwr_accessories"}, {"CorS8S2B3", "O2S2B3", "Up ", 119, "Dist_u_w2R"},
    {"CorS7S2B3", "O2S2B3", "Bottom ", 119, "Dist_b_w2R"}, {"CorS9S2B3", "O2S2B3", "Left ", 120, "Dist_l_w2R"},
    {"CorS10S2B3", "O2S2B3", "Right ", 120, "Dist_r_w2R"},
    {"O3S6S2B3", "S2B3", "Obkov = ", 0, "w2_obkov"},
    {"B4", "", "", 8, nullptr},
    {"P0B4", "B4", "", 46, "s_prof"}, {"P1B4", "B4", "", 45, "s_prof"}, {"P3B4", "B4", "", 44, "s_prof"},
    {"P2B4", "B4", "", 43, "s_prof"}, {"S9B4", "B4", "", 47, "s_accessories"},
    {"S10B4", "B4", "Obkov = ", 0, "s_obkov"}, {"CorS8B4", "B4", "Up ", 123, "Dist_u_sw"},
    {"CorS7B4", "B4", "Bottom ", 123, "Dist_b_sw"}, {"CorS9B4", "B4", "Left ", 124, "Dist_l_sw"},
    {"CorS10B4", "B4", "Right ", 124, "Dist_r_sw"},
    {"B5", "", "", 9, nullptr},
    {"S1B5", "B5", "", 60, "b_prof"}, {"S2B5", "B5", "", 47, "b_accessories"}, {"CorS3B5", "B5", "", 104, "Pl_t"},
    {"CorS4B5", "B5", "", 139, "Pl_t_medial_result"},
    {"B6", "", "", 10, nullptr},
    {"S1B6", "B6", "", 47, "c_accessories"}, {"CorS2B6", "B6", "", 126, "Dist_h_gl"}, {"CorS3B6", "B6", "", 127, "Dist_l_gl"},
    {"C1", "", "", -1, nullptr},
    {"CorS3K1", "C1", "", 105, "Pl_wing"}, {"CorS7K1", "C1", "", 138, "Pl_wing_medial_result"},
    {"CorS4K1", "C1", "", 100, "Assembly_Use_Rabbet"}, {"CorS6K1", "C1", "", 130, "NodesOverlap"},
};

}  // namespace

// Example: the row CorS8S1B2 has the word "Up ", the number 108 and a tag, so its text is "Up "
// followed by labels(108, "="). The group S1B2 gets labels(107, "") with no word in front. The
// function is called without a test for an empty one, so the caller must pass labels that can be
// called.
std::vector<SkeletonNode> olderSkeleton(const Labels& labels)
{
    std::vector<SkeletonNode> out;
    const QString eq = QStringLiteral("=");
    for (const Row& r : kRows) {
        SkeletonNode n;
        n.key = QString::fromLatin1(r.key);
        n.parent = QString::fromLatin1(r.parent);
        // A group's null tag becomes an empty string, because QString::fromLatin1 is skipped for
        // it; consumers recognise groups by that.
        n.tag = r.tag ? QString::fromLatin1(r.tag) : QString();
        const bool leaf = r.tag != nullptr;
        const bool topLeaf = n.key == QLatin1String("A1") || n.key == QLatin1String("A2");
        // Both special numbers are sorted out before the general branch, which would otherwise ask
        // the label function for text -1 or 0. For 0 the word is the complete text, so "Obkov = "
        // keeps its own equals sign and blank.
        if (r.number == -1)  // the wing settings group: two texts with a blank between
            n.text = labels(102, QString()) + u' ' + labels(12, QString());
        else if (r.number == 0)
            n.text = QString::fromLatin1(r.word);
        else
            n.text = QString::fromLatin1(r.word) + labels(r.number, (leaf || topLeaf) ? eq : QString());
        // n is rebuilt on each turn of the loop, so its strings can be moved out instead of
        // copied.
        out.push_back(std::move(n));
    }
    return out;
}

}  // namespace vx::standards::corrections
