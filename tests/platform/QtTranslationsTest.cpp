// Qt's own texts in Bulgarian once the programs' start has installed Qt's translations.
#include "platform/QtTranslations.h"

#include <QAbstractButton>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace zrt::platform {
namespace {

// Runs the installation once, before the first test of the suite, because Qt looks up a text when
// it is requested. The dialogs used here also need a QApplication to exist already.
class QtTranslationsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(InstallQtBulgarian()); }
};

TEST_F(QtTranslationsTest, StandardButtonsAndTheOverwriteQuestion) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("x"), QStringLiteral("x"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The ampersand marks the keyboard shortcut and may stand anywhere in a translated label, so
    // it is removed before comparing.
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Да"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Не"));

    // tr returns its source text when it finds no translation, so any difference from the English
    // shows that one was found. The placeholder must survive, or the question would lose the file
    // name.
    const QString replace = QFileDialog::tr("%1 already exists.\nDo you want to replace it?");
    EXPECT_NE(replace, QStringLiteral("%1 already exists.\nDo you want to replace it?"));
    EXPECT_TRUE(replace.contains(QStringLiteral("%1")));
}

TEST_F(QtTranslationsTest, FileDialogLabels) {
    QFileDialog dialog(nullptr, QStringLiteral("Запис"));
    // A native dialog would not have the Qt labels looked up below, so Qt's own dialog is
    // requested.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // These are the object names Qt uses inside its dialog. The labels are checked for null first
    // because findChild returns null when a name does not match.
    const auto* fileName = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    const auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_NE(fileName, nullptr);
    ASSERT_NE(lookIn, nullptr);
    for (const QLabel* label : {fileName, lookIn}) {
        EXPECT_FALSE(label->text().isEmpty());
        EXPECT_FALSE(label->text().contains(QStringLiteral("File name")));
        EXPECT_FALSE(label->text().contains(QStringLiteral("Look in")));
    }
}

TEST_F(QtTranslationsTest, CommandLineHelpFraming) {
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QString help = parser.helpText();
    // Words from the usage line, the options heading and the option descriptions are looked for,
    // so a partly translated help text fails too.
    for (const char* english : {"Usage", "Options:", "Displays"})
        EXPECT_FALSE(help.contains(QString::fromLatin1(english))) << english << '\n'
                                                                  << help.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("Опции:"))) << help.toStdString();

    // parse only reports the unknown option, whereas process would print the message and end the
    // test program.
    EXPECT_FALSE(parser.parse({QStringLiteral("program"), QStringLiteral("--bogus")}));
    EXPECT_FALSE(parser.errorText().contains(QStringLiteral("Unknown")))
        << parser.errorText().toStdString();
}

} // namespace
} // namespace zrt::platform
