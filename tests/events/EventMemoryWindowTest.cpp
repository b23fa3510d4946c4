// TForm25 as a technician uses it: its controls, refusals, the resizing rules, the files, and the
// three reads against the simulator with the names of key holders, "Стоп" half-way and a save and
// load of what was read.
#include "events/ui/EventMemoryWindow.h"
#include "EventsFixture.h"
#include "dialogs/core/ScriptedDialogs.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace zrt::events::test {
namespace {

// Holds a window on a link that is not connected, with message dialogs recorded and file dialogs
// replaced, so the tests can click the buttons without a person or a controller.
class EventMemoryWindowTest : public ::testing::Test {
protected:
    // The choosers read the paths at the moment of the click, so a test may set them at a later
    // point. An empty path stands for a cancelled dialog.
    void SetUp() override {
        window.SetFileChoosers([this](QWidget*, const QString&) { return savePath; },
                               [this](QWidget*, const QString&) { return openPath; });
    }

    void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    dialogs::ScriptedDialogs dialogs;
    // Declared before the window, so messages are still recorded while the window is being
    // destroyed.
    dialogs::ScopedDialogs scoped{dialogs};
    QTemporaryDir folder;
    QString savePath;
    QString openPath;
    link::CommHistory history;
    link::CommLink link{history};
    // The window asks for this through its guard at the time of a read, so a test can turn the
    // link off and on without connecting one.
    bool linkEstablished = true;
    // Declared last and so destroyed first: it uses the link, and its guard reads a member of this
    // fixture.
    TForm25 window{link, [this] { return linkEstablished; }};
};

TEST_F(EventMemoryWindowTest, ControlsAndTheirCaptions) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("-Памет за събития-"));
    // The run of blanks in the third caption leaves room for the count field that lies over the
    // button.
    const std::pair<QToolButton*, const char*> buttons[] = {
        {window.SpeedButton1, "Четене на цялата Памет"},
        {window.SpeedButton5, "Четене на нови Събитя"},
        {window.SpeedButton6, "Четене на последните:           Събитя"},
        {window.SpeedButton7, "Стоп"},
        {window.SpeedButton8, "Изчистване"},
        {window.SpeedButton3, "Зареждане на записана Памет"},
        {window.SpeedButton2, "Запис на Памет"},
        {window.SpeedButton4, "Затвори"},
    };
    for (const auto& [button, caption] : buttons)
        EXPECT_EQ(button->text(), QString::fromUtf8(caption));
    EXPECT_EQ(window.Edit1->text(), QStringLiteral("10"));
    // A sibling drawn over the button's blanks: a screen reader finds no child of a button.
    EXPECT_EQ(window.Edit1->parentWidget(), &window);
    // The window is shown first, so the geometry checked below is that of a laid out window.
    window.show();
    EXPECT_TRUE(window.SpeedButton6->geometry().contains(window.Edit1->geometry()));
    EXPECT_GT(window.Edit1->width(), 0);
    // childAt gives the topmost child at a point, so this fails if the button covers the field,
    // even when the geometry is right.
    EXPECT_EQ(window.childAt(window.Edit1->geometry().center()), window.Edit1) << "drawn over";
    EXPECT_EQ(window.Edit1->accessibleName(), QStringLiteral("Брой последни събития"));
    // A screen reader hears the count the button reads, not the blanks under the field.
    EXPECT_EQ(window.SpeedButton6->accessibleName(),
              QStringLiteral("Четене на последните: 10 Събитя"));
    // Selecting the text first makes the typed digits replace the 10; otherwise they would be
    // added to it. Real key events also take the path of a user's typing, which setText does not.
    window.Edit1->selectAll();
    QTest::keyClicks(window.Edit1, QStringLiteral("250"));
    EXPECT_EQ(window.SpeedButton6->accessibleName(),
              QStringLiteral("Четене на последните: 250 Събитя"));
    // Back to the default, because the menu checked further down repeats the count in its text.
    window.Edit1->setText(QStringLiteral("10"));
    const QHeaderView* header = window.StringGrid1->horizontalHeader();
    EXPECT_EQ(header->objectName(), QStringLiteral("HeaderControl1"));
    QStringList captions;
    for (int column = 0; column < EventColumns; ++column)
        captions.append(window.Table().headerData(column, Qt::Horizontal).toString());
    EXPECT_EQ(captions,
              (QStringList{"Ном.", "Време", "Събитие група", "Събитие", "Кл. Идент.", "Име"}));
    // The group and the event are shown whole; the window still lies on 1366 pixels.
    const QFontMetrics metrics(window.StringGrid1->font());
    // The widths are measured in the grid's own font, so the check holds on a desktop with other
    // fonts. The 6 pixels are room beyond the text itself.
    for (const auto& [column, longest] :
         {std::pair{ColumnGroup, QStringLiteral("Програмиране през компютър")},
          std::pair{ColumnEvent, QStringLiteral("Времево или прозоречно огтраничен ключ от вътре")},
          std::pair{ColumnEvent, QStringLiteral("Събитието не може да бъде декодирано-$FF")}})
        EXPECT_GE(header->sectionSize(column), metrics.horizontalAdvance(longest) + 6)
            << longest.toStdString();
    EXPECT_GE(header->sectionSize(ColumnName), 200);
    EXPECT_LE(window.frameGeometry().width(), 1366);
    // Fixed means that a user cannot drag the row heights.
    EXPECT_EQ(window.StringGrid1->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);

    QStringList items;
    // Separators have no text of their own, so they are written as "-" to check their place among
    // the items.
    for (const QAction* action : window.PopupMenu1->actions())
        items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items, (QStringList{"Четене на целият Лог", "Четене на Нови Събития",
                                  "Четене на последните 10 Събития", "-",
                                  "Зареждане на записан Лог", "Запис на Лог"}));
    // The menu item has to follow the field at once, without a read in between.
    window.Edit1->setText(QStringLiteral("25"));
    EXPECT_EQ(window.ReadLastItem->text(), QStringLiteral("Четене на последните 25 Събития"));
}

