// The visit's chain of chains on the real link against zrt-sim: every part read on every run
// (a part's chain that still holds an earlier run is not taken as read), and a run ended early
// says which parts it did not read.
#include "SimProcess.h"
#include "cli/ChainRunner.h"
#include "cli/ControllerSession.h"
#include "settings/DataFolder.h"
#include "visit/core/HeadlessVisit.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zrt::visit {
namespace {

class VisitChainTest : public ::testing::Test {
protected:
    void Open(const QStringList& simArguments) {
        sim_ = std::make_unique<testsim::SimProcess>(simArguments + QStringList{"--no-pacing"});
        ASSERT_TRUE(sim_->IsReady()) << sim_->ErrorText().toStdString();
        QString error;
        settings::PrepareDataFolder(folder_.path(), &error);
        cli::ControllerSession::Options options;
        options.port = sim_->LinkPath();
        options.settingsFile = folder_.filePath(QStringLiteral("settings.ini"));
        ASSERT_EQ(session_.OpenLine(options), cli::ExitOk) << session_.Error().toStdString();
        ASSERT_EQ(session_.Identify(), cli::ExitOk) << session_.Error().toStdString();
        visit_ = std::make_unique<HeadlessVisit>(session_.Link(), session_.LinkGuard(),
                                                 session_.Active(), events::NameLookup{}, 3);
    }

    // The commands the run sent.
    int Run() {
        const link::CommHistory& history = session_.Link().History();
        const int first = history.Count();
        cli::ChainRunner runner(session_);
        VisitChain& chain = visit_->Chain();
        if (!runner.Run([&] { chain.Start({}); }, [&] { return chain.Finished(); }))
            chain.Stop(runner.Problem());
        int sent = 0;
        for (int line = first; line < history.Count(); ++line)
            sent += history.Line(line).startsWith(QStringLiteral("SendOut")) ? 1 : 0;
        return sent;
    }

    QTemporaryDir folder_;
    std::unique_ptr<testsim::SimProcess> sim_;
    cli::ControllerSession session_;
    std::unique_ptr<HeadlessVisit> visit_;
};

TEST_F(VisitChainTest, EveryRunReadsEveryPartAgain) {
    Open({"--keys", "7", "--events", "30"});
    // Clock 1, problems 1, maintenance 33, keys 1, events 1 + 4, parameters 7, functions 2.
    const int expected = 50;
    for (int run = 1; run <= 3; ++run) {
        EXPECT_EQ(Run(), expected) << "run " << run;
        const VisitReading& reading = visit_->Chain().Reading();
        EXPECT_TRUE(reading.notRead.empty()) << "run " << run;
        EXPECT_TRUE(reading.clock && reading.problems && reading.maintenance && reading.keys &&
                    reading.events && reading.parameters && reading.functions)
            << "run " << run;
        EXPECT_EQ(reading.keys->total, 7);
        EXPECT_EQ(reading.events->pointer, 30);
        EXPECT_EQ(reading.events->last.size(), 3u);
    }
}

TEST_F(VisitChainTest, AStoppedRunNamesThePartsItDidNotRead) {
    Open({});
    VisitChain& chain = visit_->Chain();
    ASSERT_TRUE(chain.Start({}));
    chain.Stop(QStringLiteral("прекъснато"));
    const VisitReading& reading = chain.Reading();
    ASSERT_EQ(reading.notRead.size(), VisitParts.size());
    EXPECT_EQ(reading.notRead.front().part, VisitPart::Clock);
    EXPECT_EQ(reading.notRead.front().reason, QStringLiteral("прекъснато"));
    EXPECT_EQ(reading.notRead.back().reason, QStringLiteral("прегледът спря преди тази част"));
    // A later run of one part keeps what the stopped run said of the others.
    cli::ChainRunner runner(session_);
    ASSERT_TRUE(runner.Run([&] { chain.Start(chain.Reading(), {VisitPart::Keys}); },
                           [&] { return chain.Finished(); }));
    EXPECT_TRUE(chain.Reading().keys.has_value());
    EXPECT_EQ(chain.Reading().notRead.size(), VisitParts.size() - 1);
}

} // namespace
} // namespace zrt::visit
