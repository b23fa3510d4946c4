// "Users.lst" and "Users.csv": any bytes read as either file. What reads is written again and
// must read back the same users; what cannot be written is refused with a problem, never saved
// changed. Two cases the formats cannot tell apart are allowed: a list of one user with neither
// key number nor name is written as the empty list is (two check-character lines), and
// Windows-1251 bytes of a .csv that happen to be valid UTF-8 are taken for a UTF-8 copy.
#include "FuzzInput.h"
#include "FuzzTarget.h"

#include "keys/core/UsersFile.h"
#include "platform/CodePage.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zrt::keys;
    zrt::fuzz::FuzzInput input(data, size);
    const bool csv = input.Byte() & 1;
    const std::vector<std::uint8_t> rest = input.Rest();
    const QByteArray bytes(reinterpret_cast<const char*>(rest.data()),
                           static_cast<qsizetype>(rest.size()));
    const UsersRead read = csv ? DecodeUsersCsv(bytes) : DecodeUsersLst(bytes);
    const UsersBytes written = csv ? EncodeUsersCsv(read.users) : EncodeUsersLst(read.users);
    if (!written.problem.isEmpty())
        return 0;
    const UsersRead again = csv ? DecodeUsersCsv(written.bytes) : DecodeUsersLst(written.bytes);
    const bool oneBlankUser =
        read.users.size() == 1 && read.users[0].keyNumber.isEmpty() && read.users[0].name.isEmpty();
    if ((oneBlankUser && !csv) || (csv && zrt::platform::IsUtf8Copy(written.bytes)))
        return 0;
    if (!again.problem.isEmpty() || again.users != read.users)
        std::abort();
    return 0;
}
