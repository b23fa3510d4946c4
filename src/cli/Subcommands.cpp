/*
 * Keeps the table of the tool's subcommands and looks a command up in it by name. A row joins the
 * words a user reads (description, argument line, examples) with what the program needs to run the
 * command: a function giving its options, the function that does the work, whether it talks to a
 * controller, and the exit statuses it can end with. RunZrt finds the row with FindSubcommand,
 * builds its parser from the row's options and then calls the row's run function. The table is
 * built on first use and stays unchanged until the program ends.
 */
#include "cli/Commands.h"

namespace zrt::cli {

namespace {

// The statuses every command that talks to a controller can end with.
std::vector<ExitStatus> PortStatuses(std::initializer_list<ExitStatus> more = {}) {
    // A command that needs a controller can fail before its own work starts, on a bad argument, an
    // unopened port or silence on the line, so these four are in the list whatever the caller adds
    // in `more`.
    std::vector<ExitStatus> statuses{ExitOk, ExitBadCommandLine, ExitPortNotOpened, ExitNoAnswer};
    statuses.insert(statuses.end(), more);
    statuses.insert(statuses.end(), {ExitPortBusy, ExitInterrupted, ExitTerminated});
    // The statuses are put together in three pieces, so a caller's extras land in the middle;
    // sorting puts them in the order of their ExitStatus values. For clock, ExitWriteFailed is
    // appended after ExitNoAnswer and then moves to its own place.
    std::sort(statuses.begin(), statuses.end());
    return statuses;
}

// The fields of a row go by position: name, description, argument line, options function, run
// function, needsPort, statuses, examples with one to a line. needsPort decides whether RunZrt
// reads the port, timeout, wait, sync and trace options, so a row with true takes its statuses
// from PortStatuses, while ports, users, archive and fleet, which have false, spell theirs out.
// RunZrt does not compare what a command returns with its row: a new exit status in a command has
// to be added here by hand, as must a new option in the argument line.
std::vector<Subcommand> MakeSubcommands() {
    return {
        {"ports",
         "Серийните портове с описанията им.",
         "[--json]",
         NoOptions,
         RunPorts,
         false,
         {ExitOk, ExitBadCommandLine},
         "zrt ports\nzrt ports --json"},
        {"identify", "Модел, версия, дата на производство, ОТК и вид на линията на контролера.",
         "[--port ПОРТ] [--json]", NoOptions, RunIdentify, true, PortStatuses(),
         "zrt identify --port ttyUSB0\nZRT_PORT=/dev/ttyUSB0 zrt identify --json"},
        {"ping", "Проверка дали контролерът отговаря: вид на линията и време за един обмен.",
         "[--port ПОРТ] [--count N] [--json]", PingOptions, RunPing, true, PortStatuses(),
         "zrt ping --port ttyUSB0\nzrt ping --port ttyUSB0 --count 10 --json"},
        {"clock", "Часовникът на контролера: показване и сверяване (--set).",
         "[--port ПОРТ] [--set now|ГГГГ-ММ-ДДTЧЧ:ММ:СС] [--json]", ClockOptions, RunClock, true,
         PortStatuses({ExitWriteFailed}),
         "zrt clock --port ttyUSB0\nzrt clock --port ttyUSB0 --set now\n"
         "zrt clock --port ttyUSB0 --set 2025-06-20T08:00:00"},
        {"problems", "Проблемите и напомнянията, активни в контролера.", "[--port ПОРТ] [--json]",
         NoOptions, RunProblems, true, PortStatuses(),
         "zrt problems --port ttyUSB0\nzrt problems --port ttyUSB0 --json | jq '.present'"},
        {"maintenance", "Критериите за профилактика и показанията на броячите.",
         "[--port ПОРТ] [--json]", NoOptions, RunMaintenance, true, PortStatuses(),
         "zrt maintenance --port ttyUSB0\nzrt maintenance --port ttyUSB0 --json"},
        {"report", "Прегледът при посещение: констатации, отчет в PDF, данни в JSON.",
         "[--port ПОРТ] [--site ОБЕКТ] [--technician ИМЕ] [--pdf ФАЙЛ] [--events N] "
         "[--archive [АДРЕС]] [--json]",
         ReportOptions, RunReport, true, PortStatuses({ExitFileError}),
         "zrt report --port ttyUSB0\nzrt report --port ttyUSB0 --site \"Северен вход\" "
         "--technician \"Иван Петров\" --pdf visit.pdf\nzrt report --port ttyUSB0 --json"},
        {"keys", "Ключовете: общ брой или списък на позициите със статус и притежател.",
         "count | list [--from N] [--to N] [--users ФАЙЛ] [--port ПОРТ] [--json]", KeysOptions,
         RunKeys, true, PortStatuses({ExitFileError}),
         "zrt keys --port ttyUSB0 count\nzrt keys --port ttyUSB0 list > keys.csv\n"
         "zrt keys --port ttyUSB0 list --from 1 --to 64 --json"},
        {"users",
         "Списъкът с потребители (Users.lst): експорт и импорт във формат CSV или JSON.",
         "export [ФАЙЛ] | import ФАЙЛ [--users ФАЙЛ] [--format csv|json] [--json]",
         UsersOptions,
         RunUsers,
         false,
         {ExitOk, ExitBadCommandLine, ExitFileError},
         "zrt users export Users.csv\nzrt users export --json > users.json\n"
         "zrt users import users.json"},
        {"events", "Четене на паметта за събития във формат CSV, Log.csv или JSON.",
         "(--new | --all | --last N | --since ДАТА) [--output ФАЙЛ [--append]] [--log-csv] "
         "[--users ФАЙЛ] [--port ПОРТ] [--json]",
         EventsOptions, RunEvents, true, PortStatuses({ExitFileError}),
         "zrt events --port ttyUSB0 --new --append --output events.csv\n"
         "zrt events --port ttyUSB0 --last 50 --json | jq -r '.event'\n"
         "zrt events --port ttyUSB0 --since 2025-06-01 --output june.csv"},
        {"config",
         "Настройките на контролера: резервно копие, сравнение с копието, възстановяване.",
         "backup|diff|restore ФАЙЛ [--dry-run] [--force] [--port ПОРТ] [--json]", ConfigOptions,
         RunConfig, true, PortStatuses({ExitDiffers, ExitWriteFailed, ExitFileError}),
         "zrt config --port ttyUSB0 backup site1.json\n"
         "zrt config --port ttyUSB0 diff site1.json --json\n"
         "zrt config --port ttyUSB0 restore site1.json --dry-run"},
        {"archive",
         "Архивът на събитията: търсене, списък на обектите, запис на чакащите в дневника "
         "събития и импорт от файл.",
         "query|sites|push|import ФАЙЛ [--archive АДРЕС] [--site ОБЕКТ] [--key N | --holder ИМЕ] "
         "[--from ДАТА] [--to ДАТА] [--group Г] [--json|--csv]",
         ArchiveOptions,
         RunArchive,
         false,
         {ExitOk, ExitBadCommandLine, ExitFileError},
         "zrt archive sites\n"
         "zrt archive push --archive postgresql://tech@server/zrt\n"
         "zrt archive import --site Север --controller B200-0300 --production-date 2010-05-06 "
         "--qc 7 Log.csv\n"
         "zrt archive query --site \"Северен вход\" --key 42 --from 2026-03 --to 2026-03\n"
         "zrt archive query --archive postgresql://tech@server/zrt --holder \"Иван Петров\" "
         "--json"},
        {"fleet",
         "Всички контролери в архива, най-спешните първи: проблем, просрочено, скоро, без "
         "преглед, наред; при равно състояние по най-близкия срок за акумулатор или "
         "профилактика, после по най-дълго време без сваляне.",
         "[--archive АДРЕС] [--json|--csv]",
         FleetOptions,
         RunFleet,
         false,
         {ExitOk, ExitBadCommandLine, ExitFileError},
         "zrt fleet\nzrt fleet --archive postgresql://office@server/zrt --json | jq -r "
         "'select(.state == \"overdue\") | .site'\nzrt fleet --csv > fleet.csv"},
    };
}

} // namespace

const std::vector<Subcommand>& Subcommands() {
    // A function-local static is initialised once, at the first call, and is not changed
    // afterwards. That is why FindSubcommand may hand out pointers to its elements: they stay
    // valid as long as the program runs.
    static const std::vector<Subcommand> commands = MakeSubcommands();
    return commands;
}

// The result points into the shared table, so the caller must not delete it. RunZrt also calls
// this with an empty name, when the user typed none, and counts on nullptr for it.
const Subcommand* FindSubcommand(const QString& name) {
    for (const Subcommand& command : Subcommands()) {
        // The match is exact and case-sensitive: "Clock" does not find clock, and neither does a
        // shortened "clo".
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

// For commands with no options of their own. Their parser still gets the common ones, which RunZrt
// adds for each command.
QList<QCommandLineOption> NoOptions() {
    return {};
}

} // namespace zrt::cli