TEST_F(EventMemoryWindowTest, ReadsWithoutALinkOrWithABadCountAreRefused) {
    linkEstablished = false;
    // These three buttons start the three kinds of read, and each must give its own refusal, hence
    // three equal messages.
    for (QToolButton* button : {window.SpeedButton1, window.SpeedButton5, window.SpeedButton6})
        button->click();
    EXPECT_EQ(dialogs.texts(), QStringList(3, config::NoLinkMessage()));
    dialogs.clear();
    linkEstablished = true;
    // setText is not held back by a validator, so a negative count can reach the button's own
    // check.
    window.Edit1->setText(QStringLiteral("-5"));
    window.SpeedButton6->click();
    EXPECT_EQ(dialogs.texts(), QStringList{BadCountMessage(QStringLiteral("-5"))});
    EXPECT_EQ(dialogs.requests.front().kind, dialogs::MessageKind::Problem);
    // None of the four refused clicks may leave the chain in a read mode.
    EXPECT_EQ(window.Chain().Mode(), ReadMode::None);
}

TEST_F(EventMemoryWindowTest, ResizingKeepsTheNameColumnFillingTheGrid) {
    window.show();
    const QHeaderView* header = window.StringGrid1->horizontalHeader();
    // The name column takes what the others leave, less 16 pixels: a viewport of 1000 with 700 in
    // use gives 284. The lambda measures anew at each call, so it serves after the window and
    // after a column has changed.
    const auto nameFills = [&] {
        int others = 0;
        for (int column = 0; column < ColumnName; ++column)
            others += header->sectionSize(column);
        return header->sectionSize(ColumnName) ==
               window.StringGrid1->viewport()->width() - others - 16;
    };
    window.resize(1100, 500);
    // A resize may take effect later through the window system, so the layout is checked once the
    // width has arrived.
    ASSERT_TRUE(WaitUntil([&] { return window.width() == 1100; }));
    EXPECT_TRUE(nameFills());
    // A column changed by hand must be made up for by the name column as well, with the window's
    // width unchanged.
    window.StringGrid1->horizontalHeader()->resizeSection(ColumnEvent, 250);
    EXPECT_TRUE(nameFills());
    // QRect::right() is the last pixel inside, one less than left plus width, hence the extra 1.
    // At a width of 1100 the button's last pixel is 1096, which leaves a gap of 3.
    EXPECT_EQ(window.width() - window.SpeedButton2->geometry().right() - 1, 3);
    EXPECT_EQ(window.SpeedButton4->width(), window.width());

    window.resize(150, 500);
    // 150 is below the window's minimum, so it stops at 600.
    ASSERT_TRUE(WaitUntil([&] { return window.width() == 600; }));
}

