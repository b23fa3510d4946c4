#include "keycopy/MainFormF.h"

#include "keycopy/ActivityLamp.h"
#include "keycopy/ActivityLine.h"
#include "keycopy/BusyScope.h"
#include "keycopy/KeyConversion.h"
#include "keycopy/KeyCopyError.h"
#include "keycopy/KeyCopyMessages.h"
#include "keycopy/KeyCopyTexts.h"
#include "keycopy/KeyFile.h"
#include "platform/CountPhrase.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <optional>

namespace zrt::keycopy {

namespace {

// Both lamps go dark this long after the last activity on either of them, which makes even a very
// short exchange visible.
constexpr int LampAfterglowMs = 150;

// Runs an action when the scope ends, also when an error leaves it.
class ScopeExit {
public:
    explicit ScopeExit(std::function<void()> action) : action_(std::move(action)) {}
    // The action runs inside a destructor, possibly while an error is already passing through, so
    // it must not throw: that would end the program.
    ~ScopeExit() { action_(); }
    // A copy would run the action a second time, so copying is ruled out.
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    std::function<void()> action_;
};

// The parent owns the button. The object name is more than a label here, because ConnectButtons
// finds the buttons by it.
QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QLabel* MakeLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// Qt passes the bold font on to the panel's children, so each builder has to call UseNormalWeight
// on them afterwards.
QGroupBox* MakePanel(const QString& name, const QString& title, QWidget* parent) {
    auto* panel = new QGroupBox(title, parent);
    panel->setObjectName(name);
    QFont bold = panel->font();
    bold.setBold(true);
    panel->setFont(bold);
    return panel;
}

// Children of a bold panel title keep the normal weight.
void UseNormalWeight(QWidget* widget) {
    QFont font = widget->font();
    font.setBold(false);
    widget->setFont(font);
}

} // namespace

TMainFormF::TMainFormF(std::unique_ptr<platform::SerialLine> line, const QStringList& portNames,
                       KeyCopyLink::Pause pause, QWidget* parent)
    : QWidget(parent), keyFileFolder_(messages::DataFolder()) {
    setObjectName(QStringLiteral("MainFormF"));
    setWindowTitle(QStringLiteral("Tessan Copy Key V1.3"));
    BuildWindow(portNames);

    ownedLine_ = std::make_unique<ActivityLine>(
        std::move(line), [this] { LightLamp(ComLed1); }, [this] { LightLamp(ComLed2); });
    line_ = ownedLine_.get();
    link_ = std::make_unique<KeyCopyLink>(*line_, std::move(pause));
    operations_ = std::make_unique<KeyCopyOperations>(*link_, buffer_,
                                                      static_cast<OperationObserver&>(*this));
    ConnectButtons();
}

// Defined here, where ActivityLine.h is included, because a std::unique_ptr needs the complete
// type to destroy its object.
TMainFormF::~TMainFormF() = default;

void TMainFormF::BuildWindow(const QStringList& portNames) {
    auto* banner = MakeLabel(QStringLiteral("Label1"),
                             QStringLiteral("Tessan - Съвършеното заключване!"), this);
    QFont bannerFont = banner->font();
    bannerFont.setPointSize(bannerFont.pointSize() + 6);
    bannerFont.setBold(true);
    banner->setFont(bannerFont);
    banner->setStyleSheet(QStringLiteral("color: red;"));
    banner->setAlignment(Qt::AlignCenter);

    auto* left = new QVBoxLayout;
    left->addWidget(BuildInterfacePanel());
    left->addWidget(BuildPortPanel(portNames));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(MakeButton(QStringLiteral("BtnPing"), QStringLiteral("Ping"), this));
    buttons->addWidget(MakeButton(QStringLiteral("BtnModel"), QStringLiteral("Model"), this));
    buttons->addWidget(MakeButton(QStringLiteral("BtnExit"), QStringLiteral("Exit"), this));
    left->addLayout(buttons);
    left->addStretch();

    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(BuildParametersPanel(), 1);

    // These two fields stay hidden; Run fills them with the link's last texts after each
    // operation, whether it failed or not.
    kTxd = new QLineEdit(this);
    kTxd->setObjectName(QStringLiteral("kTxd"));
    kTxd->setVisible(false);
    kRxd = new QLineEdit(QStringLiteral("Hello"), this);
    kRxd->setObjectName(QStringLiteral("kRxd"));
    kRxd->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addLayout(top);
    layout->addWidget(BuildBufferPanel());
    layout->addWidget(BuildTransferPanel());
}

QWidget* TMainFormF::BuildInterfacePanel() {
    auto* panel = MakePanel(QStringLiteral("Panel1"), QStringLiteral("Тип Интерфейс"), this);
    kelvo_ = new QRadioButton(QStringLiteral("Kelvo"), panel);
    kelvo_->setObjectName(QStringLiteral("RadioButton1"));
    rasmi_ = new QRadioButton(QStringLiteral("Rasmi"), panel);
    rasmi_->setObjectName(QStringLiteral("RadioButton2"));
    tendu_ = new QRadioButton(QStringLiteral("Tendu"), panel);
    tendu_->setObjectName(QStringLiteral("RadioButton3"));
    // Matches the default type in KeyCopyOperations. The toggled signals are not connected yet at
    // this point, so this choice is not passed on and the two defaults must agree.
    kelvo_->setChecked(true);
    auto* layout = new QHBoxLayout(panel);
    for (QRadioButton* radio : {kelvo_, rasmi_, tendu_}) {
        UseNormalWeight(radio);
        layout->addWidget(radio);
    }
    return panel;
}

QWidget* TMainFormF::BuildPortPanel(const QStringList& portNames) {
    auto* panel = MakePanel(QStringLiteral("GroupBox1"), QStringLiteral("ComPortSetup"), this);
    ComComboBox1 = new QComboBox(panel);
    ComComboBox1->setObjectName(QStringLiteral("ComComboBox1"));
    ComComboBox1->setEditable(true);
    // A typed path is not added to the list, which lets the Enter handler in ConnectButtons tell
    // it from a listed name.
    ComComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComComboBox1->addItems(portNames);
    ComComboBox1->setMinimumContentsLength(16);
    ComComboBox1->setToolTip(
        QStringLiteral("Изберете порт от списъка или напишете пътя до него и натиснете Enter"));
    ComLed1 = new ActivityLamp(Qt::green, panel);
    ComLed1->setObjectName(QStringLiteral("ComLed1"));
    ComLed2 = new ActivityLamp(Qt::red, panel);
    ComLed2->setObjectName(QStringLiteral("ComLed2"));
    lampsOff_ = new QTimer(this);
    // Single shot with a restart in LightLamp: steady traffic keeps pushing the timeout back, so
    // the lamps stay lit until the line falls quiet.
    lampsOff_->setSingleShot(true);
    lampsOff_->setInterval(LampAfterglowMs);
    connect(lampsOff_, &QTimer::timeout, this, [this] {
        ComLed1->SetLit(false);
        ComLed2->SetLit(false);
    });

    auto* layout = new QHBoxLayout(panel);
    UseNormalWeight(ComComboBox1);
    layout->addWidget(ComComboBox1, 1);
    for (auto [lamp, caption] : {std::pair{ComLed1, "Txd"}, std::pair{ComLed2, "Rxd"}}) {
        layout->addWidget(lamp);
        auto* label = new QLabel(QString::fromLatin1(caption), panel);
        UseNormalWeight(label);
        layout->addWidget(label);
    }
    return panel;
}

QWidget* TMainFormF::BuildParametersPanel() {
    auto* panel = MakePanel(QStringLiteral("Panel2"),
                            QStringLiteral("Параметри на заключващата система"), this);
    // A default set of parameters supplies the texts shown until the first ParametersChanged
    // replaces them.
    const ControllerParameters initial;
    LZRTModel = MakeLabel(QStringLiteral("LZRTModel"), initial.model, panel);
    LZRTVer = MakeLabel(QStringLiteral("LZRTVer"), initial.version, panel);
    LZRTDate = MakeLabel(QStringLiteral("LZRTDate"), initial.date, panel);
    LZRTstat = MakeLabel(QStringLiteral("LZRTstat"), initial.status, panel);
    LZRTMaxKey = MakeLabel(QStringLiteral("LZRTMaxKey"), initial.maxKeys, panel);
    LZRTAllKey = MakeLabel(QStringLiteral("LZRTAllKey"), initial.allKeys, panel);
    LZRTAktivKey = MakeLabel(QStringLiteral("LZRTAktivKey"), initial.activeKeys, panel);
    LZRTInterface = MakeLabel(QStringLiteral("LZRTInterface"), initial.interfaceName, panel);
    auto* layout = new QGridLayout(panel);
    const QLabel* order[] = {LZRTModel,  LZRTVer,    LZRTDate,     LZRTstat,
                             LZRTMaxKey, LZRTAllKey, LZRTAktivKey, LZRTInterface};
    for (int i = 0; i < 8; ++i) {
        auto* label = const_cast<QLabel*>(order[i]);
        UseNormalWeight(label);
        // Fills the grid column by column, four labels each: index 5, LZRTAllKey, lands in row 1,
        // column 1.
        layout->addWidget(label, i % 4, i / 4);
    }
    return panel;
}

QWidget* TMainFormF::BuildBufferPanel() {
    auto* panel =
        MakePanel(QStringLiteral("Panel3"), QStringLiteral("Операции с Буферната памет"), this);
    auto* maxKeys =
        MakeLabel(QStringLiteral("Label2"), QStringLiteral("Макс. ключове: 999"), panel);
    LMemUsed = MakeLabel(QStringLiteral("LMemUsed"), UsedPositionsText(0), panel);
    auto* layout = new QGridLayout(panel);
    layout->addWidget(maxKeys, 0, 0);
    layout->addWidget(LMemUsed, 1, 0);
    const std::pair<const char*, QString> buttons[] = {
        {"BtnLoadFile", QStringLiteral("Зареждане от Файл")},
        {"BtnSaveFile", QStringLiteral("Запис във Файл")},
        {"BtnClrMem", QStringLiteral("Нулиране на паметта")},
        {"BtnConvertV05", QStringLiteral("Преобразуване към до V05")},
        {"BtnConvertV06", QStringLiteral("Преобразуване към след V06")},
    };
    int column = 1;
    for (const auto& [name, caption] : buttons) {
        QPushButton* button = MakeButton(QString::fromLatin1(name), caption, panel);
        // Column 0 belongs to the two labels. The first three buttons take columns 1 to 3 of row
        // 0; the fourth and fifth have column 4 and 5 here and move to row 1, columns 2 and 3.
        layout->addWidget(button, column <= 3 ? 0 : 1, column <= 3 ? column : column - 2);
        ++column;
    }
    // Has to come after the last child is created, since findChildren sees only the widgets that
    // exist by now.
    for (QWidget* child : panel->findChildren<QWidget*>())
        UseNormalWeight(child);
    return panel;
}

QWidget* TMainFormF::BuildTransferPanel() {
    auto* panel = MakePanel(QStringLiteral("Panel4"),
                            QStringLiteral("Операции Буферна памет <-> Заключваща система"), this);
    auto* layout = new QGridLayout(panel);
    // Puts a caption in column 0 and its edit field in column 1 of the given row, and returns the
    // field so that the caller can keep it for ReadTransferFields.
    const auto addField = [&](const char* name, const QString& label, const QString& text,
                              int row) {
        auto* edit = new QLineEdit(text, panel);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaximumWidth(80);
        layout->addWidget(new QLabel(label, panel), row, 0);
        layout->addWidget(edit, row, 1);
        return edit;
    };
    dStrZRTKey =
        addField("dStrZRTKey", QStringLiteral("Стартов номер на ключ в заключващата система"),
                 QStringLiteral("1"), 0);
    dStrMemKey = addField("dStrMemKey", QStringLiteral("Стартов номер на ключ в буферната памет"),
                          QStringLiteral("1"), 1);
    dZRTKey = addField("dZRTKey", QStringLiteral("Брой ключове"), QStringLiteral("64"), 2);
    layout->addWidget(
        MakeButton(QStringLiteral("BtnDownLoad"), QStringLiteral("Сваляне на Ключове"), panel), 0,
        2);
    layout->addWidget(
        MakeButton(QStringLiteral("BtnUpLoad"), QStringLiteral("Качване на Ключове"), panel), 1, 2);
    LWorkKey = MakeLabel(QStringLiteral("LWorkKey"), QString(), panel);
    layout->addWidget(LWorkKey, 2, 2);
    progress_ = new QProgressBar(panel);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    // An empty bar needs a range of 0 to 1 with value 0; a range of 0 to 0 would make Qt show a
    // moving busy indicator instead.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    layout->addWidget(progress_, 3, 0, 1, 3);
    layout->setColumnStretch(0, 1);
    for (QWidget* child : panel->findChildren<QWidget*>())
        UseNormalWeight(child);
    return panel;
}

void TMainFormF::ConnectButtons() {
    // The names must equal the object names given in the Build methods. With a name that matches
    // no button, findChild returns null and the connection is not made, which shows up only when
    // the program runs.
    const std::pair<const char*, void (TMainFormF::*)()> handlers[] = {
        {"BtnPing", &TMainFormF::OnPing},
        {"BtnModel", &TMainFormF::OnModel},
        {"BtnLoadFile", &TMainFormF::OnLoadFile},
        {"BtnSaveFile", &TMainFormF::OnSaveFile},
        {"BtnClrMem", &TMainFormF::OnClearMemory},
        {"BtnConvertV05", &TMainFormF::OnConvertV05},
        {"BtnConvertV06", &TMainFormF::OnConvertV06},
        {"BtnDownLoad", &TMainFormF::OnDownload},
        {"BtnUpLoad", &TMainFormF::OnUpload},
    };
    for (const auto& [name, handler] : handlers)
        connect(findChild<QPushButton*>(QString::fromLatin1(name)), &QPushButton::clicked, this,
                handler);
    // Exit closes the window directly and does not go through Run.
    connect(findChild<QPushButton*>(QStringLiteral("BtnExit")), &QPushButton::clicked, this,
            &QWidget::close);

    const std::pair<QRadioButton*, InterfaceType> types[] = {{kelvo_, InterfaceType::Kelvo},
                                                             {rasmi_, InterfaceType::Rasmi},
                                                             {tendu_, InterfaceType::Tendu}};
    // A change of choice makes two buttons emit toggled, one switched off and one switched on;
    // only the latter sets the type. Each lambda holds its own copy of the type, as the loop
    // variable is gone when it runs.
    for (const auto& [radio, type] : types)
        connect(radio, &QRadioButton::toggled, this, [this, type = type](bool checked) {
            if (checked)
                operations_->SetInterfaceType(type);
        });

    // A listed name arrives as an activation; a typed path only with Enter.
    connect(ComComboBox1, &QComboBox::textActivated, this, &TMainFormF::ChoosePort);
    // A listed name is left to the activation above, so one press of Enter does not call
    // ChoosePort twice.
    connect(ComComboBox1->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (ComComboBox1->findText(ComComboBox1->currentText()) < 0)
            ChoosePort(ComComboBox1->currentText());
    });
}

