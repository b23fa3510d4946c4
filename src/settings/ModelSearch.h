// The model search of the models database: the exact model, else the nearest one of the same
// family (a code without its version finds the family's first model; a version not in the table
// finds the nearest version at or below it, else the first above it).
#pragma once

#include "settings/Grid.h"

#include <QString>

namespace zrt::settings {

enum class MatchKind { NotFound, Exact, Similar, Neither };

struct ModelMatch {
    MatchKind kind = MatchKind::NotFound;
    int row = -1;  // the row reached; -1 when nothing was found
    QString entry; // the sorted list entry reached: code, ":" and row
};

// The search shared by FindModelRow and Findmodel.
ModelMatch SearchModel(const Grid& models, const QString& code);

struct ModelRow {
    int row = -1;
    bool exact = false;
    bool similar = false;
};

// The search without messages: the row with its flag for an exact or similar match, else -1.
ModelRow FindModelRow(const Grid& models, const QString& code);

// The search with its plain message; returns the row to move the grid's cursor to, or -1.
int Findmodel(const Grid& models, const QString& code);

} // namespace zrt::settings
