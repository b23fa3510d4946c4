// keycopy's one window: interface type, port and lamps, Ping/Model/Exit, the controller's
// parameters, the buffer panel and the transfer panel. Every button runs its whole exchange on
// the main thread; an error ends the operation and is shown in the error box. Keys that are in
// no key file are never dropped (by clearing, a download or a file over them, or leaving the
// program) without the user's yes.
#pragma once

#include "keycopy/KeyCopyLink.h"
#include "keycopy/KeyCopyOperations.h"
#include "keycopy/MemoryBuffer.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

namespace zrt::platform {
class SerialLine;
}

namespace zrt::keycopy {

class ActivityLamp;
class ActivityLine;

class TMainFormF : public QWidget, private OperationObserver {
    Q_OBJECT
public:
    TMainFormF(std::unique_ptr<platform::SerialLine> line, const QStringList& portNames,
               KeyCopyLink::Pause pause = KeyCopyLink::Sleep, QWidget* parent = nullptr);
    ~TMainFormF() override;

    // Moves the connection to this port (a listed name or a typed path). A port that cannot be
    // opened is reported and leaves the program ready for another choice.
    bool ChoosePort(const QString& nameOrPath);
    QString OpenPortName() const { return openPort_; }

    MemoryBuffer& Buffer() { return buffer_; }
    // The occupied positions from `first` to `last` whose keys differ from the key file they were
    // last saved to or loaded from (or that no key file holds).
    int KeysNotInAFile(int first = 1, int last = MemoryBuffer::Positions) const;

signals:
    // ChoosePort opened this port (the next start offers it again).
    void PortOpened(const QString& port);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow(const QStringList& portNames);
    QWidget* BuildInterfacePanel();
    QWidget* BuildPortPanel(const QStringList& portNames);
    QWidget* BuildParametersPanel();
    QWidget* BuildBufferPanel();
    QWidget* BuildTransferPanel();
    void ConnectButtons();

    // Runs one button's operation with the window held still, and shows its error if it raises.
    template <typename Operation> void Run(Operation operation);
    void RequireOpenPort() const;
    TransferRun ReadTransferFields() const;
    void ShowUsedPositions();
    // True when no key of the range would be lost, or the user agrees to lose them.
    bool MayDropKeys(int first, int last, const QString& question);
    void RememberFolderOf(const QString& keyFile);
    void LightLamp(ActivityLamp* lamp);

    void OnPing();
    void OnModel();
    void OnLoadFile();
    void OnSaveFile();
    void OnClearMemory();
    void Convert(int (*convert)(MemoryBuffer&), QString (*successText)(int));
    void OnConvertV05();
    void OnConvertV06();
    void OnDownload();
    void OnUpload();

    void ParametersChanged(const ControllerParameters& parameters) override;
    void WorkKeyChanged(int keyNumber, int done, int total) override;
    void TransferCompleted() override;

    ActivityLine* line_ = nullptr;
    std::unique_ptr<ActivityLine> ownedLine_;
    std::unique_ptr<KeyCopyLink> link_;
    MemoryBuffer buffer_;
    // Each position as the key file it was last saved to or loaded from holds it.
    MemoryBuffer filed_;
    // Where the key file dialogs open: the data folder, then the folder of the last key file.
    QString keyFileFolder_;
    std::unique_ptr<KeyCopyOperations> operations_;
    QString openPort_;

    QRadioButton* kelvo_ = nullptr;
    QRadioButton* rasmi_ = nullptr;
    QRadioButton* tendu_ = nullptr;
    QComboBox* ComComboBox1 = nullptr;
    ActivityLamp* ComLed1 = nullptr;
    ActivityLamp* ComLed2 = nullptr;
    QTimer* lampsOff_ = nullptr;
    QLabel* LZRTModel = nullptr;
    QLabel* LZRTVer = nullptr;
    QLabel* LZRTDate = nullptr;
    QLabel* LZRTstat = nullptr;
    QLabel* LZRTMaxKey = nullptr;
    QLabel* LZRTAllKey = nullptr;
    QLabel* LZRTAktivKey = nullptr;
    QLabel* LZRTInterface = nullptr;
    QLabel* LMemUsed = nullptr;
    QLabel* LWorkKey = nullptr;
    QProgressBar* progress_ = nullptr;
    QLineEdit* dStrZRTKey = nullptr;
    QLineEdit* dStrMemKey = nullptr;
    QLineEdit* dZRTKey = nullptr;
    QLineEdit* kTxd = nullptr;
    QLineEdit* kRxd = nullptr;
};

} // namespace zrt::keycopy