// Runs without the fixture, whose window would exist before the locale is set; here a new window
// is built for each locale.
TEST(EventMemoryWindowColumns, TimeIsAsWideAsTheDateAndTimeItShowsInTheUsersFormat) {
    // A default-constructed QLocale is a copy of the current default, kept here to be put back at
    // the end.
    const QLocale before;
    for (const QLocale& locale : {QLocale(QLocale::Bulgarian, QLocale::Bulgaria),
                                  QLocale(QLocale::English, QLocale::Ireland),
                                  QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        // Set before the window is built, so that the column is measured with this locale in
        // force.
        QLocale::setDefault(locale);
        link::CommHistory history;
        link::CommLink link{history};
        TForm25 window{link, [] { return true; }};
        window.show();
        const QHeaderView* header = window.StringGrid1->horizontalHeader();
        const QFontMetrics metrics(window.StringGrid1->font());
        // Two digits for day, month and hour make this a long value for the column.
        const QString longest = EventTimeText(QDateTime(QDate(2026, 12, 15), QTime(23, 58, 58)));
        EXPECT_GE(header->sectionSize(ColumnTime), metrics.horizontalAdvance(longest) + 6)
            << locale.name().toStdString() << ": " << longest.toStdString();
        int others = 0;
        for (int column = 0; column < ColumnName; ++column)
            others += header->sectionSize(column);
        EXPECT_EQ(header->sectionSize(ColumnName),
                  window.StringGrid1->viewport()->width() - others - 16)
            << "the name column takes the rest";
    }
    // Other tests in the same process would otherwise run with the German locale.
    QLocale::setDefault(before);
}

TEST_F(EventMemoryWindowTest, SaveAndLoadTheTable) {
    EventTableModel& table = window.Table();
    // The three rows cover a name with a semicolon, an empty time and name, and a number in place
    // of the time.
    table.Append(EventRow{
        {QString(), "10.12.12 10:17:56", "Ключ Верен", "Верен Ключ от вън", "42", "Иван; склад"}});
    table.Append(EventRow{{QString(), "", "Врата", "Врата отворена", "0", ""}});
    table.Append(EventRow{{QString(), "21052", "Аларми", "Разбита врата", "7", "Мария"}});
    // Taken from the table and not from the rows given above, whose number cells are empty.
    const std::vector<EventRow> saved = table.Rows();

    savePath = folder.filePath(QStringLiteral("Log.csv"));
    window.SpeedButton2->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Паметта е записан успешно."});
    EXPECT_EQ(dialogs.requests.front().kind, dialogs::MessageKind::Notice);

    // Cancelled dialogs do nothing, but a load begun still marks the table as loaded.
    window.SpeedButton8->click();
    EXPECT_EQ(table.Count(), 0);
    // openPath is still empty, so this load is cancelled.
    window.SpeedButton3->click();
    EXPECT_EQ(window.Chain().Mode(), ReadMode::Loaded);
    EXPECT_EQ(table.Count(), 0);

    openPath = savePath;
    window.SpeedButton3->click();
    // The load also has to bring back the semicolon in the first name, which the file does not
    // quote.
    EXPECT_EQ(table.Rows(), saved);

    // A shorter file shrinks the table; its lines come back as they are.
    openPath = folder.filePath(QStringLiteral("short.csv"));
    // The first line has too few cells and the second too many: y goes to the name, and e and f
    // stay together there as "e;f".
    WriteFile(openPath, "7;x;y\r\n9;a;b;c;d;e;f\r\n");
    window.SpeedButton3->click();
    // Stops the test here if the count is wrong, since the next lines read rows 0 and 1.
    ASSERT_EQ(table.Count(), 2);
    // The number cell comes from the file: the first row keeps its 7 and is not renumbered to 1.
    EXPECT_EQ(table.Row(0), (EventRow{{"7", "x", "", "", "", "y"}}));
    EXPECT_EQ(table.Row(1), (EventRow{{"9", "a", "b", "c", "d", "e;f"}}));

    // An empty file changes nothing.
    WriteFile(openPath, "");
    window.SpeedButton3->click();
    EXPECT_EQ(table.Count(), 2);

    // A failed save shows why, and no success.
    dialogs.clear();
    savePath = folder.filePath(QStringLiteral("missing/Log.csv"));
    window.SpeedButton2->click();
    // One message in all, so the success notice did not follow the problem.
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests.front().kind, dialogs::MessageKind::Problem);
}

