// The event archive from the windows: "Запис в архива" of the event memory window after reads
// from the simulator (stored once however often, filed under the controller of the read, refused
// for a loaded file), and the archive window searching, showing a holder's history and drawing
// the events per day in a way a screen reader can read.
#include "EventsFixture.h"
#include "archive/EventArchive.h"
#include "dialogs/core/ScriptedDialogs.h"
#include "events/ui/ArchiveWindow.h"
#include "events/ui/DayChart.h"
#include "events/ui/EventMemoryWindow.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace zrt::events::test {
namespace {

// Types `text` at the cursor key by key, letters outside ASCII as the keyboard layout gives them.
void Type(QWidget* field, const QString& text) {
    // keyClick takes a Latin-1 character, which a Cyrillic letter does not fit, so such letters
    // are sent as key events that carry their text. The text goes in at the cursor, so callers
    // clear or select the old content first.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(field, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The archive window shows this identity as "A100-0100, 2019-04-15, ОТК 7", so the order of the
// fields matters.
const archive::ControllerIdentity NorthGate{QStringLiteral("A100"), QStringLiteral("0100"),
                                            QStringLiteral("2019-04-15"), 7};
const archive::ControllerIdentity Warehouse{QStringLiteral("A128"), QStringLiteral("0100"),
                                            QStringLiteral("2010-05-01"), 3};

TEST(EventArchiveFromTheWindow, StoresWhatWasReadOnceUnderTheControllerOfTheRead) {
    dialogs::ScriptedDialogs dialogs;
    dialogs::ScopedDialogs scoped{dialogs};
    testsim::InProcessSimulator simulator(MemoryOptions(40, 5));
    ASSERT_TRUE(simulator.IsReady()) << simulator.ErrorText();
    link::CommHistory history;
    link::CommLink link{history};
    ASSERT_TRUE(ConnectLink(link, simulator.LinkPath()));
    QTemporaryDir folder;
    const QString url = QStringLiteral("sqlite:") + folder.filePath(QStringLiteral("a.sqlite"));
    {
        // The inner scope destroys the window before the link it refers to is shut down at the end
        // of the test.
        TForm25 window(link, [] { return true; });
        window.Chain().SetClockSwitch([] { return true; });
        // Only key 42 has a name; events of other keys must reach the archive with an empty
        // holder, which the loop over the stored rows checks.
        window.Chain().SetNameLookup(
            [](int key) { return key == 42 ? QStringLiteral("Иван Петров") : QString(); });
        archive::ControllerIdentity connected = NorthGate;
        // The lambda captures the identity by reference, so assigning to it later stands for a
        // reconnection to another controller without touching the link.
        window.SetArchiveSources([&] { return std::optional(connected); },
                                 [] { return QStringLiteral("Склад Север"); });
        QString error;
        ASSERT_TRUE(window.Archive().OpenUrl(url, &error)) << error.toStdString();
        window.show();
        EXPECT_LE(window.frameGeometry().width(), 1366) << "two more buttons in the top row";
        EXPECT_EQ(window.SiteBox->currentText(), QStringLiteral("Склад Север"));
        EXPECT_EQ(window.ArchiveSaveButton->text(), QStringLiteral("Запис в архива"));
        // Beside the Log.csv save, which keeps its place at the right edge.
        EXPECT_LT(window.ArchiveSaveButton->geometry().right(), window.SpeedButton2->x());
        EXPECT_LT(window.SpeedButton2->x() - window.ArchiveSaveButton->geometry().right(), 20);

        // Nothing has been read yet, so the button must answer with a message and store nothing.
        window.ArchiveSaveButton->click();
        EXPECT_EQ(dialogs.texts(), QStringList{"Няма прочетени събития за запис в архива."});
        dialogs.clear();

        window.SpeedButton5->click();
        // The click only starts the read; the replies arrive through the event loop, so the row
        // count means nothing until the chain stops waiting.
        ASSERT_TRUE(WaitUntil([&] { return !window.Chain().Waiting(); }));
        ASSERT_EQ(window.Table().Count(), 5);
        // More is asked for than the memory holds: 100 requested, 40 rows delivered.
        window.Edit1->setText(QStringLiteral("100"));
        window.SpeedButton6->click();
        ASSERT_TRUE(WaitUntil([&] { return !window.Chain().Waiting(); }));
        ASSERT_EQ(window.Table().Count(), 40);
        // The user names the site by typing over the profile's name.
        window.SiteBox->lineEdit()->selectAll();
        Type(window.SiteBox->lineEdit(), QStringLiteral("Северен вход"));
        window.ArchiveSaveButton->click();
        // The second click offers the same 40 rows again, so the counts turn round from 40 new and
        // 0 present to 0 new and 40 present.
        window.ArchiveSaveButton->click();
        EXPECT_EQ(dialogs.texts(),
                  (QStringList{"Записани в архива (обект „Северен вход“): 40 нови събития; вече "
                               "налични там: 0.",
                               "Записани в архива (обект „Северен вход“): 0 нови събития; вече "
                               "налични там: 40."}));
        EXPECT_EQ(dialogs.requests.front().kind, dialogs::MessageKind::Notice);
        dialogs.clear();

        // Rows read from another controller after a reconnection are filed under it.
        connected = Warehouse;
        // The 3 rows count as new because they are filed under a different controller, which
        // brings the archive to 40 + 3 = 43 rows.
        window.Edit1->setText(QStringLiteral("3"));
        window.SpeedButton6->click();
        ASSERT_TRUE(WaitUntil([&] { return !window.Chain().Waiting(); }));
        ASSERT_EQ(window.Table().Count(), 3);
        // Kept by value, because it serves later both as the expected texts of the stored rows and
        // as the content of a loaded table.
        const std::vector<EventRow> lastRead = window.Table().Rows();
        window.ArchiveSaveButton->click();
        EXPECT_EQ(dialogs.texts(), QStringList{"Записани в архива (обект „Северен вход“): 3 нови "
                                               "събития; вече налични там: 0."});
        dialogs.clear();

        // A separate connection reads the database back, so the checks see what was really written
        // and not what the window remembers.
        archive::EventArchive archive;
        ASSERT_TRUE(archive.Open(url, &error)) << error.toStdString();
        const auto rows = archive.Events({}, 0, &error);
        ASSERT_TRUE(rows) << error.toStdString();
        ASSERT_EQ(rows->size(), 43u);
        int fromWarehouse = 0;
        for (const archive::ArchiveRow& row : *rows) {
            EXPECT_EQ(row.site, QStringLiteral("Северен вход"));
            fromWarehouse += row.controller == Warehouse ? 1 : 0;
            EXPECT_EQ(row.event.holder,
                      row.event.keyNumber == 42 ? QStringLiteral("Иван Петров") : QString());
        }
        EXPECT_EQ(fromWarehouse, 3);
        // The archive keeps the row's texts and the record's own address and time.
        const archive::ArchiveRow& newest = rows->back();
        // The last archived row is compared with the last row of the 3-row read, so it must belong
        // to the second controller.
        EXPECT_EQ(newest.controller, Warehouse);
        EXPECT_EQ(newest.event.event, lastRead.back()[ColumnEvent]);
        EXPECT_EQ(newest.event.group, lastRead.back()[ColumnGroup]);
        EXPECT_EQ(QString::number(newest.event.keyNumber), lastRead.back()[ColumnKey]);
        // The archive holds the time as ISO text while the table shows its own format, so the
        // stored value is parsed and formatted again before comparing.
        EXPECT_EQ(EventTimeText(QDateTime::fromString(newest.event.occurredAt,
                                                      QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                  lastRead.back()[ColumnTime]);

        // A loaded Log.csv has no addresses nor codes: it is not archived.
        window.Table().Replace(lastRead);
        // These are the very rows that were stored a moment ago, so the refusal depends on where
        // the table's content came from and not on what it says.
        window.ArchiveSaveButton->click();
        EXPECT_EQ(dialogs.texts(),
                  QStringList{"В архива се записват само събития, прочетени от контролера, а "
                              "таблицата е заредена от файл."});
        EXPECT_EQ(dialogs.requests.front().kind, dialogs::MessageKind::Problem);
    }
    // The link has to be down before the simulator and the history, declared earlier, are
    // destroyed on return.
    link.RequestTermination();
    WaitUntil([&] { return !link.IsConnected(); });
}

archive::ArchivedEvent Event(int address, const char* when, int key, const QString& holder,
                             const QString& group = QStringLiteral("Ключ Верен")) {
    archive::ArchivedEvent event;
    event.address = address;
    // The stamp simply repeats the address, which gives every event of one controller a distinct
    // record.
    event.stamp = static_cast<std::uint32_t>(address);
    event.occurredAt = QString::fromLatin1(when);
    event.code = 1;
    event.keyNumber = key;
    event.group = group;
    event.event = QStringLiteral("Верен Ключ от вън");
    event.holder = holder;
    return event;
}

class ArchiveWindowTest : public ::testing::Test {
protected:
    // Fills a fresh database through one archive object, then opens it again through the
    // connection that the window uses. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        url = QStringLiteral("sqlite:") + folder.filePath(QStringLiteral("archive.sqlite"));
        archive::EventArchive archive;
        QString error;
        ASSERT_TRUE(archive.Open(url, &error)) << error.toStdString();
        // Three events belong to Иван Петров with key 42, one of them in February so that a March
        // search has something to leave out. One is Мария's, and the last has neither key nor
        // holder but a group of its own.
        ASSERT_TRUE(
            archive.Store(QStringLiteral("Север"), NorthGate,
                          {Event(1, "2025-02-27 08:00:00", 42, QStringLiteral("Иван Петров")),
                           Event(2, "2025-03-01 08:00:00", 42, QStringLiteral("Иван Петров")),
                           Event(3, "2025-03-01 17:00:00", 42, QStringLiteral("Иван Петров")),
                           Event(4, "2025-03-03 08:00:00", 7, QStringLiteral("Мария")),
                           Event(5, "2025-03-04 08:00:00", 0, QString(), QStringLiteral("Врата"))},
                          &error))
            << error.toStdString();
        // Address 1 and key 42 occur again at another controller under another name, so neither
        // identifies a record or a person by itself.
        ASSERT_TRUE(archive.Store(QStringLiteral("Склад"), Warehouse,
                                  {Event(1, "2025-03-02 09:00:00", 42, QStringLiteral("Георги"))},
                                  &error));
        ASSERT_TRUE(connection.OpenUrl(url, &error)) << error.toStdString();
        window.Execute();
    }

    QStringList Column(int column) {
        QStringList texts;
        for (int row = 0; row < window.Results().rowCount(); ++row)
            texts << window.Results().index(row, column).data().toString();
        return texts;
    }

    // The order matters for destruction: the window goes before the connection it refers to, and
    // the connection closes the database before the temporary folder is deleted.
    dialogs::ScriptedDialogs dialogs;
    dialogs::ScopedDialogs scoped{dialogs};
    QTemporaryDir folder;
    QString url;
    ArchiveConnection connection;
    ArchiveWindow window{connection};
};

TEST_F(ArchiveWindowTest, SearchesByHolderAndMonthAndDrawsTheDays) {
    EXPECT_EQ(window.UrlEdit->text(), url);
    QStringList sites;
    for (int n = 0; n < window.SiteBox->count(); ++n)
        sites << window.SiteBox->itemText(n);
    // The blank first entry stands for no restriction by site.
    EXPECT_EQ(sites, (QStringList{"", "Север", "Склад"}));

    // Typed in small letters, the name must still match "Иван Петров", so the comparison ignores
    // case for Cyrillic too.
    Type(window.HolderEdit, QStringLiteral("иван петров"));
    // A bare month means its first day in the "from" field and its last day in the "to" field. Of
    // this holder's three events, the one on 27 February drops out and the two on 1 March remain.
    Type(window.FromEdit, QStringLiteral("2025-03"));
    Type(window.ToEdit, QStringLiteral("2025-03"));
    QTest::keyClick(window.ToEdit, Qt::Key_Return);
    EXPECT_EQ(Column(ArchiveColumnTime),
              (QStringList{"01.03.2025 08:00:00", "01.03.2025 17:00:00"}));
    EXPECT_EQ(Column(ArchiveColumnController),
              (QStringList(2, QStringLiteral("A100-0100, 2019-04-15, ОТК 7"))));
    EXPECT_EQ(window.ResultLabel->text(), QStringLiteral("Намерени събития: 2"));
    // All of March, the silent days too.
    ASSERT_EQ(window.Chart->Days().size(), 31u);
    EXPECT_EQ(window.Chart->Days().front().events, 2);
    // The summary follows from the days: two events, both on 1 March, leave 31 - 1 = 30 days
    // without any.
    const QString description = window.Chart->accessibleDescription();
    EXPECT_TRUE(description.startsWith(QStringLiteral(
        "От 2025-03-01 до 2025-03-31: 2 събития за 31 дни; най-много 2 на 2025-03-01; дни без "
        "събития: 30.")))
        << description.toStdString();
    EXPECT_TRUE(description.contains(QStringLiteral("2025-03-02: 0")));
    // The summary is also shown in words beside the chart.
    EXPECT_EQ(window.ChartLabel->text(),
              QStringLiteral("Събития по дни: От 2025-03-01 до 2025-03-31: 2 събития за 31 дни; "
                             "най-много 2 на 2025-03-01; дни без събития: 30."));
    EXPECT_EQ(window.ChartLabel->buddy(), window.Chart);

    // A part of the name is enough.
    window.FromEdit->clear();
    // With both dates cleared the February event counts again, so the partial name finds three
    // rows instead of two.
    window.ToEdit->clear();
    window.HolderEdit->clear();
    Type(window.HolderEdit, QStringLiteral("петр"));
    window.SearchButton->click();
    EXPECT_EQ(Column(ArchiveColumnHolder), QStringList(3, QStringLiteral("Иван Петров")));
    EXPECT_TRUE(window.HolderEdit->toolTip().contains(QStringLiteral("Част от името")));

    // Group and site narrow a search without a holder.
    window.HolderEdit->clear();
    // Only the event without a holder is in this group, so one row is left.
    window.GroupBox->setCurrentText(QStringLiteral("Врата"));
    window.SearchButton->click();
    EXPECT_EQ(Column(ArchiveColumnTime), QStringList{"04.03.2025 08:00:00"});
    // The first entry lifts the group restriction; otherwise the site search below would look for
    // "Врата" in a site that has none.
    window.GroupBox->setCurrentIndex(0);
    Type(window.SiteBox->lineEdit(), QStringLiteral("Склад"));
    window.SearchButton->click();
    EXPECT_EQ(Column(ArchiveColumnHolder), QStringList{"Георги"});
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

TEST_F(ArchiveWindowTest, ShowsAKeyHoldersHistoryFromAnyOfTheirRows) {
    // The open-ended date leaves the rows of 3 and 4 March, which puts Мария's in row 0. No row is
    // current after the search, so the history button asks for one.
    Type(window.FromEdit, QStringLiteral("2025-03-03"));
    window.SearchButton->click();
    window.HistoryButton->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Изберете ред с притежателя, чиято история търсите."});
    dialogs.clear();
    window.ResultsGrid->setCurrentIndex(window.Results().index(0, ArchiveColumnHolder));
    EXPECT_EQ(window.Results().index(0, ArchiveColumnHolder).data().toString(),
              QStringLiteral("Мария"));
    // The history search replaces the filter: the holder of the chosen row goes into the name
    // field and the starting date is removed.
    window.HistoryButton->click();
    EXPECT_EQ(window.HolderEdit->text(), QStringLiteral("Мария"));
    EXPECT_TRUE(window.FromEdit->text().isEmpty());
    EXPECT_EQ(Column(ArchiveColumnTime), QStringList{"03.03.2025 08:00:00"});

    // Ivan's history, every date, from a row of his key.
    window.HolderEdit->clear();
    Type(window.KeyEdit, QStringLiteral("42"));
    window.SearchButton->click();
    // Key 42 was used by two people at two controllers: three rows of Иван Петров and one of
    // Георги.
    ASSERT_EQ(window.Results().rowCount(), 4);
    window.ResultsGrid->setCurrentIndex(window.Results().index(0, 0));
    // History goes by the holder's name and not by the key, so Георги's row drops out and three of
    // the four remain.
    window.HistoryButton->click();
    EXPECT_EQ(Column(ArchiveColumnTime),
              (QStringList{"27.02.2025 08:00:00", "01.03.2025 08:00:00", "01.03.2025 17:00:00"}));
}

TEST_F(ArchiveWindowTest, RefusesWhatIsNoDateOrKeyAndOpensAnotherArchive) {
    Type(window.FromEdit, QStringLiteral("31.03.2025"));
    window.SearchButton->click();
    // The bad date is removed before the bad key is tried, so each search has a single fault and
    // gives a single message.
    window.FromEdit->clear();
    Type(window.KeyEdit, QStringLiteral("4x"));
    window.SearchButton->click();
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"„31.03.2025“ не е дата: въведете ГГГГ-ММ-ДД (например 2025-03-31) "
                           "или ГГГГ-ММ за цял месец",
                           "Номерът на ключа трябва да е цяло число от 0 до 65535, а е „4x“."}));
    dialogs.clear();

    // Another archive; a URL it cannot open leaves the one in use, and is not remembered.
    const QString remembered = folder.filePath(QStringLiteral("config/archive.ini"));
    // The file is named after the first archive was opened, so it does not exist until another
    // archive opens successfully.
    connection.RememberIn(remembered);
    window.UrlEdit->clear();
    Type(window.UrlEdit, QStringLiteral("mysql://host/db"));
    window.OpenButton->click();
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(connection.Url(), url);
    EXPECT_FALSE(QFile::exists(remembered));
    window.UrlEdit->clear();
    const QString other = QStringLiteral("sqlite:") + folder.filePath(QStringLiteral("b.sqlite"));
    Type(window.UrlEdit, other);
    // Return in the address field does the same as the open button.
    QTest::keyClick(window.UrlEdit, Qt::Key_Return);
    EXPECT_EQ(connection.Url(), other);
    // The next start opens the archive opened last.
    ArchiveConnection nextStart;
    nextStart.RememberIn(remembered);
    EXPECT_EQ(nextStart.Url(), other);
    // The newly opened database is empty, so the list of sites shrinks to its blank entry.
    EXPECT_EQ(window.SiteBox->count(), 1);
    // "4x" is still in the key field and would have the search refused before it reached the new
    // archive.
    window.KeyEdit->clear();
    window.SearchButton->click();
    EXPECT_EQ(window.Results().rowCount(), 0);
    EXPECT_EQ(window.Chart->accessibleDescription(), QStringLiteral("Няма събития с дата."));
}

TEST_F(ArchiveWindowTest, FitsTheScreenAndNamesItsFieldsForAScreenReader) {
    EXPECT_LE(window.frameGeometry().width(), 1366);
    // Every column in view: "Име" needs no scrolling, and the group is shown whole.
    window.show();
    const QHeaderView* header = window.ResultsGrid->horizontalHeader();
    // length() is the sum of the column widths, so this holds when all columns fit into the
    // visible part of the grid.
    EXPECT_LE(header->length(), window.ResultsGrid->viewport()->width());
    EXPECT_FALSE(window.ResultsGrid->horizontalScrollBar()->isVisible());
    EXPECT_GE(header->sectionSize(ArchiveColumnHolder), 150);
    const QFontMetrics metrics(window.ResultsGrid->font());
    // The longest group text is measured in the grid's own font, with 6 pixels added for the
    // cell's margins, so the check follows the font in use.
    EXPECT_GE(header->sectionSize(ArchiveColumnGroup),
              metrics.horizontalAdvance(QStringLiteral("Програмиране през компютър")) + 6);
    EXPECT_LE(window.frameGeometry().height(), 768 - 40);
    EXPECT_LE(window.minimumSizeHint().width(), 1366);
    // The fields are of different widget classes, so the list names their common base type to let
    // one loop check them.
    for (QWidget* field : std::initializer_list<QWidget*>{
             window.UrlEdit, window.SiteBox, window.KeyEdit, window.HolderEdit, window.FromEdit,
             window.ToEdit, window.GroupBox, window.ResultsGrid, window.Chart})
        EXPECT_FALSE(field->accessibleName().isEmpty()) << field->objectName().toStdString();
    EXPECT_EQ(window.Chart->accessibleName(), QStringLiteral("Събития по дни"));
}

} // namespace
} // namespace zrt::events::test
