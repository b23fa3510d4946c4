// zrt archive push: stores what waits in the event journal (records the controller handed out
// that no archive took yet) into the archive, and says what is left.
#include "cli/ArchiveJournalCommands.h"

#include "archive/EventArchive.h"
#include "archive/EventJournal.h"
#include "cli/ArchiveOption.h"
#include "events/core/JournalPush.h"

namespace zrt::cli {

ExitStatus RunArchivePush(const CommandContext& context) {
    archive::EventJournal journal(archive::EventJournal::DefaultPath());
    archive::EventArchive archive;
    QString error;
    if (!archive.Open(ArchiveUrl(context.parser), &error)) {
        const std::optional<std::vector<archive::JournalRecord>> pending = journal.Pending(&error);
        if (pending && !pending->empty())
            context.Warn(events::JournalWaitingText(journal, static_cast<int>(pending->size())));
        return context.Fail(ExitFileError, error);
    }
    const events::JournalPush push = events::PushJournal(journal, archive);
    if (context.json)
        context.PrintJson(QJsonObject{{"journal", journal.Path()},
                                      {"waiting", push.waiting},
                                      {"archive", archive.DisplayUrl()},
                                      {"added", push.stored.added},
                                      {"alreadyThere", push.stored.alreadyThere},
                                      {"left", push.left}});
    else
        context.Print(events::JournalPushText(journal, push, archive.DisplayUrl()));
    if (!push.error.isEmpty())
        return context.Fail(ExitFileError, push.error);
    return ExitOk;
}

} // namespace zrt::cli
