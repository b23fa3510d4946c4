#include "cli/CommandHelp.h"

namespace zrt::cli {

namespace {

// The column where descriptions start in the option lists.
constexpr int OptionColumn = 26;

// Where the help's lines are broken, as a terminal of 100 columns shows them whole.
constexpr int LineWidth = 100;

// The description broken into lines that start at the description column.
QString Described(const QString& description) {
    // The first line gets no indent, because the caller has already filled the columns before it.
    QString text;
    QString line;
    for (const QString& word : description.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the space before the word. With 70 characters on the line, a word of 3 makes
        // 26+70+1+3 = 100 and fits, while one of 4 goes to the next line. A word too long for any
        // line is kept whole on its own, and the isEmpty() test avoids a blank line before it.
        if (!line.isEmpty() && OptionColumn + line.size() + 1 + word.size() > LineWidth) {
            text += line + u'\n' + QString(OptionColumn, u' ');
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return text + line + u'\n';
}

// Widths count QString characters, not UTF-8 bytes, so Cyrillic value names line up with Latin
// ones.
QString OptionLine(const QCommandLineOption& option) {
    QStringList names;
    // One-letter names get a single dash and longer ones two, so h and help show as "-h, --help".
    for (const QString& name : option.names())
        names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    QString left = QStringLiteral("  ") + names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        left += u' ' + option.valueName();
    // At exactly 26 characters the padding would add nothing and the description would touch the
    // name, hence >= and not >. A shorter left side such as "  --timeout СЕКУНДИ", 19 characters,
    // is padded with 7 spaces.
    if (left.size() >= OptionColumn)
        return left + u'\n' + QString(OptionColumn, u' ') + Described(option.description());
    return left.leftJustified(OptionColumn) + Described(option.description());
}

// The negative width aligns the number to the left in 5 columns, which keeps the texts in line for
// numbers of up to 4 digits.
QString StatusLine(ExitStatus status) {
    return QStringLiteral("  %1%2\n").arg(QString::number(status), -5).arg(ExitStatusText(status));
}

// This list is kept by hand and sets the order in the general help. A new status has to be added
// here and in ExitStatusText, or the help leaves it out or shows it with no text.
const std::vector<ExitStatus>& AllStatuses() {
    static const std::vector<ExitStatus> statuses{
        ExitOk,          ExitDiffers,   ExitBadCommandLine, ExitPortNotOpened, ExitNoAnswer,
        ExitWriteFailed, ExitFileError, ExitPortBusy,       ExitInterrupted,   ExitTerminated};
    return statuses;
}

} // namespace

QList<QCommandLineOption> CommonOptions(bool needsPort) {
    QList<QCommandLineOption> options;
    if (needsPort) {
        options << QCommandLineOption(
                       "port",
                       QStringLiteral("Серийният порт: име (ttyUSB0) или път "
                                      "(/dev/serial/by-id/…); по подразбиране $ZRT_PORT."),
                       QStringLiteral("ПОРТ"))
                << QCommandLineOption("timeout",
                                      QStringLiteral("Време за изчакване на отговор от "
                                                     "контролера в секунди (по подразбиране 5)."),
                                      QStringLiteral("СЕКУНДИ"))
                << QCommandLineOption("wait",
                                      QStringLiteral("Ако портът е зает от друга програма, "
                                                     "изчаква освобождаването му до толкова "
                                                     "секунди."),
                                      QStringLiteral("СЕКУНДИ"))
                << QCommandLineOption(
                       "sync",
                       QStringLiteral("Типът на линията: net (тиха), ibutton (байтове F0), "
                                      "rfid (кадри за запитване) или auto (да го разпознае "
                                      "наново). По подразбиране: разпознатият последно на "
                                      "порта, иначе разпознаване (около 2 сек. на тиха линия)."),
                       QStringLiteral("ТИП"))
                << QCommandLineOption("trace",
                                      QStringLiteral("Записва историята на комуникацията "
                                                     "(редовете от прозореца „История на "
                                                     "комуникацията“) във ФАЙЛ."),
                                      QStringLiteral("ФАЙЛ"));
    }
    options << QCommandLineOption("json",
                                  QStringLiteral("Извежда резултата във формат JSON (при events, "
                                                 "keys list и fleet — по един обект на ред)."))
            << QCommandLineOption("data-dir",
                                  QStringLiteral("Папката с данни (ZRT.ini, Users.lst)."),
                                  QStringLiteral("ПАПКА"))
            << QCommandLineOption(
                   "settings",
                   QStringLiteral("Файлът с настройките и профилите на ZRT_ZEVE (нужен за "
                                  "модел, който не е описан в ZRT.ini)."),
                   QStringLiteral("ФАЙЛ"))
            << QCommandLineOption({"h", "help"}, QStringLiteral("Показва помощта за командата."));
    return options;
}

QString ExitStatusText(ExitStatus status) {
    switch (status) {
    case ExitOk:
        return QStringLiteral("готово");
    case ExitDiffers:
        return QStringLiteral("config diff: настройките в контролера и във файла се различават");
    case ExitBadCommandLine:
        return QStringLiteral("грешка в командния ред");
    case ExitPortNotOpened:
        return QStringLiteral(
            "портът не може да бъде отворен (не съществува или няма права за достъп)");
    case ExitNoAnswer:
        return QStringLiteral("контролерът не отговори или четенето прекъсна");
    case ExitWriteFailed:
        return QStringLiteral("записът е отказан или контролерът не го прие");
    case ExitFileError:
        return QStringLiteral(
            "файл или архивът на събитията не може да бъде прочетен или записан, или "
            "съдържанието му е грешно");
    case ExitPortBusy:
        return QStringLiteral("портът се използва от друга програма (вижте --wait)");
    case ExitInterrupted:
        return QStringLiteral("прекъснато с Ctrl+C (SIGINT); прочетеното до момента е запазено");
    case ExitTerminated:
        return QStringLiteral("прекъснато със SIGTERM; прочетеното до момента е запазено");
    }
    return {};
}

QString OverviewHelp() {
    QString text = QStringLiteral(
        "Употреба: zrt КОМАНДА [ОПЦИИ]\n\nРабота с контролера на заключващата система от "
        "командния ред и от скриптове: същата връзка и същите команди като в ZRT_ZEVE, но без "
        "прозорци.\n\nКоманди:\n");
    for (const Subcommand& command : Subcommands())
        text += QStringLiteral("  %1%2\n")
                    .arg(QString::fromLatin1(command.name), -13)
                    .arg(QString::fromUtf8(command.summary));
    text += QStringLiteral(
        "\nzrt КОМАНДА --help показва опциите, изходните статуси и примери за командата.\n"
        "zrt --version показва версията.\nКогато --port не е зададен, се използва портът от "
        "променливата $ZRT_PORT.\n\nИзходни статуси:\n");
    for (const ExitStatus status : AllStatuses())
        text += StatusLine(status);
    return text;
}

QString CommandHelp(const Subcommand& command) {
    const QString name = QString::fromLatin1(command.name);
    // %1 stands twice for the name. Passing the three texts in one arg() call replaces them in a
    // single pass, so a percent sign followed by a digit in a summary is not taken for a
    // placeholder.
    QString text =
        QStringLiteral("zrt %1: %2\n\nУпотреба: zrt %1 %3\n")
            .arg(name, QString::fromUtf8(command.summary), QString::fromUtf8(command.synopsis));
    const QList<QCommandLineOption> own = command.options();
    // A command without options of its own gets no empty heading; the common options below always
    // have entries, since --json and --help are among them.
    if (!own.isEmpty()) {
        text += QStringLiteral("\nОпции:\n");
        for (const QCommandLineOption& option : own)
            text += OptionLine(option);
    }
    text += QStringLiteral("\nОбщи опции:\n");
    for (const QCommandLineOption& option : CommonOptions(command.needsPort))
        text += OptionLine(option);
    text += QStringLiteral("\nИзходни статуси:\n");
    for (const ExitStatus status : command.statuses)
        text += StatusLine(status);
    text += QStringLiteral("\nПримери:\n");
    // Examples are one string with a line break between them. A break at the end would add a line
    // holding only the indent, because split() keeps empty parts here.
    for (const QString& example : QString::fromUtf8(command.examples).split(u'\n'))
        text += QStringLiteral("  ") + example + u'\n';
    return text;
}

} // namespace zrt::cli
