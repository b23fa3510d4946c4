// The programmable functions of the controller and the chains that read and write them. The 24
// on/off functions live in configuration registers 02, 03 and 04, eight to a register: function n
// is bit n mod 8 of register 02 + n div 8. A read asks 02/02 (registers 02 and 03) and then 02/04;
// a write sends F2/02, F2/03 and F2/04, each register with all eight bits, so a function the
// profile hides is written back as it was read. The step counters are moved by the decoder rows
// and looked at by the completion actions, which send the next command, repeat the last one or
// end the chain.
#pragma once

#include "config/core/CurrentSettingsStatus.h"
#include "config/core/WindowChain.h"

#include <bitset>
#include <cstdint>

namespace zrt::config {

inline constexpr int FunctionCount = 24;
// The window's group of function boxes.
inline constexpr char FunctionsCaption[] = "Програмируеми Функции";
using FunctionBits = std::bitset<FunctionCount>;

// The value of configuration register 02 + index (index 0 to 2) from functions 8 * index to
// 8 * index + 7, function 8 * index + k as bit k.
std::uint8_t FunctionRegisterValue(const FunctionBits& functions, int index);

class FunctionsChain final : public WindowChain {
    Q_OBJECT
public:
    // Registers the decoder rows of 02/02, 02/04, F2/02, F2/03 and F2/04 (register 04 as a row
    // that the maintenance window shares).
    FunctionsChain(link::CommLink& link, LinkGuard linkEstablished, QObject* parent = nullptr);

    bool Function(int n) const { return functions_.test(static_cast<std::size_t>(n)); }
    const FunctionBits& Functions() const { return functions_; }
    // A box changed, by the user or by a read: when the value is new the status becomes
    // "Променени".
    void SetFunction(int n, bool on);
    void ClearFunctions();

    CurrentSettingsStatus Status() const { return status_; }
    void SetStatus(CurrentSettingsStatus status);

    // The read chain: 02/02, then 02/04, under the wait dialog.
    void Read();
    // The write chain, only in the state "Променени": F2/02, F2/03, F2/04, under the wait dialog.
    void Write();

    // What a write sets, in the order it writes it: the functions of each register.
    static QStringList WriteSettings();

    int ReadStep() const { return readStep_; }
    int WriteStep() const { return writeStep_; }

signals:
    void FunctionChanged(int n, bool on);
    void StatusChanged(zrt::config::CurrentSettingsStatus status);

private:
    void RegisterDecoderRows();
    void ApplyRegister(int index, std::uint8_t value);

    void ReadAction1(const std::string& replyHex);
    void ReadAction2(const std::string& replyHex);
    void WriteAction1(const std::string& replyHex);
    void WriteAction2(const std::string& replyHex);
    void WriteAction3(const std::string& replyHex);

    void SubmitRead(std::uint8_t firstRegister, void (FunctionsChain::*action)(const std::string&));
    void SubmitWrite(int index, void (FunctionsChain::*action)(const std::string&));

    FunctionBits functions_;
    CurrentSettingsStatus status_ = CurrentSettingsStatus::NotRead;
    int readStep_ = 0;
    int writeStep_ = 0;
    std::uint8_t valueByte_ = 0;
};

} // namespace zrt::config