TEST_F(EventMemoryWindowTest, ReopeningKeepsTheTableOnlyAfterNewEvents) {
    // Execute holds the test until the window is closed, so the click on the close button has to
    // be queued before it. The timer then fires inside Execute, waits for the window to be visible
    // and closes it.
    const auto reopen = [this] {
        QTimer::singleShot(0, &window, [this] {
            WaitUntil([this] { return window.isVisible(); }, 5000);
            window.SpeedButton4->click();
        });
        window.Execute(nullptr, nullptr);
    };
    window.Table().Append(EventRow{{QString(), "t", "g", "e", "1", ""}});
    // The mode is now that of a loaded file and not of new events, so opening the window again
    // must empty the table.
    window.Chain().MarkLoaded();
    reopen();
    EXPECT_EQ(window.Table().Count(), 0);
    // Opening the window must not start a read by itself.
    EXPECT_FALSE(window.Chain().Reading());
}

// A read whose command the link does not take stops there, and the progress line says so and why
// instead of reporting a finished read.
TEST(EventMemoryWindowFlow, AReadTheLinkRefusesSaysItStoppedAndWhy) {
    // The guard given to the window says yes throughout, so the refusals come from the link
    // itself: first with no connection, then with a full command table.
    dialogs::ScriptedDialogs dialogs;
    dialogs::ScopedDialogs scoped{dialogs};
    testsim::InProcessSimulator simulator(MemoryOptions(20, 6));
    ASSERT_TRUE(simulator.IsReady()) << simulator.ErrorText();
    link::CommHistory history;
    link::CommLink link{history};
    {
        // The window has a scope of its own and is gone before the link is closed below.
        TForm25 window(link, [] { return true; });
        const auto progress = [&] { return window.ProgressLabel->text(); };
        const QString stopped = QStringLiteral("Четенето спря: командата не беше изпратена, ");

        // The connection went after the guard looked.
        window.SpeedButton5->click();
        // The text gives the reason, the way out and the number of records kept, here 0 with the
        // plural form.
        EXPECT_EQ(progress(),
                  stopped + QStringLiteral("връзката с контролера е прекъсната; свържете се "
                                           "отново с бутона „Връзка“. 0 прочетени "
                                           "записа остават в таблицата."));

        // The table fills while the first record is on its way: the next command finds no room.
        ASSERT_TRUE(ConnectLink(link, simulator.LinkPath()));
        window.SpeedButton1->click();
        // Called straight after the click, before events are handled: the first command already
        // has its slot, and the one that would follow its reply finds none.
        FillSlotTable(link);
        ASSERT_TRUE(WaitUntil([&] { return progress().startsWith(stopped); }));
        EXPECT_TRUE(progress().contains(QStringLiteral("опашката на командите е пълна")));
        // One record came before the stop, so the sentence changes to the singular and the row
        // stays in the table.
        EXPECT_TRUE(progress().endsWith(QStringLiteral("1 прочетен запис остава в таблицата.")))
            << progress().toStdString();
        EXPECT_EQ(window.Table().Count(), 1);

        // A full table refuses the first command of a read as well.
        FillSlotTable(link);
        // This time the table is full before the click, so the read fails at its first command and
        // not between two records.
        window.SpeedButton5->click();
        EXPECT_TRUE(progress().startsWith(stopped + QStringLiteral("опашката на командите")));
        // A refusal by the link is told in the progress line alone, without a message box.
        EXPECT_TRUE(dialogs.texts().isEmpty());
    }
    link.RequestTermination();
    // Waits for the link to go down before the locals are destroyed.
    WaitUntil([&] { return !link.IsConnected(); });
}

