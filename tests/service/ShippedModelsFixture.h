// The service menu's editing rules are tried on the shipped models database, with the scripted
// dialog responder answering their questions and recording their messages.
#pragma once

#include "SettingsFixtures.h"
#include "dialogs/core/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace zrt::service::test {

class ShippedModelsFixture : public ::testing::Test {
protected:
    settings::ModelsDatabase database = settings::test::ShippedModels();
    dialogs::ScriptedDialogs scripted;
    dialogs::ScopedDialogs installed{scripted};
};

} // namespace zrt::service::test