bool TMainFormF::ChoosePort(const QString& nameOrPath) {
    const QString wanted = nameOrPath.trimmed();
    if (wanted.isEmpty() || (wanted == openPort_ && line_->isOpen()))
        return line_->isOpen();
    if (ComComboBox1->currentText() != wanted)
        ComComboBox1->setEditText(wanted);
    line_->close();
    openPort_.clear();
    if (!line_->open(wanted.toStdString(), platform::KeyCopyLine)) {
        messages::ShowError(this, QStringLiteral("Портът „%1“ не може да бъде отворен: %2\n"
                                                 "Изберете друг порт от списъка ComPortSetup.")
                                      .arg(wanted, QString::fromStdString(line_->lastErrorText())));
        return false;
    }
    line_->setTimeouts(platform::KeyCopyTimeouts);
    openPort_ = wanted;
    emit PortOpened(wanted);
    return true;
}

// Raises a KeyCopyError, so the handlers call it inside Run, which turns the error into a message.
void TMainFormF::RequireOpenPort() const {
    if (!line_->isOpen())
        throw KeyCopyError(QStringLiteral(
            "Няма отворен порт! Изберете порт от списъка ComPortSetup и опитайте отново."));
}

// Runs one operation from start to end on the window's thread. Only a KeyCopyError is caught; any
// other exception passes on to the caller, after BusyScope has been left.
template <typename Operation> void TMainFormF::Run(Operation operation) {
    std::optional<QString> error;
    {
        // The inner block ends the busy state before the error box opens below. That is why the
        // text is kept in a variable and not shown in the catch clause.
        BusyScope busy(*this);
        try {
            operation();
        } catch (const KeyCopyError& raised) {
            error = raised.text();
        }
        // Placed after the catch so that the texts of a failed exchange are shown as well.
        kTxd->setText(QString::fromStdString(link_->kTxd()));
        kRxd->setText(QString::fromStdString(link_->kRxd()));
    }
    if (error)
        messages::ShowError(this, *error);
}