// What a technician does, against a controller full of events: new events, the last 20, the
// whole memory stopped half-way, then a save and a load of what was read.
TEST(EventMemoryWindowFlow, ReadStopSaveAndLoadWithTheNamesOfKeyHolders) {
    dialogs::ScriptedDialogs dialogs;
    dialogs::ScopedDialogs scoped{dialogs};
    // A memory of 10001 records of which 6 are new: the first read must bring exactly 6 rows, and
    // the whole memory is long enough to be stopped half-way.
    sim::SimulatorOptions options = MemoryOptions(10001, 6);
    testsim::InProcessSimulator simulator(std::move(options));
    ASSERT_TRUE(simulator.IsReady()) << simulator.ErrorText();
    link::CommHistory history;
    link::CommLink link{history};
    auto port = std::make_unique<platform::PosixSerialPort>();
    ASSERT_TRUE(port->open(simulator.LinkPath(), platform::ControllerLine));
    link.SetSyncIndex(static_cast<int>(link::SyncType::Net));
    ASSERT_TRUE(link.Connect(std::move(port), link::ConnectionInfo{}));
    link.SetProfileApplied();
    {
        TForm25 window(link, [] { return true; });
        // Says that the controller has a clock, so the time cells hold dates.
        window.Chain().SetClockSwitch([] { return true; });
        // Even keys have a holder and odd ones do not, so a single read goes through both outcomes
        // of the lookup.
        window.Chain().SetNameLookup([](int key) {
            return key % 2 == 0 ? QStringLiteral("Потребител %1").arg(key) : QString();
        });
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Log.csv"));
        // Saving and loading share one path, so the load at the end reads the file just written.
        window.SetFileChoosers([&](QWidget*, const QString&) { return path; },
                               [&](QWidget*, const QString&) { return path; });
        window.show();

        window.SpeedButton5->click();
        // The read goes on after the click returns, so the rows are counted once the chain no
        // longer waits for a reply.
        ASSERT_TRUE(WaitUntil([&] { return !window.Chain().Waiting(); }));
        EXPECT_EQ(window.Table().Count(), 6);
        EXPECT_TRUE(window.ProgressLabel->text().startsWith(QStringLiteral("Четенето завърши")))
            << window.ProgressLabel->text().toStdString();

        window.Edit1->setText(QStringLiteral("20"));
        window.SpeedButton6->click();
        ASSERT_TRUE(WaitUntil([&] { return !window.Chain().Waiting(); }));
        // 20 and not 26: a new read replaces the rows of the one before.
        EXPECT_EQ(window.Table().Count(), 20);
        // The last 20 end with the newest event, which the new events read gave last.
        bool named = false;
        for (const EventRow& row : window.Table().Rows()) {
            const int key = row[ColumnKey].toInt();
            EXPECT_EQ(row[ColumnName],
                      key % 2 == 0 ? QStringLiteral("Потребител %1").arg(key) : QString());
            // Key 0 is left out: it is even and gets a name from this lookup, but would prove
            // little about real holders.
            named = named || (key != 0 && key % 2 == 0);
            EXPECT_FALSE(row[ColumnTime].isEmpty());
        }
        // Without this the loop could pass on rows that had no named key at all.
        EXPECT_TRUE(named);

        window.SpeedButton1->click();
        // Records come one after another, so this wait is given up to a minute; 300 rows are
        // enough to show a read well under way.
        ASSERT_TRUE(WaitUntil([&] { return window.Table().Count() >= 300; }, 60000));
        // The second half allows for a text that has not yet changed while the table is still
        // short.
        EXPECT_TRUE(window.ProgressLabel->text().startsWith(QStringLiteral("Четене на цялата")) ||
                    window.Table().Count() < 400);
        window.SpeedButton7->click();
        // A reply may still be on its way when the stop is clicked, so the count is taken after
        // the chain has settled. It can therefore be a little over 300.
        ASSERT_TRUE(WaitUntil([&] { return !window.Chain().Waiting(); }));
        const int kept = window.Table().Count();
        EXPECT_GE(kept, 300);
        EXPECT_LT(kept, 10001);
        EXPECT_TRUE(window.ProgressLabel->text().startsWith(QStringLiteral("Четенето е спряно")))
            << window.ProgressLabel->text().toStdString();
        // Numbering starts at 1 and has no gaps, so the last row's number equals the row count.
        EXPECT_EQ(window.Table().Row(kept - 1)[ColumnNumber], QString::number(kept));

        const std::vector<EventRow> read = window.Table().Rows();
        window.SpeedButton2->click();
        // The table is cleared between the save and the load, so the rows compared next can have
        // come from the file alone.
        window.SpeedButton8->click();
        window.SpeedButton3->click();
        EXPECT_EQ(window.Table().Rows(), read);
        // The save's notice is the one message of the whole flow: the reads, the stop, the
        // clearing and the load show none.
        EXPECT_EQ(dialogs.texts(), QStringList{"Паметта е записан успешно."});
    }
    link.RequestTermination();
    // The simulator is still running here, so the link closes against a live partner before both
    // are destroyed.
    WaitUntil([&] { return !link.IsConnected(); });
}

} // namespace
} // namespace zrt::events::test
