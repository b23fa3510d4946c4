// The key numbers of the keys window typed as a technician types them: keys at a cursor moved
// with Home, End and the arrows land there, the captions and names follow each keystroke, and
// the command goes out for the number the entry shows.
#include "KeysFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace zrt::keys::test {
namespace {

class KeysWindowTypingTest : public KeysFixture {
protected:
    // Moves the cursor of `spin` with `moves`, then types `typed`.
    static void Type(QSpinBox* spin, const QList<Qt::Key>& moves, const QString& typed) {
        spin->setFocus();
        for (Qt::Key key : moves)
            QTest::keyClick(spin, key);
        QTest::keyClicks(spin, typed);
    }
    static QLineEdit* Entry(QSpinBox* spin) { return spin->findChild<QLineEdit*>(); }
};

TEST_F(KeysWindowTypingTest, KeysTypedAtTheCursorLandThereAndTheCommandCarriesThatNumber) {
    users.SetUsers({{"312", "Иван"}, {"31", "Мария"}});
    Start({"--keys", "400"});
    window->show();
    QSpinBox* erase = C().SpinEdit2;
    Type(erase, {Qt::Key_End}, "2");
    ASSERT_EQ(erase->value(), 12);
    Type(erase, {Qt::Key_Home}, "3");
    EXPECT_EQ(Entry(erase)->text(), "312");
    EXPECT_EQ(Entry(erase)->cursorPosition(), 1);
    EXPECT_EQ(C().SpeedButton3->text().trimmed(), "Изтрии ключ № 312");
    EXPECT_EQ(C().ComboBox1->currentText(), "Иван");
    Type(erase, {Qt::Key_End, Qt::Key_Backspace}, "");
    EXPECT_EQ(erase->value(), 31);
    EXPECT_EQ(C().ComboBox1->currentText(), "Мария");
    Type(erase, {Qt::Key_Left}, "0");
    EXPECT_EQ(Entry(erase)->text(), "301");
    EXPECT_EQ(Entry(erase)->cursorPosition(), 2);
    EXPECT_EQ(C().ComboBox1->currentIndex(), -1);

    C().SpeedButton3->click();
    ASSERT_TRUE(WaitForNotice(QStringLiteral("Ключ № 301 е изтрит!")));
    EXPECT_EQ(Requests().last(), Frame(0x68, {0x01, 0x2C, 0x00}));
}

TEST_F(KeysWindowTypingTest, ATypedRangeStartRaisesTheEndOnlyPastIt) {
    Start({"--keys", "40"});
    window->show();
    Type(C().SpinEdit8, {Qt::Key_End}, "5");
    ASSERT_EQ(C().SpinEdit8->value(), 15);
    Type(C().SpinEdit7, {Qt::Key_End}, "2");
    EXPECT_EQ(C().SpinEdit8->value(), 15) << "12 is below the end";
    Type(C().SpinEdit7, {Qt::Key_Home, Qt::Key_Delete}, "3");
    EXPECT_EQ(Entry(C().SpinEdit7)->text(), "32");
    EXPECT_EQ(C().SpinEdit8->value(), 32);

    C().SpeedButton12->click();
    ASSERT_TRUE(WaitForNotice(QStringLiteral("Диапазон от ключове от №32 до №32 е изтрит!")));
    EXPECT_EQ(Requests().last(), Frame(0x68, {0x00, 0x1F, 0x00}));
}

} // namespace
} // namespace zrt::keys::test