TransferRun TMainFormF::ReadTransferFields() const {
    // The order is key start, buffer start, count. Two swapped arguments would still compile, as
    // all three are texts. Bad input raises a KeyCopyError, so this too belongs inside Run.
    return ParseTransferRun(dStrZRTKey->text(), dStrMemKey->text(), dZRTKey->text());
}

void TMainFormF::ShowUsedPositions() {
    LMemUsed->setText(UsedPositionsText(buffer_.UsedPositions()));
}

void TMainFormF::LightLamp(ActivityLamp* lamp) {
    lamp->SetLit(true);
    // Starting a running timer begins its interval again, for both lamps together.
    lampsOff_->start();
}

void TMainFormF::OnPing() {
    // Stays false when the port check or the ping raises an error, so the success message cannot
    // follow an error message.
    bool answered = false;
    Run([&] {
        RequireOpenPort();
        answered = operations_->Ping();
    });
    if (answered)
        messages::ShowInformation(this, texts::PingSucceeded);
}

void TMainFormF::OnModel() {
    Run([&] {
        RequireOpenPort();
        operations_->Model();
    });
}

int TMainFormF::KeysNotInAFile(int first, int last) const {
    int keys = 0;
    for (int p = std::max(first, 1); p <= std::min(last, MemoryBuffer::Positions); ++p)
        keys += buffer_.at(p).status != 0 && buffer_.at(p) != filed_.at(p) ? 1 : 0;
    return keys;
}

