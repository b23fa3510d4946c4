// The exchanges behind keycopy's buttons: Ping, Model, and the download and upload of a run of
// keys between the lock system and the buffer. Each runs to its end on the caller's thread and
// ends early by raising a KeyCopyError; what it learned on the way stays shown.
#pragma once

#include "keycopy/ControllerParameters.h"
#include "keycopy/KeyCopyLink.h"
#include "keycopy/KeyLayout.h"
#include "keycopy/MemoryBuffer.h"

namespace zrt::keycopy {

// What an operation reports while it runs, so the window can repaint between keys.
class OperationObserver {
public:
    virtual ~OperationObserver() = default;
    virtual void ParametersChanged(const ControllerParameters& parameters) = 0;
    // Key k of a run is being copied; done keys of total are finished.
    virtual void WorkKeyChanged(int keyNumber, int done, int total) = 0;
    // The last key step of a run has completed. A run that stopped on an error never says so,
    // so the technician still sees at which key it stopped.
    virtual void TransferCompleted() = 0;
};

// The notice that ends a completed download or upload, naming the keys moved and where.
QString DownloadedText(const TransferRun& run);
QString UploadedText(const TransferRun& run);
// "1 ключ", "64 ключа".
QString KeysText(int count);

class KeyCopyOperations {
public:
    KeyCopyOperations(KeyCopyLink& link, MemoryBuffer& buffer, OperationObserver& observer);

    void SetInterfaceType(InterfaceType type) { type_ = type; }
    InterfaceType Type() const { return type_; }
    const ControllerParameters& Parameters() const { return parameters_; }

    // True when the controller answered the ping.
    bool Ping();
    void Model();
    // A run of no key is refused before anything is sent: it would copy nothing and say
    // nothing.
    void Download(const TransferRun& run);
    void Upload(const TransferRun& run);

private:
    void CheckLineOrRaise();
    void ReadModelAndVersion();
    bool ReadDate();
    void ReadKeyCounts();
    std::uint8_t ReadCapacityCode();
    void PrepareTransfer(const TransferRun& run);
    void DownloadKey(int keyNumber, int position);
    void UploadKey(int position, int keyNumber);
    template <typename Step> void RunKeySteps(const TransferRun& run, Step step);
    void Show();

    KeyCopyLink& link_;
    MemoryBuffer& buffer_;
    OperationObserver& observer_;
    InterfaceType type_ = InterfaceType::Kelvo;
    ControllerParameters parameters_;
};

} // namespace zrt::keycopy
