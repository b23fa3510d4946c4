#include "settings/ModelSearch.h"

#include "dialogs/core/Dialogs.h"
#include "settings/ModelsDatabase.h"

#include <algorithm>

namespace zrt::settings {

namespace {

// Plain code-unit comparison, as the search compares its texts.
bool Less(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseSensitive) < 0;
}

// Row 3 with model "ABCD" and version "0102" becomes "ABCD-0102:3". The row number travels in the
// text because sorting loses the original position; the title row is left out.
QStringList SortedEntries(const Grid& models) {
    QStringList entries;
    for (int row = 1; row < models.rowCount(); ++row)
        entries.append(models.at(row, ModelColumn::Model) + QLatin1Char('-') +
                       models.at(row, ModelColumn::Version) + QLatin1Char(':') +
                       QString::number(row));
    std::stable_sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

// Exact needs a code equal to the first nine characters, family, dash and version. A shorter code
// can at best be Similar, by prefix or by family.
MatchKind Classify(const QString& entry, const QString& code, const QString& family) {
    if (entry.left(9) == code)
        return MatchKind::Exact;
    if (entry.left(code.size()) == code || entry.left(4) == family)
        return MatchKind::Similar;
    return MatchKind::Neither;
}

// Takes the last colon, so a colon inside the model or version text does no harm.
int RowOf(const QString& entry) {
    return entry.mid(entry.lastIndexOf(QLatin1Char(':')) + 1).toInt();
}

} // namespace

ModelMatch SearchModel(const Grid& models, const QString& code) {
    const QStringList entries = SortedEntries(models);
    const QString family = code.left(4);
    const QString version = code.mid(5, 4);
    const qsizetype count = entries.size();

    qsizetype at = 0;
    while (at < count && Less(entries.at(at).left(4), family))
        ++at;
    if (at == count)
        return {};
    const QString firstFamily = entries.at(at).left(4);
    // Stays within the family reached, which is a later one when the requested family is absent.
    while (at < count && Less(entries.at(at).mid(5, 4), version) &&
           entries.at(at).left(4) == firstFamily)
        ++at;

    if (at == 0) {
        if (Classify(entries.first(), code, family) == MatchKind::Neither)
            return {};
    } else {
        // The walk can run past the last entry when the requested version is above all those of
        // the final family.
        if (at == count)
            at = count - 1;
        // Steps back from the first version above the code to the one below it, if that is of the
        // same family. With ABCD-0100 and ABCD-0300 stored, ABCD-0205 stops at 0300 and returns to
        // 0100. It also steps back when the walk has run into the next family.
        if (at > 0 && Less(code, entries.at(at).left(code.size())) &&
            entries.at(at - 1).startsWith(family))
            --at;
    }
    const QString& entry = entries.at(at);
    return {Classify(entry, code, family), RowOf(entry), entry};
}

ModelRow FindModelRow(const Grid& models, const QString& code) {
    const ModelMatch match = SearchModel(models, code);
    switch (match.kind) {
    case MatchKind::Exact:
        return {match.row, true, false};
    case MatchKind::Similar:
        return {match.row, false, true};
    // Neither and NotFound both end here as row -1, even though a Neither match carries the row
    // reached.
    default:
        return {};
    }
}

int Findmodel(const Grid& models, const QString& code) {
    const ModelMatch match = SearchModel(models, code);
    auto& dialogs = dialogs::dialogs();
    switch (match.kind) {
    case MatchKind::NotFound:
        dialogs.ShowMessage(QStringLiteral("Не е намерен такъв или подонен модел!"), nullptr);
        return -1;
    case MatchKind::Exact:
        dialogs.ShowMessage(QStringLiteral("Моделът е намерен!"), nullptr);
        break;
    case MatchKind::Similar:
        dialogs.ShowMessage(QStringLiteral("Намерен е подобен модел ") + match.entry +
                                QStringLiteral(" !"),
                            nullptr);
        break;
    // Unlike NotFound, this case still returns the row where the search stopped.
    case MatchKind::Neither:
        dialogs.ShowMessage(QStringLiteral("Не е намерен такъв или подонен модел !"), nullptr);
        break;
    }
    return match.row;
}

} // namespace zrt::settings
