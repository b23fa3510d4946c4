#include "platform/SerialErrorText.h"

#include "platform/SystemReason.h"

#include <cerrno>

namespace zrt::platform {

// EBUSY and EWOULDBLOCK share a class because an exclusive terminal refuses a second open with the
// first, while a non-blocking flock() on a held lock fails with the second.
SerialError ClassifyOpenError(int osError) {
    switch (osError) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
        return SerialError::NoSuchPort;
    case EBUSY:
    case EWOULDBLOCK:
        return SerialError::InUse;
    case EACCES:
    case EPERM:
        return SerialError::NoPermission;
    case EIO:
        return SerialError::DeviceLost;
    default:
        return SerialError::Other;
    }
}

std::string SerialErrorText(SerialError error, const std::string& port, int osError) {
    switch (error) {
    case SerialError::None:
        return {};
    case SerialError::NoSuchPort:
        return "Порт " + port +
               " не съществува. Проверете дали устройството е включено и изберете друг порт.";
    case SerialError::InUse:
        return "Порт " + port + " се използва от друга програма. Затворете я и опитайте отново.";
    case SerialError::NoPermission:
        return "Нямате права за достъп до порт " + port +
               ". Добавете потребителя в групата dialout (sudo usermod -aG dialout $USER) и "
               "влезте отново в системата.";
    case SerialError::SettingsRefused:
        return "Порт " + port +
               " не прие настройките на линията. Проверете дали това е сериен порт.";
    case SerialError::DeviceLost:
        return "Връзката с порт " + port +
               " е загубена: устройството е изключено. Включете го отново и повторете "
               "свързването.";
    case SerialError::Other:
        break;
    }
    std::string text = "Грешка на порт " + port;
    if (osError != 0)
        text += ": " + SystemReasonText(osError).toStdString();
    return text + ".";
}

} // namespace zrt::platform
