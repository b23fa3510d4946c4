// The twelve conditions of the problems and reminders window: check box and caption of
// condition n (1 to 12, word bit n − 1).
#pragma once

#include "config/core/CheckBoxRow.h"
#include "config/core/ProblemsChain.h"

#include <array>

namespace zrt::config {

inline constexpr std::array<CheckBoxRow, ProblemCount> ProblemRows{{
    {"DBCheckBoxEh1", "  1. Грешен Ключ"},
    {"DBCheckBoxEh17", "  2. Проблем при Заключване"},
    {"DBCheckBoxEh18", "  3. Проблем при Отключване"},
    {"DBCheckBoxEh19", "  4. Проблем окъсен акумулатор"},
    {"DBCheckBoxEh20", "  5. Напомняне за смяна на акумулатор"},
    {"DBCheckBoxEh21", "  6. Сервиз за последователни проблеми"},
    {"DBCheckBoxEh22", "  7. Сервиз за критични проблеми"},
    {"DBCheckBoxEh23", "  8. Напомняне за профилактика"},
    {"DBCheckBoxEh24", "  9. Авария -  без профилактика"},
    {"DBCheckBoxEh25", "10. Авария - последователни проблеми"},
    {"DBCheckBoxEh26", "11. Авария - критични проблеми"},
    {"DBCheckBoxEh27", "12. Основен преглед и профилактика"},
}};

} // namespace zrt::config