bool TMainFormF::MayDropKeys(int first, int last, const QString& question) {
    const int keys = KeysNotInAFile(first, last);
    if (keys == 0)
        return true;
    return messages::Confirm(
        this,
        QStringLiteral("В буферната памет има %1, %2 във файл и ще %3.\n")
                .arg(KeysText(keys),
                     platform::CountForm(keys, {u"който не е записан", u"които не са записани"}),
                     platform::CountForm(keys, {u"бъде загубен", u"бъдат загубени"})) +
            question);
}

void TMainFormF::RememberFolderOf(const QString& keyFile) {
    keyFileFolder_ = QFileInfo(keyFile).absolutePath();
}

void TMainFormF::closeEvent(QCloseEvent* event) {
    if (MayDropKeys(1, MemoryBuffer::Positions, QStringLiteral("Изход без запис?")))
        event->accept();
    else
        event->ignore();
}

void TMainFormF::OnLoadFile() {
    const QString path = messages::AskOpenFileName(this, keyFileFolder_);
    if (path.isEmpty())
        return;
    RememberFolderOf(path);
    // Read aside first: a damaged file then costs nothing of the buffer, and the positions the
    // file names are known before any of them is replaced.
    MemoryBuffer file;
    bool read = false;
    Run([&] {
        LoadKeyFile(path, file);
        read = true;
    });
    if (!read)
        return;
    const auto named = [&file](int p) { return file.at(p) != KeyRecord{}; };
    int replaced = 0;
    for (int p = 1; p <= MemoryBuffer::Positions; ++p)
        replaced += named(p) && KeysNotInAFile(p, p) == 1 && buffer_.at(p) != file.at(p) ? 1 : 0;
    if (replaced > 0 &&
        !messages::Confirm(
            this,
            QStringLiteral("Файлът заменя %1 в буферната памет, %2 във "
                           "файл.\nЗареждане?")
                .arg(KeysText(replaced), platform::CountForm(replaced, {u"който не е записан",
                                                                        u"които не са записани"}))))
        return;
    for (int p = 1; p <= MemoryBuffer::Positions; ++p)
        if (named(p))
            buffer_.at(p) = filed_.at(p) = file.at(p);
    ShowUsedPositions();
}

