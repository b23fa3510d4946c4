/*
 * Creates the QCoreApplication if none exists, over static arguments because Qt keeps referring to
 * them.
 */
#include "FuzzApplication.h"

#include <QCoreApplication>

namespace zrt::fuzz {

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "zrt-fuzz";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr)
        new QCoreApplication(argc, argv);
}

} // namespace zrt::fuzz
