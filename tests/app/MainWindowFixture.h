// A main window as the program builds it, on the offscreen platform: the real link, the real
// settings (in a temporary folder) with the shipped models database, and a scripted dialog
// responder in place of the message dialog.
#pragma once

#include "app/MainWindow.h"
#include "dialogs/core/ScriptedDialogs.h"
#include "link/core/CommHistory.h"
#include "link/core/CommLink.h"
#include "protocol/FrameCodec.h"
#include "settings/ApplicationSettings.h"
#include "settings/DataFolder.h"
#include "settings/ModelsDatabase.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace zrt::app::test {

// Runs the event loop until `done` holds or the time is up; the link's hand-offs need it.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 15000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Lets the event loop run for a while.
inline void Pump(int ms) {
    WaitUntil([] { return false; }, ms);
}

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        settings::SetProgramFolder(folder.path());
        database.ReadSettingsFromIniFile(QStringLiteral(ZRT_TEST_DATA_DIR "/ZRT.ini"));
    }

    // The program's start for these parts: the window (with `port` chosen), then the settings.
    void Start(const QString& port = {}) {
        form = std::make_unique<TForm1>(link, port);
        settings = std::make_unique<settings::TApplicationSettings>(
            folder.filePath(QStringLiteral("settings.ini")), database);
        form->AttachSettings(*settings);
        settings->LoadSettings();
    }

    const MainWindowControls& Controls() const { return form->Controls(); }
    QString LinkPanel() const { return Controls().Panel4->text(); }

    void ClickConnect() { Controls().SpeedButton1->click(); }

    bool WaitForLinkPanel(const QString& text, int timeoutMs = 15000) {
        return WaitUntil([&] { return LinkPanel() == text; }, timeoutMs);
    }

    int CountRequests(const QString& text) const { return dialogs.texts().count(text); }

    static protocol::Bytes IdentificationFrame(std::uint8_t command) {
        return protocol::BuildFrame(command, protocol::DefaultAddress, {0x00});
    }

    // History lines that record the identification command `command` being written.
    int CountSent(std::uint8_t command) const {
        const QString frameHex =
            QString::fromStdString(protocol::BytesToHex(IdentificationFrame(command)));
        int count = 0;
        for (const QString& line : history.Lines()) {
            if (line.startsWith(QStringLiteral("SendOut")) && line.endsWith(":" + frameHex))
                ++count;
        }
        return count;
    }

    // Slots where the identification command `command` waits to be sent.
    int CountPending(std::uint8_t command) const {
        int count = 0;
        for (int slot = 0; slot < link::CommandSlots::Count; ++slot) {
            const link::CommandSlot& row = link.Slots().Slot(slot);
            if (row.status == link::SlotStatus::Pending &&
                row.frame == IdentificationFrame(command))
                ++count;
        }
        return count;
    }

    dialogs::ScriptedDialogs dialogs;
    dialogs::ScopedDialogs scopedDialogs{dialogs};
    QTemporaryDir folder;
    link::CommHistory history;
    link::CommLink link{history};
    settings::ModelsDatabase database;
    std::unique_ptr<settings::TApplicationSettings> settings;
    // Last, so that it goes first: it ends a running connection while the rest still stands.
    std::unique_ptr<TForm1> form;
};

} // namespace zrt::app::test