void TMainFormF::OnSaveFile() {
    const QString path = messages::AskSaveFileName(this, keyFileFolder_);
    if (path.isEmpty())
        return;
    RememberFolderOf(path);
    Run([&] {
        SaveKeyFile(path, buffer_);
        filed_ = buffer_;
    });
}

void TMainFormF::OnClearMemory() {
    if (!MayDropKeys(1, MemoryBuffer::Positions, QStringLiteral("Нулиране на паметта?")))
        return;
    buffer_.Clear();
    ShowUsedPositions();
}

// Shared by both conversions: takes the function that converts the buffer and the one that words
// its result. The optional tells an error, which leaves it empty, from a conversion that returned
// 0 and still gets its message.
void TMainFormF::Convert(int (*convert)(MemoryBuffer&), QString (*successText)(int)) {
    std::optional<int> converted;
    Run([&] { converted = convert(buffer_); });
    if (!converted)
        return;
    ShowUsedPositions();
    messages::ShowInformation(this, successText(*converted));
}

void TMainFormF::OnConvertV05() {
    Convert(ConvertToV05, ConvertedToV05Text);
}

void TMainFormF::OnConvertV06() {
    Convert(ConvertToV06, ConvertedToV06Text);
}

void TMainFormF::OnDownload() {
    std::optional<TransferRun> run;
    Run([&] {
        const TransferRun fields = ReadTransferFields();
        RequireOpenPort();
        run = fields;
    });
    // Asked before the exchange, so the question does not wait under the busy cursor.
    if (!run || !MayDropKeys(run->bufferStart, run->bufferStart + run->count - 1,
                             QStringLiteral("Сваляне на ключовете върху тях?")))
        return;
    bool done = false;
    Run([&] {
        // Keys copied before an error stay in the buffer, so the count is refreshed either way.
        const ScopeExit refresh([this] { ShowUsedPositions(); });
        operations_->Download(*run);
        done = true;
    });
    if (done)
        messages::ShowInformation(this, DownloadedText(*run));
}

