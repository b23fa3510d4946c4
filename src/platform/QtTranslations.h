// Qt's own texts in Bulgarian: the file dialogs, the overwrite question, the standard buttons
// and the framing of --help, as Qt's translators wrote them (qtbase_bg.qm, Debian's
// qt6-translations-l10n). Each of the three programs installs them right after its application
// object, before it parses its command line.
#pragma once

namespace zrt::platform {

// Installs the translations into the running application, which owns them from then on. False
// when Qt's Bulgarian file is not installed: Qt's texts then stay in English.
bool InstallQtBulgarian();

} // namespace zrt::platform
