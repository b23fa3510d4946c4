#include "config/core/FunctionsChain.h"

#include <utility>

namespace zrt::config {

namespace {

constexpr int BitsPerRegister = 8;
constexpr std::uint8_t FirstFunctionRegister = 0x02;
constexpr std::uint8_t LastFunctionRegister = 0x04;
constexpr int FunctionRegisters = FunctionCount / BitsPerRegister;

const QString ReadErrorMessage = QStringLiteral("Грешка При четенето!");

} // namespace

std::uint8_t FunctionRegisterValue(const FunctionBits& functions, int index) {
    std::uint8_t value = 0;
    for (int k = 0; k < BitsPerRegister; ++k) {
        if (functions.test(static_cast<std::size_t>(index * BitsPerRegister + k)))
            value |= static_cast<std::uint8_t>(1U << k);
    }
    return value;
}

FunctionsChain::FunctionsChain(link::CommLink& link, LinkGuard linkEstablished, QObject* parent)
    : WindowChain(link, std::move(linkEstablished), parent) {
    RegisterDecoderRows();
}

void FunctionsChain::RegisterDecoderRows() {
    RegisterRow(ReadRegisters, FirstFunctionRegister, 2, [this](const std::string& replyHex) {
        ApplyRegister(0, ReplyByte(replyHex, 0));
        ApplyRegister(1, ReplyByte(replyHex, 1));
        readStep_ += 2;
    });
    RegisterSharedRow(ReadRegisters, LastFunctionRegister, 1, [this](const std::string& replyHex) {
        ApplyRegister(2, ReplyByte(replyHex, 0));
        readStep_ += 1;
    });
    for (const std::uint8_t written : {FirstFunctionRegister, std::uint8_t(0x03)})
        RegisterRow(WriteRegister, written, 0, [this](const std::string&) { writeStep_ += 1; });
    RegisterSharedRow(WriteRegister, LastFunctionRegister, 0, [this](const std::string&) {
        SetStatus(CurrentSettingsStatus::Written);
        writeStep_ += 1;
    });
}

void FunctionsChain::ApplyRegister(int index, std::uint8_t value) {
    for (int k = 0; k < BitsPerRegister; ++k)
        SetFunction(index * BitsPerRegister + k, (value >> k) & 1U);
}

void FunctionsChain::SetFunction(int n, bool on) {
    const auto bit = static_cast<std::size_t>(n);
    if (n < 0 || n >= FunctionCount || functions_.test(bit) == on)
        return;
    functions_.set(bit, on);
    emit FunctionChanged(n, on);
    SetStatus(CurrentSettingsStatus::Changed);
}

void FunctionsChain::ClearFunctions() {
    for (int n = 0; n < FunctionCount; ++n)
        SetFunction(n, false);
}

void FunctionsChain::SetStatus(CurrentSettingsStatus status) {
    if (status_ == status)
        return;
    status_ = status;
    emit StatusChanged(status);
}

// --- Read chain -------------------------------------------------------------------------------

void FunctionsChain::Read() {
    if (!LinkReady() || !BeginRun(RunKind::Read))
        return;
    readStep_ = 1;
    writeStep_ = 1;
    SubmitRead(FirstFunctionRegister, &FunctionsChain::ReadAction1);
    OpenWait();
}

void FunctionsChain::SubmitRead(std::uint8_t firstRegister,
                                void (FunctionsChain::*action)(const std::string&)) {
    Submit(ReadRegisters, {firstRegister},
           [this, action](const std::string& replyHex) { (this->*action)(replyHex); });
}

void FunctionsChain::ReadAction1(const std::string&) {
    if (readStep_ == 3)
        SubmitRead(LastFunctionRegister, &FunctionsChain::ReadAction2);
    else if (readStep_ == 1)
        SubmitRead(FirstFunctionRegister, &FunctionsChain::ReadAction1);
    else
        FailRun(ReadErrorMessage);
}

void FunctionsChain::ReadAction2(const std::string&) {
    if (readStep_ == 4) {
        EndRun();
        CloseWait();
        SetStatus(CurrentSettingsStatus::Read);
    } else if (readStep_ == 3) {
        SubmitRead(LastFunctionRegister, &FunctionsChain::ReadAction2);
    } else {
        FailRun(ReadErrorMessage);
    }
}

// --- Write chain ------------------------------------------------------------------------------

void FunctionsChain::Write() {
    if (!IsLinkEstablished()) {
        SetStatus(CurrentSettingsStatus::NotRead);
        Problem(NoLinkMessage());
        return;
    }
    if (status_ != CurrentSettingsStatus::Changed) {
        Problem(QStringLiteral("Няма Въведени Промени в настроките!"));
        return;
    }
    if (!BeginWrite(WriteSettings()))
        return;
    readStep_ = 1;
    writeStep_ = 1;
    SubmitWrite(0, &FunctionsChain::WriteAction1);
    OpenWait();
}

QStringList FunctionsChain::WriteSettings() {
    QStringList settings;
    for (int index = 0; index < FunctionRegisters; ++index)
        settings << QStringLiteral("%1 %2-%3")
                        .arg(QString::fromUtf8(FunctionsCaption))
                        .arg(index * BitsPerRegister)
                        .arg(index * BitsPerRegister + BitsPerRegister - 1);
    return settings;
}

void FunctionsChain::SubmitWrite(int index, void (FunctionsChain::*action)(const std::string&)) {
    valueByte_ = FunctionRegisterValue(functions_, index);
    const auto reg = static_cast<std::uint8_t>(FirstFunctionRegister + index);
    SubmitWriteStep(index, WriteRegister, {reg, valueByte_, 0x00},
                    [this, action](const std::string& replyHex) { (this->*action)(replyHex); });
}

void FunctionsChain::WriteAction1(const std::string&) {
    if (writeStep_ == 2)
        SubmitWrite(1, &FunctionsChain::WriteAction2);
    else if (writeStep_ == 1)
        SubmitWrite(0, &FunctionsChain::WriteAction1);
}

void FunctionsChain::WriteAction2(const std::string&) {
    if (writeStep_ == 3)
        SubmitWrite(2, &FunctionsChain::WriteAction3);
    else if (writeStep_ == 2)
        SubmitWrite(1, &FunctionsChain::WriteAction2);
}

void FunctionsChain::WriteAction3(const std::string&) {
    EndRun();
    CloseWait();
}

} // namespace zrt::config