void TMainFormF::OnUpload() {
    std::optional<TransferRun> done;
    Run([&] {
        const TransferRun run = ReadTransferFields();
        RequireOpenPort();
        operations_->Upload(run);
        done = run;
    });
    if (done)
        messages::ShowInformation(this, UploadedText(*done));
}

// Writes all eight labels from the one set of parameters it is given, so a report always replaces
// the whole panel.
void TMainFormF::ParametersChanged(const ControllerParameters& parameters) {
    LZRTModel->setText(parameters.model);
    LZRTVer->setText(parameters.version);
    LZRTDate->setText(parameters.date);
    LZRTstat->setText(parameters.status);
    LZRTMaxKey->setText(parameters.maxKeys);
    LZRTAllKey->setText(parameters.allKeys);
    LZRTAktivKey->setText(parameters.activeKeys);
    LZRTInterface->setText(parameters.interfaceName);
}

// Called between the keys of a run. With done = 16 and total = 64 the bar stands at a quarter
// while the label already names the key now being copied.
void TMainFormF::WorkKeyChanged(int keyNumber, int done, int total) {
    LWorkKey->setText(texts::WorkKeyPrefix + QString::number(keyNumber));
    progress_->setRange(0, total);
    progress_->setValue(done);
    // The run occupies this same thread, so the window gets its chance to repaint here.
    BusyScope::LetWindowBreathe();
}

// Resets the display after a complete run only; after an error the key number and the bar stay
// where the run stopped.
void TMainFormF::TransferCompleted() {
    LWorkKey->clear();
    progress_->setRange(0, 1);
    progress_->setValue(0);
}

} // namespace zrt::keycopy
