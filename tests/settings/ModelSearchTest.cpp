#include "settings/ModelSearch.h"
#include "SettingsFixtures.h"
#include "dialogs/core/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace zrt::settings;
using zrt::dialogs::ScopedDialogs;
using zrt::dialogs::ScriptedDialogs;

namespace {

// Rows in no particular order; the search sorts them.
Grid Models() {
    Grid grid(13);
    // Row 0 is the heading, so the number in each first cell is also that row's index in the grid.
    // Sorted by code the rows run 6, 2, 3, 4, 1, 5.
    test::Fill(grid, {{"", "Модел", "Версия"},
                      {"1", "B200", "0100"},
                      {"2", "A100", "0100"},
                      {"3", "A100", "0105"},
                      {"4", "A100", "0200"},
                      {"5", "C300", "0100"},
                      {"6", "A064", "0100"}});
    return grid;
}

// A row of -1 means nothing fits, and both flags are then false. A found row has exactly one of
// them set.
struct SearchCase {
    const char* code;
    int row;
    bool exact;
    bool similar;
};

class FindModelRowCases : public ::testing::TestWithParam<SearchCase> {};

TEST_P(FindModelRowCases, FindsTheExactOrNearestModel) {
    const SearchCase& c = GetParam();
    const ModelRow found = FindModelRow(Models(), c.code);
    EXPECT_EQ(found.row, c.row);
    EXPECT_EQ(found.exact, c.exact);
    EXPECT_EQ(found.similar, c.similar);
}

// A missing version falls back within its family: A100-0150 lies between 0105 and 0200 and gives
// row 3, the lower one. The empty code gives row 6, the smallest code.
INSTANTIATE_TEST_SUITE_P(
    Codes, FindModelRowCases,
    ::testing::Values(SearchCase{"A100-0105", 3, true, false},
                      SearchCase{"A064-0100", 6, true, false}, // the smallest code
                      SearchCase{"C300-0100", 5, true, false}, // the largest code
                      SearchCase{"A100", 2, false, true},      // family only: its first model
                      SearchCase{"A100-0103", 2, false, true}, // nearest version below
                      SearchCase{"A100-0150", 3, false, true},
                      SearchCase{"A100-0300", 4, false, true}, // above the family's last
                      SearchCase{"A100-0000", 2, false, true}, // below the family's first
                      SearchCase{"A064-0000", 6, false, true},
                      SearchCase{"A070-0100", -1, false, false}, // no such family
                      SearchCase{"A050-0100", -1, false, false},
                      SearchCase{"Z999-0100", -1, false, false}, // above every code
                      SearchCase{"", 6, false, true}));

TEST(FindModelRow, AnEmptyTableFindsNothing) {
    EXPECT_EQ(FindModelRow(Grid(13), "A100-0100").row, -1);
}

struct ReportCase {
    const char* code;
    int row;
    const char* message;
};

class FindmodelReports : public ::testing::TestWithParam<ReportCase> {};

TEST_P(FindmodelReports, ReportsInAPlainMessage) {
    ScriptedDialogs scripted;
    ScopedDialogs installed(scripted);
    EXPECT_EQ(Findmodel(Models(), GetParam().code), GetParam().row);
    EXPECT_EQ(scripted.plainMessages, QStringList({QString::fromUtf8(GetParam().message)}));
}

// The similar-model message carries the code that was found and its number, here A100-0100 and 2.
// For A070-0100 the expected row is 2 and the text has a space before the "!", unlike the two
// cases above it.
INSTANTIATE_TEST_SUITE_P(
    Codes, FindmodelReports,
    ::testing::Values(ReportCase{"A100-0105", 3, "Моделът е намерен!"},
                      ReportCase{"A100-0103", 2, "Намерен е подобен модел A100-0100:2 !"},
                      ReportCase{"Z999-0100", -1, "Не е намерен такъв или подонен модел!"},
                      ReportCase{"A050-0100", -1, "Не е намерен такъв или подонен модел!"},
                      ReportCase{"A070-0100", 2, "Не е намерен такъв или подонен модел !"}));

} // namespace
